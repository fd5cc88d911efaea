#!/usr/bin/env bash
# Plays internet games between velmora processes on separate network hosts: a broker, a host
# and two joined devices, each in a network namespace of its own, joined by a bridge in a
# further namespace (nothing of this machine's own network is touched). Every device's way to
# the broker is delayed both ways, with jitter and loss when asked: by netem on its link where
# the kernel has netem, otherwise by tools/delay_proxy.py in its namespace (loss then costs a
# retransmission's time, as on a real link, without dropping packets); one device can be cut
# off for a while mid-game (its link goes down). Prints, per game, what each process did (exit,
# seconds, peak memory) and the seconds per turn, and checks that the records of the devices
# that stay are identical and that a cut-off device's seat was played on.
#
#   sudo tools/netns_play.sh [options]
#     --velmora PATH    the program (default: build/velmora of this repository)
#     --delay MS        delay each way on every device's link (default 150)
#     --jitter MS       jitter of that delay (default 0)
#     --loss PCT        packets lost each way (default 0)
#     --partition S     cut the second joined device off for S seconds once the game is under
#                       way (default 0: none)
#     --game ID         (default Q73100001)   --modern   --seed N (default 4)
#     --out DIR         where records and logs go (default: a new temporary folder)
#
# Needs root, iproute2, python3, socat and mosquitto. The broker is the one
# `velmora serve --broker-port` runs, on 127.0.0.1 of its namespace; socat relays carry the
# TLS stream unchanged from 127.0.0.1 of each device's namespace to it, so the certificate
# for localhost holds everywhere. Everything it starts is stopped by process id at the end.
set -euo pipefail

HERE=$(cd "$(dirname "$0")/.." && pwd)
VELMORA=$HERE/build/velmora
DELAY=150 JITTER=0 LOSS=0 PARTITION=0 GAME=Q73100001 MODERN="" SEED=4 OUT=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --velmora) VELMORA=$(realpath "$2"); shift 2 ;;
    --delay) DELAY=$2; shift 2 ;;
    --jitter) JITTER=$2; shift 2 ;;
    --loss) LOSS=$2; shift 2 ;;
    --partition) PARTITION=$2; shift 2 ;;
    --game) GAME=$2; shift 2 ;;
    --modern) MODERN=--modern; shift ;;
    --seed) SEED=$2; shift 2 ;;
    --out) OUT=$2; shift 2 ;;
    -h | --help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in ip tc socat mosquitto; do
  command -v "$tool" > /dev/null || { echo "netns_play: $tool is missing" >&2; exit 2; }
done
[[ -n $OUT ]] || OUT=$(mktemp -d)
mkdir -p "$OUT"

TAG=vlm$$
NET=$TAG-net
NODES=(b h d1 d2)  # broker, host, joined device 1 (its computer plays), joined device 2
declare -A ADDR=([b]=10.77.0.1 [h]=10.77.0.2 [d1]=10.77.0.3 [d2]=10.77.0.4)
PIDS=()

cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2> /dev/null || true; done
  sleep 0.5
  for p in "${PIDS[@]}"; do kill -9 "$p" 2> /dev/null || true; done
  for n in "${NODES[@]}"; do ip netns del "$TAG-$n" 2> /dev/null || true; done
  ip netns del "$NET" 2> /dev/null || true
}
trap cleanup EXIT

ip netns add "$NET"
ip -n "$NET" link add br0 type bridge
ip -n "$NET" link set br0 up
ip -n "$NET" link set lo up
for n in "${NODES[@]}"; do
  ns=$TAG-$n
  ip netns add "$ns"
  ip -n "$ns" link set lo up
  ip -n "$ns" link add eth0 type veth peer name "p-$n" netns "$NET"
  ip -n "$ns" addr add "${ADDR[$n]}/24" dev eth0
  ip -n "$ns" link set eth0 up
  ip -n "$NET" link set "p-$n" master br0 up
done
# netem, where the kernel has it: the device's own end delays what it sends, the bridge's end
# what it receives.
NETEM=1
netem=(delay "${DELAY}ms")
[[ $JITTER != 0 ]] && netem+=("${JITTER}ms" distribution normal)
[[ $LOSS != 0 ]] && netem+=(loss "${LOSS}%")
for n in h d1 d2; do
  if ! ip netns exec "$TAG-$n" tc qdisc add dev eth0 root netem "${netem[@]}" limit 10000 2> /dev/null ||
    ! ip netns exec "$NET" tc qdisc add dev "p-$n" root netem "${netem[@]}" limit 10000; then
    NETEM=0
    break
  fi
done
[[ $NETEM == 1 ]] && echo "delay by netem" || echo "no netem in this kernel: delay by tools/delay_proxy.py"

inns() { local n=$1; shift; ip netns exec "$TAG-$n" "$@"; }
# In the background `ip netns exec` itself, not the function: it becomes the program, so the
# process id kept is the program's own and the clean-up ends it.

# The broker, and the relays that make it localhost:PORT on every device.
PORT=18883
ip netns exec "$TAG-b" env HOME="$OUT/b" XDG_RUNTIME_DIR= "$VELMORA" --data-dir "$OUT/b" serve \
  --broker-port $PORT --write-config "$OUT/velmora.toml" > "$OUT/serve.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 100); do grep -q broker "$OUT/velmora.toml" 2> /dev/null && break; sleep 0.1; done
grep -q broker "$OUT/velmora.toml" || { echo "netns_play: serve did not start" >&2; cat "$OUT/serve.out" >&2; exit 1; }
ip netns exec "$TAG-b" socat TCP-LISTEN:$PORT,bind=${ADDR[b]},fork,reuseaddr TCP:127.0.0.1:$PORT &
PIDS+=($!)
for n in h d1 d2; do
  if [[ $NETEM == 1 ]]; then
    ip netns exec "$TAG-$n" socat TCP-LISTEN:$PORT,bind=127.0.0.1,fork,reuseaddr TCP:${ADDR[b]}:$PORT &
  else
    ip netns exec "$TAG-$n" python3 "$HERE/tools/delay_proxy.py" $PORT "${ADDR[b]}" $PORT --delay "$DELAY" \
      --jitter "$JITTER" --loss "$LOSS" &
  fi
  PIDS+=($!)
done
sleep 0.5

ENV=(env SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy LANG=C.UTF-8)
run() {  # NODE NAME ARGS...: in the background, timed, with its own data folder
  local n=$1 name=$2; shift 2
  ip netns exec "$TAG-$n" "${ENV[@]}" /usr/bin/time -f "%e %M" -o "$OUT/$name.time" "$VELMORA" \
    --data-dir "$OUT/$name.data" --config "$OUT/velmora.toml" --lang en "$@" \
    > "$OUT/$name.out" 2> "$OUT/$name.err" &
  LAST=$!
  PIDS+=($LAST)
}

START=$(date +%s.%N)
run h host host --internet --headless --game "$GAME" --seats net,ai,net --seed "$SEED" \
  $MODERN --record "$OUT/host.jsonl"
HOST=$LAST
for _ in $(seq 1 200); do grep -q '^room: ' "$OUT/host.out" 2> /dev/null && break; sleep 0.1; done
CODE=$(sed -n 's/^room: //p' "$OUT/host.out")
[[ -n $CODE ]] || { echo "netns_play: no room" >&2; cat "$OUT/host.err" >&2; exit 1; }
run d1 ann join --internet "$CODE" --headless --name Ann --seat ai --record "$OUT/ann.jsonl"
ANN=$LAST
run d2 bob join --internet "$CODE" --headless --name Bob --record "$OUT/bob.jsonl"
BOB=$LAST

if [[ $PARTITION != 0 ]]; then
  # Once a few turns are played, Bob's device is cut off, then let back.
  for _ in $(seq 1 600); do
    [[ -f $OUT/host.jsonl && $(wc -l < "$OUT/host.jsonl") -ge 3 ]] && break
    sleep 0.1
  done
  CUT=$(wc -l < "$OUT/host.jsonl")
  inns d2 ip link set eth0 down
  echo "cut Bob's device off after $CUT turns, for $PARTITION s"
  sleep "$PARTITION"
  inns d2 ip link set eth0 up
fi

for p in $HOST $ANN $BOB; do wait "$p" || true; done
END=$(date +%s.%N)

turns=0
[[ -f $OUT/host.jsonl ]] && turns=$(wc -l < "$OUT/host.jsonl")
printf 'link: delay %s ms each way, jitter %s ms, loss %s %%, partition %s s; game %s %s seed %s\n' \
  "$DELAY" "$JITTER" "$LOSS" "$PARTITION" "$GAME" "$MODERN" "$SEED"
for name in host ann bob; do
  read -r secs kb < <(tail -n 1 "$OUT/$name.time") || true
  code=$(grep -o 'non-zero status [0-9]*' "$OUT/$name.time" | grep -o '[0-9]*$' || echo 0)
  printf '  %-5s exit %s, %s s, peak %s MB: %s\n' "$name" "$code" "$secs" "$((kb / 1024))" \
    "$(tail -n 1 "$OUT/$name.out" 2> /dev/null; tail -n 1 "$OUT/$name.err" | grep 'velmora:' || true)"
done
awk -v t="$turns" -v a="$START" -v b="$END" \
  'BEGIN { printf "  %d turns in %.1f s: %.2f s per turn\n", t, b - a, (b - a) / (t ? t : 1) }'
status=0
if cmp -s "$OUT/host.jsonl" "$OUT/ann.jsonl"; then echo "  host and Ann: identical records"; else
  echo "  host and Ann: records differ"; status=1; fi
if [[ $PARTITION == 0 ]]; then
  if cmp -s "$OUT/host.jsonl" "$OUT/bob.jsonl"; then echo "  host and Bob: identical records"; else
    echo "  host and Bob: records differ"; status=1; fi
else
  seat=$(grep -o 'Bob (device [0-9a-f]*) takes seat [1-4]' "$OUT/host.err" | grep -o '[1-4]$' || true)
  if [[ -n $seat ]] && grep -q "the device of seat $seat left; the computer plays the seat" "$OUT/host.err"; then
    echo "  Bob's seat $seat was taken over by the host's computer"
  else
    echo "  Bob's seat ${seat:-?} was not taken over"; status=1
  fi
  after=$(tail -n +$((CUT + 1)) "$OUT/host.jsonl" | grep -c "\"seat\":${seat:-0}," || true)
  echo "  seat ${seat:-?} played $after turns after the cut"
  grep -o 'nothing heard for [0-9]* ms' "$OUT/bob.err" | head -n 1 | sed 's/^/  Bob: /' || true
fi
grep -q '"winner"' "$OUT/host.jsonl" || { echo "  no winner in the host's record"; status=1; }
echo "  records and logs in $OUT"
exit $status
