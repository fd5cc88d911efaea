#!/usr/bin/env bash
# An installed Velmora as a user has it: installed into a prefix that is then moved, run with
# the source tree out of its reach, with a valid desktop entry, icon and metainfo, a man page
# of every command and a bash completion of commands, game identifiers and option values.
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/prefix"
p=$work/prefix
cd "$work"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset VELMORA_ASSETS DISPLAY WAYLAND_DISPLAY

# The moved prefix plays; without its assets nothing else (the source tree) stands in for them.
out=$("$p/bin/velmora" play --headless --game Q73100001 --seats ai,ai --seed 1 2>/dev/null) ||
  fail "headless play from the moved prefix failed"
grep -q '^winner: seat [12], turns [0-9]*$' <<<"$out" || fail "no winner line: $out"
mv "$p/share/velmora/assets" "$work/hidden"
if "$p/bin/velmora" play --headless --game Q73100001 --seats ai,ai 2>"$work/err" >/dev/null; then
  fail "played without the prefix's assets"
fi
grep -qF "no assets found (a folder holding Resources/); searched $p/bin/assets, $p/assets, $p/share/velmora/assets." \
  "$work/err" || fail "the refusal does not name the folders searched: $(cat "$work/err")"
mv "$work/hidden" "$p/share/velmora/assets"

# Desktop entry, icon, metainfo.
desktop=$p/share/applications/org.velmora.Velmora.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for f in 48x48/apps/$icon.png 256x256/apps/$icon.png scalable/apps/$icon.svg; do
  [ -s "$p/share/icons/hicolor/$f" ] || fail "no icon $f"
done
appstreamcli validate --no-net "$p/share/metainfo/org.velmora.Velmora.metainfo.xml" >"$work/as" ||
  fail "metainfo: $(cat "$work/as")"

# The commands, as the program itself lists them.
"$p/bin/velmora" help no-such-command 2>"$work/err" && fail "help of an unknown command"
commands=$(sed -n 's/.*the commands are //p' "$work/err" | tr -d ,)
[ -n "$commands" ] || fail "no command list: $(cat "$work/err")"

man=$(gzip -dc "$p/share/man/man1/velmora.1.gz")
for c in $commands help; do
  grep -qx "\.SS $c" <<<"$man" || fail "the man page has no section for $c"
done
grep -qF -- '\-\-fair\-die' <<<"$man" || fail "the man page lacks report --fair-die"

complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _velmora
           echo " ${COMPREPLY[*]} "' _ "$p/share/bash-completion/completions/velmora" "$@"
}
got=$(complete_words velmora "")
for c in $commands; do
  [[ $got == *" $c "* ]] || fail "completion lacks the command $c: $got"
done
[ "$(complete_words velmora --lang "")" = " ru en " ] || fail "--lang values"
[[ $(complete_words velmora play --game Q7) == " Q73100001 Q73100002 Q73100003 " ]] ||
  fail "game identifiers: $(complete_words velmora play --game Q7)"
[[ $(complete_words velmora play --seats ai,person,a) == " ai,person,ai ai,person,ai,ai ai,person,ai,person " ]] ||
  fail "--seats values: $(complete_words velmora play --seats ai,person,a)"
[[ $(complete_words velmora report Q73100001 --fa) == " --fair-die " ]] || fail "report options"
[ -s "$p/share/zsh/vendor-completions/_velmora" ] || fail "no zsh completion"
echo "installed tree: ok"
