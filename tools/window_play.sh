#!/usr/bin/env bash
# Plays Velmora in a real window on a private X server, as a person would: swipes the die,
# waits for the move to be framed, taps the target point, and saves screenshots of each
# step. Seat 1 is the person, seats 2 and 3 are computer players. Every throw is scripted
# (--dice), so the run repeats exactly and a whole game fits in a few minutes.
#
#   tools/window_play.sh OUTDIR [options]
#     --velmora PATH   the program to run (default: build/velmora of this repository)
#     --game ID        game of the collection (default Q73100001)
#     --dice LIST      values of every throw in order, comma separated (default: a list
#                      that gives seat 1 the win on the sample game)
#     --seed N         seed of the remaining random draws (default 3)
#     --turns N        stop after N turns of the person (default: play to the win)
#     --visit          walk the whole application by keyboard alone instead: start-up, the
#                      catalogue switched to Russian, a game's information panel, the menu,
#                      seats, options (strict end on, a faster die), the game played to the
#                      win panel (Space throws, Enter moves), back to the menu and the
#                      catalogue, and quit; the data folder is OUTDIR/data
#
# Needs Xvfb, xdotool, python3 and ImageMagick (import/convert). It starts its own X server
# on a free display and stops only what it started, by process id.
#
# What lands in OUTDIR: velmora.log (the game's log), record.jsonl (one line per turn),
# NN_*.png screenshots of the window (start, hint, walk, media, win) and steps.txt, the
# list of actions taken.
set -u

usage() { sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; }

[[ $# -ge 1 ]] || { usage; exit 2; }
case $1 in -h | --help) usage; exit 0 ;; esac
OUT=$1
shift
HERE=$(cd "$(dirname "$0")/.." && pwd)
VELMORA=${VELMORA:-$HERE/build/velmora}
GAME=Q73100001
DICE=""
SEED=3
TURNS=0
VISIT=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --velmora) VELMORA=$2; shift 2 ;;
    --game) GAME=$2; shift 2 ;;
    --dice) DICE=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    --turns) TURNS=$2; shift 2 ;;
    --visit) VISIT=1; shift ;;
    *) echo "unknown option $1" >&2; usage; exit 2 ;;
  esac
done
if [[ -z $DICE ]]; then
  # On the sample game this sends the person to the fox picture, the mushroom house, a
  # chained jump, an extra throw and a jump back before the win; the computer seats stop
  # on a missed-turn point, so seat 1 wins.
  DICE=2,4,2,5,4
  for _ in $(seq 1 200); do DICE+=,6; done
fi

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install -y xvfb xdotool python3)" >&2; exit 1; }
done
# A stand-in "convert" may come first on PATH: take the ImageMagick programs that say so.
IMPORT="" CONVERT=""
for imp in $(type -ap import); do
  d=$(dirname "$imp")
  if [[ -x $d/convert ]] && "$d/convert" -version 2>/dev/null | grep -q ImageMagick; then
    IMPORT=$d/import CONVERT=$d/convert
    break
  fi
done
[[ -n $IMPORT ]] || { echo "ImageMagick is missing (apt-get install -y imagemagick)" >&2; exit 1; }
[[ -x $VELMORA ]] || { echo "no program at $VELMORA (build it, or pass --velmora)" >&2; exit 1; }

mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
LOG=$OUT/velmora.log
STEPS=$OUT/steps.txt
: >"$STEPS"
XPID="" VPID=""

cleanup() {
  [[ -n $VPID ]] && kill "$VPID" 2>/dev/null && wait "$VPID" 2>/dev/null
  [[ -n $XPID ]] && kill "$XPID" 2>/dev/null && wait "$XPID" 2>/dev/null
  rm -f "$OUT/.display" "$OUT/.full.png"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

note() { echo "$*" | tee -a "$STEPS"; }

# The X server picks a free display itself and writes its number once it is ready.
: >"$OUT/.display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$OUT/.display" 2>/dev/null &
XPID=$!
for _ in $(seq 1 100); do
  [[ -s $OUT/.display ]] && break
  sleep 0.1
done
[[ -s $OUT/.display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(tr -d '[:space:]' <"$OUT/.display")
note "X server $DISPLAY (pid $XPID)"

shot_n=0
if [[ $VISIT = 1 ]]; then
  # Plain velmora on a fresh data folder; every step is keys sent to its window.
  ALSOFT_DRIVERS=null "$VELMORA" --data-dir "$OUT/data" --seed "$SEED" --log "$LOG" \
    >"$OUT/stdout.txt" 2>&1 &
  VPID=$!
  alive() { kill -0 "$VPID" 2>/dev/null; }
  note "velmora pid $VPID: plain start, data folder $OUT/data"
  # The window that is shown: the one made first may be replaced once the saved place is
  # applied.
  WID=""
  for _ in $(seq 1 100); do
    sleep 0.2
    WID=$(xdotool search --onlyvisible --name '^Velmora' 2>/dev/null | tail -1)
    [[ -n $WID ]] && break
  done
  [[ -n $WID ]] || { echo "the window did not open; see $LOG" >&2; exit 1; }
  sleep 1
  WID=$(xdotool search --onlyvisible --name '^Velmora' 2>/dev/null | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
  vshot() {
    shot_n=$((shot_n + 1))
    local f
    f=$(printf '%s/%02d_%s.png' "$OUT" "$shot_n" "$1")
    "$IMPORT" -window root "$OUT/.full.png" && "$CONVERT" "$OUT/.full.png" -crop "${WW}x$WH+$WX+$WY" +repage "$f"
    note "screenshot $(basename "$f")"
  }
  keys() { # what: key names for xdotool, sent one by one
    local what=$1
    shift
    note "$what: $*"
    for k in "$@"; do xdotool key --window "$WID" "$k"; sleep 0.25; done
  }
  tabs() { local n=$1 i; for ((i = 0; i < n; i++)); do printf 'Tab '; done; }
  sleep 3
  # A fresh data folder first asks about anonymous usage events: answer no.
  vshot usage_question
  keys "usage events: no" Tab Tab Return
  sleep 0.5
  vshot catalogue
  # Main menu: Our Collection, ?, About, News, Select Language, Quit (servers not yet).
  keys "language panel" $(tabs 5) Return
  sleep 0.5
  vshot language
  keys "Russian" Tab Return
  sleep 2
  vshot catalogue_ru
  keys "game list" Tab Return
  sleep 0.5
  vshot list
  keys "first game" Tab Return
  sleep 0.5
  keys "focus on play" $(tabs 3)
  vshot info
  keys "play" Return
  sleep 3
  vshot menu
  # Menu: back, quick game, several players, settings, ...
  keys "seats" $(tabs 3) Return
  sleep 0.8
  vshot seats
  keys "back" Escape
  keys "options" $(tabs 4) Return
  sleep 0.5
  keys "strict end on" $(tabs 3) space
  keys "die speed up (the last element)" Escape
  keys "options again" $(tabs 4) Return shift+Tab Right Right Right
  vshot options
  keys "back" Escape
  # Seats panel: Start is its last element.
  keys "start" $(tabs 3) Return shift+Tab Return
  sleep 3
  vshot game
  n=0
  while alive && ! grep -q 'EndGame Win' "$LOG"; do
    xdotool key --window "$WID" space
    sleep 0.4
    xdotool key --window "$WID" Return
    sleep 0.4
    n=$((n + 1))
    [[ $n = 15 ]] && vshot playing
    [[ $n -gt 1500 ]] && { note "no winner after $n rounds of keys"; break; }
  done
  sleep 2
  vshot win
  note "$(grep 'EndGame Win' "$LOG")"
  keys "to the menu" Escape
  sleep 3
  vshot menu_again
  keys "to the catalogue" Escape Tab Return
  sleep 3
  vshot catalogue_again
  keys "quit" Escape
  sleep 0.5
  vshot quit
  keys "yes" Tab Return
  for _ in $(seq 1 50); do alive || break; sleep 0.1; done
  if alive; then note "still running after quit"; else note "velmora ended"; VPID=""; fi
  exit 0
fi

cmd=("$VELMORA" play --game "$GAME" --seats person,ai,ai --seed "$SEED" --dice "$DICE"
  --record "$OUT/record.jsonl")
ALSOFT_DRIVERS=null "${cmd[@]}" >"$OUT/stdout.txt" 2>"$LOG" &
VPID=$!
short=${DICE:0:40}
[[ ${#DICE} -gt 40 ]] && short+=...
note "velmora pid $VPID: play --game $GAME --seats person,ai,ai --seed $SEED --dice $short"

WID=""
for _ in $(seq 1 100); do
  WID=$(xdotool search --name '^Velmora' 2>/dev/null | head -1)
  [[ -n $WID ]] && break
  sleep 0.1
done
[[ -n $WID ]] || { echo "the window did not open; see $LOG" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WID")"
WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
note "window $WID at $WX,$WY size ${WW}x$WH"

shot_n=0
shot() { # name: a screenshot of the window as OUTDIR/NN_name.png
  shot_n=$((shot_n + 1))
  local f
  f=$(printf '%s/%02d_%s.png' "$OUT" "$shot_n" "$1")
  "$IMPORT" -window root "$OUT/.full.png" && "$CONVERT" "$OUT/.full.png" -crop "${WW}x$WH+$WX+$WY" +repage "$f"
  note "screenshot $(basename "$f")"
}
press_move_release() { # x0 y0 x1 y1 (window pixels): a quick swipe
  xdotool mousemove $((WX + $1)) $((WY + $2))
  sleep 0.1
  xdotool mousedown 1
  for i in 1 2 3 4 5; do
    sleep 0.02
    xdotool mousemove $((WX + $1 + ($3 - $1) * i / 5)) $((WY + $2 + ($4 - $2) * i / 5))
  done
  xdotool mouseup 1
}
tap() { xdotool mousemove $((WX + $1)) $((WY + $2)); sleep 0.05; xdotool click 1; }
turns_done() { grep -c 'конец хода' "$LOG" 2>/dev/null || true; }
alive() { kill -0 "$VPID" 2>/dev/null; }

# Where the die rests: the canvas anchor 190 reference pixels in from the lower right corner
# of a 1920 x 1080 layout scaled to the window.
DIE_X=$((WW - 190 * WW / 1920))
DIE_Y=$((WH - 190 * WH / 1080))
die_is_seat1() { # the resting die wears seat 1's colour (red)
  "$IMPORT" -window root -crop "24x24+$((WX + DIE_X - 12))+$((WY + DIE_Y - 12))" +repage "$OUT/.full.png" &&
    "$CONVERT" "$OUT/.full.png" -scale '1x1!' -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info: |
    { read -r r g b; [[ $r -gt 90 && $g -lt 60 && $b -lt 60 ]]; }
}

# The board model: the person's token position after each move, and where a point is drawn
# once the camera has framed a move (the same fit and zoom rules as the game).
BOARD=$(mktemp)
trap 'rm -f "$BOARD"; cleanup' EXIT
python3 - "$HERE/assets/Resources/$GAME" "$CONVERT" >"$BOARD" <<'EOF'
import json, subprocess, sys, xml.etree.ElementTree as ET
folder, convert = sys.argv[1], sys.argv[2]
root = ET.parse(folder + '/game_xml_en.xml').getroot()
def field(name):
    node = root.find('.//' + name)
    return ((node.text or '') if node is not None else '').strip().strip(';').split(';')
identify = convert[:-len('convert')] + 'identify'
w, h = subprocess.check_output([identify, '-format', '%w %h', folder + '/game_sprite.jpg']).split()
height = int((root.find('.//height').text or '0').strip() or 0) or int(h)
pos = [[0, 0]] + [[float(v) for v in e.split('|')[:2]] for e in field('pointpos')]
media = [''] + [e.split('|')[7] if len(e.split('|')) > 7 else '' for e in field('eventsmedia')]
json.dump({'w': int(w) / 100, 'h': height / 100, 'pos': pos, 'type': [0] + [int(t or 0) for t in field('struct')],
           'to': [0] + [int(t or 0) for t in field('eventsmove')], 'media': media,
           'carousel': [''] + field('carousel')}, sys.stdout)
EOF

board() { python3 - "$BOARD" "$WW" "$WH" "$@" <<'EOF'
import json, sys
b = json.load(open(sys.argv[1])); W, H = int(sys.argv[2]), int(sys.argv[3]); cmd = sys.argv[4]
end = len(b['pos']) - 1
half = 5.4                     # the camera's orthographic half height
ppu = H / (2 * half)
fit = 0.96 * min(2 * half * W / H / b['w'], 2 * half / b['h'])
factor = {1: 2.75, 2: 2.5, 3: 2.25, 4: 2.0, 5: 1.75, 6: 1.5}
def walk(pos, d, loop):
    n = pos + d
    if loop and n > loop[1]: n = n - loop[1] - 1 + loop[0]
    return n
if cmd == 'target':            # pos die loop_first loop_last -> target x y
    pos, d, c1, c2 = map(int, sys.argv[5:9]); loop = (c1, c2) if c1 else None
    t = walk(pos, d, loop)
    end_pt = min(t, end) if not loop else t
    s = fit * factor[d]
    cx = (b['pos'][pos][0] + b['pos'][end_pt][0]) / 2; cy = (b['pos'][pos][1] + b['pos'][end_pt][1]) / 2
    x, y = b['pos'][end_pt]
    print(end_pt, round(W / 2 + (x - cx) * s * ppu), round(H / 2 - (y - cy) * s * ppu))
elif cmd == 'land':            # point loop_first loop_last -> where the events leave the token
    p, c1, c2 = map(int, sys.argv[5:8]); media = []
    for _ in range(10):
        if b['media'][p]: media.append(p)
        t = b['type'][p]
        if t == 3 and b['to'][p]: p, c1, c2 = b['to'][p], 0, 0
        elif t == 4: p, c1, c2 = b['to'][p] or 1, 0, 0
        elif t == 7 and b['carousel'][p] not in ('', '0'):
            c1, c2 = map(int, b['carousel'][p].split('|')); p = c1
        else: break
    print(p, c1, c2, b['type'][p], ','.join(map(str, media)) or '-')
EOF
}

IFS=, read -r -a dice <<<"$DICE"
pos=1 c1=0 c2=0 mine=0 seen=-1
sleep 3
shot start

while alive; do
  # Wait for the person's turn: a turn has ended since the last throw and the die is red.
  for _ in $(seq 1 600); do
    alive || break
    grep -q 'EndGame Win' "$LOG" && break
    done=$(turns_done)
    if [[ $done -gt $seen ]] && die_is_seat1; then break; fi
    sleep 0.2
  done
  alive || break
  grep -q 'EndGame Win' "$LOG" && break
  done=$(turns_done)
  d=${dice[$done]:-0}
  [[ $d -ge 1 && $d -le 6 ]] || { note "no scripted value for throw $((done + 1)); stopping"; break; }
  mine=$((mine + 1))
  seen=$done
  note "turn $((done + 1)): seat 1 on point $pos throws $d"
  press_move_release "$DIE_X" "$DIE_Y" $((DIE_X - 300)) $((DIE_Y - 220))
  sleep 3.2
  read -r target tx ty < <(board target "$pos" "$d" "$c1" "$c2")
  shot "hint_turn$mine"
  note "tap point $target at $tx,$ty"
  tap "$tx" "$ty"
  sleep 0.6
  shot "walk_turn$mine"
  read -r pos c1 c2 ptype mediapts < <(board land "$target" "$c1" "$c2")
  [[ $mediapts != - ]] && { sleep 1.4; shot "media_turn$mine"; }
  # The move is over when its turn is counted; a tap that missed is repeated once.
  for try in 1 2; do
    for _ in $(seq 1 100); do
      [[ $(turns_done) -gt $done ]] && break 2
      alive || break 2
      sleep 0.2
    done
    note "the move did not end; tapping point $target again"
    shot "stalled_turn$mine"
    tap "$tx" "$ty"
  done
  note "seat 1 now on point $pos"
  sleep 0.3
  shot "after_turn$mine"
  [[ $TURNS -gt 0 && $mine -ge $TURNS ]] && break
done

if grep -q 'EndGame Win' "$LOG"; then
  sleep 1.5
  shot win
  note "$(grep 'EndGame Win' "$LOG")"
fi
note "turns finished: $(turns_done)"
