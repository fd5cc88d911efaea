#!/usr/bin/env bash
# Plays the 30 sample games (3 games x seeds 1-5 x Classic/Modern, four computer seats) and
# compares each record byte for byte with tests/fixtures/sample_records/.
# Usage: tools/sample_records.sh VELMORA_BINARY [--write]   (--write refreshes the fixtures)
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")/.." && pwd)"
want="$here/tests/fixtures/sample_records"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
bad=0
for game in Q73100001 Q73100002 Q73100003; do
  for seed in 1 2 3 4 5; do
    for rules in classic modern; do
      name="${game}_${seed}_${rules}.jsonl"
      flag=()
      [ "$rules" = modern ] && flag=(--modern)
      if ! "$bin" play --headless --game "$game" --seats ai,ai,ai,ai "${flag[@]}" --seed "$seed" \
          --record "$out/$name" > "$out/log" 2>&1; then
        echo "FAILED TO PLAY: $name"; tail -3 "$out/log"; bad=1; continue
      fi
      if [ "${2:-}" = "--write" ]; then cp "$out/$name" "$want/$name"; continue; fi
      if ! cmp -s "$out/$name" "$want/$name"; then echo "RECORD DIFFERS: $name"; bad=1; fi
    done
  done
done
[ "$bad" = 0 ] && echo "30 sample records identical"
exit "$bad"
