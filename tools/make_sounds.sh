#!/usr/bin/env bash
# Sound effects (sounds/snd_NN.wav, by the sound numbers the game requests)
# and the media sounds of the three sample games, synthesised with sox.
# Usage: make_sounds.sh RESOURCES_DIR
set -euo pipefail

RES=${1:?resource folder}
command -v sox >/dev/null || { echo "sox not found: apt-get install -y sox libsox-fmt-all" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
RATE=(-r 22050 -c 1 -b 16)

# tone FILE DURATION WAVE FREQ [effects...]
tone() {
  local out=$1 dur=$2 wave=$3 freq=$4
  shift 4
  sox -R -n "${RATE[@]}" "$out" synth "$dur" "$wave" "$freq" gain -4 "$@"
}

# join OUT IN... : concatenation, normalised to -1 dBFS
join() {
  local out=$1
  shift
  sox -R "$@" "${RATE[@]}" "$out" norm -1
}

# finish IN OUT [effects...] : format conversion with a final level
finish() {
  local in=$1 out=$2
  shift 2
  mkdir -p "$(dirname "$out")"
  sox -R -G "$in" "$out" "$@" norm -2
}

S=$RES/sounds
mkdir -p "$S"

# 1 click
tone "$TMP/c.wav" 0.035 sine 1900 fade q 0.002 0.035 0.03
finish "$TMP/c.wav" "$S/snd_01.wav" vol 0.6

# 2 extra throw: a bright rising arpeggio
for f in 523 659 784; do tone "$TMP/a$f.wav" 0.09 triangle $f fade q 0.005 0.09 0.03; done
tone "$TMP/a1047.wav" 0.3 triangle 1047 fade q 0.005 0.3 0.25
join "$TMP/x.wav" "$TMP/a523.wav" "$TMP/a659.wav" "$TMP/a784.wav" "$TMP/a1047.wav"
finish "$TMP/x.wav" "$S/snd_02.wav"

# 3 missed turn, quiz: a soft two-note "ding-dong" going down
tone "$TMP/d1.wav" 0.35 sine 659 fade q 0.005 0.35 0.3
tone "$TMP/d2.wav" 0.55 sine 523 fade q 0.005 0.55 0.5
join "$TMP/x.wav" "$TMP/d1.wav" "$TMP/d2.wav"
finish "$TMP/x.wav" "$S/snd_03.wav"

# 4 back to the start: a falling slide whistle
tone "$TMP/x.wav" 0.8 sine 1200:180 fade q 0.01 0.8 0.2 tremolo 9 30
finish "$TMP/x.wav" "$S/snd_04.wav"

# 6 landing after a jump: a soft thump
tone "$TMP/t1.wav" 0.22 sine 140:50 fade q 0.002 0.22 0.18
sox -R -n "${RATE[@]}" "$TMP/t2.wav" synth 0.22 brownnoise fade q 0.001 0.22 0.2 vol 0.4
sox -R -m "$TMP/t1.wav" "$TMP/t2.wav" "$TMP/x.wav"
finish "$TMP/x.wav" "$S/snd_06.wav"

# 7 bounce back from the final point: a springy "boing"
tone "$TMP/x.wav" 0.6 sine 180:620 fade q 0.005 0.6 0.35 tremolo 14 60
finish "$TMP/x.wav" "$S/snd_07.wav"

# 8 a person wins: a fanfare
for f in 523 659 784; do tone "$TMP/f$f.wav" 0.14 square $f fade q 0.005 0.14 0.04 lowpass 3000; done
tone "$TMP/fl.wav" 0.7 square 1047 fade q 0.005 0.7 0.4 lowpass 3000 tremolo 6 20
join "$TMP/x.wav" "$TMP/f523.wav" "$TMP/f659.wav" "$TMP/f784.wav" "$TMP/f659.wav" "$TMP/fl.wav"
finish "$TMP/x.wav" "$S/snd_08.wav" vol 0.8

# 9 the computer wins: robot bleeps
for f in 880 660 990 440; do tone "$TMP/r$f.wav" 0.13 square $f fade q 0.003 0.13 0.02 lowpass 2500; done
tone "$TMP/rl.wav" 0.5 square 330 fade q 0.003 0.5 0.3 lowpass 2500 tremolo 20 50
join "$TMP/x.wav" "$TMP/r880.wav" "$TMP/r660.wav" "$TMP/r990.wav" "$TMP/r440.wav" "$TMP/rl.wav"
finish "$TMP/x.wav" "$S/snd_09.wav" vol 0.8

# 10-14 die rolls: rattles of little knocks with different rhythms
knock() { # out dur freq
  sox -R -n "${RATE[@]}" "$TMP/kn.wav" synth "$2" pinknoise fade q 0.001 "$2" "$2" vol 0.7
  tone "$TMP/kt.wav" "$2" sine "$3" fade q 0.001 "$2" "$2"
  sox -R -m "$TMP/kn.wav" "$TMP/kt.wav" "$1" bandpass "$3" 900
}
gap() { sox -R -n "${RATE[@]}" "$1" trim 0 "$2"; }
n=10
for pattern in "0.05 0.08 0.04 0.12 0.03 0.2" "0.03 0.05 0.03 0.06 0.1 0.15 0.2" \
  "0.07 0.04 0.09 0.05 0.16" "0.02 0.03 0.04 0.05 0.07 0.09 0.12 0.18" "0.06 0.06 0.1 0.14 0.22"; do
  parts=()
  i=0
  for g in $pattern; do
    f=$((700 + (i * 173 + n * 97) % 900))
    knock "$TMP/k$i.wav" 0.04 $f
    gap "$TMP/g$i.wav" "$g"
    parts+=("$TMP/k$i.wav" "$TMP/g$i.wav")
    i=$((i + 1))
  done
  join "$TMP/x.wav" "${parts[@]}"
  finish "$TMP/x.wav" "$S/snd_$n.wav"
  n=$((n + 1))
done

# ---------------------------------------------------------------- game media sounds

chirp() { # out
  local parts=() i
  for i in 1 2 3; do
    tone "$TMP/ch$i.wav" 0.07 sine 2600:3900 fade q 0.005 0.07 0.03
    gap "$TMP/cg$i.wav" 0.06
    parts+=("$TMP/ch$i.wav" "$TMP/cg$i.wav")
  done
  tone "$TMP/chl.wav" 0.16 sine 3900:2400 fade q 0.005 0.16 0.08
  join "$1" "${parts[@]}" "$TMP/chl.wav" "${parts[@]}"
}

G=$RES/Q73100001/sounds
mkdir -p "$G"
chirp "$TMP/x.wav"
finish "$TMP/x.wav" "$G/bird.wav"
tone "$TMP/b1.wav" 1.2 pluck 988 fade q 0.002 1.2 1.0
tone "$TMP/b2.wav" 1.2 pluck 1319 fade q 0.002 1.2 1.0
sox -R -m "$TMP/b1.wav" "$TMP/b2.wav" "$TMP/x.wav"
sox -R "$TMP/x.wav" "$TMP/y.wav" repeat 1 trim 0 1.6
finish "$TMP/y.wav" "$G/bell.wav"
sox -R -n "${RATE[@]}" "$TMP/x.wav" synth 0.7 whitenoise gain -9 highpass 1500 fade q 0.005 0.7 0.6
finish "$TMP/x.wav" "$G/splash.wav"
tone "$TMP/h1.wav" 0.35 sine 420:380 fade h 0.05 0.35 0.15 tremolo 5 20
gap "$TMP/hg.wav" 0.12
tone "$TMP/h2.wav" 0.55 sine 400:340 fade h 0.05 0.55 0.3 tremolo 5 20
join "$TMP/x.wav" "$TMP/h1.wav" "$TMP/hg.wav" "$TMP/h2.wav"
finish "$TMP/x.wav" "$G/hoot.wav"
tone "$TMP/x.wav" 0.09 sine 900:220 fade q 0.002 0.09 0.05
finish "$TMP/x.wav" "$G/pop.wav"
sox -R -n "${RATE[@]}" "$TMP/x.wav" synth 0.7 pinknoise bandpass 900 400 fade h 0.2 0.7 0.35
finish "$TMP/x.wav" "$G/whoosh.wav"
cp "$S/snd_08.wav" "$TMP/fan.wav"
sox -R "$TMP/fan.wav" "$TMP/x.wav" pitch 300
finish "$TMP/x.wav" "$G/fanfare.wav"

G=$RES/Q73100002/sounds
mkdir -p "$G"
sox -R -n "${RATE[@]}" "$TMP/x.wav" synth 1.6 brownnoise tremolo 0.9 80 fade h 0.3 1.6 0.5 lowpass 1200
finish "$TMP/x.wav" "$G/waves.wav"
tone "$TMP/p1.wav" 0.16 square 1300:900 fade q 0.005 0.16 0.05 lowpass 3500
tone "$TMP/p2.wav" 0.22 square 1100:1500 fade q 0.005 0.22 0.08 lowpass 3500
join "$TMP/x.wav" "$TMP/p1.wav" "$TMP/p2.wav" "$TMP/p1.wav"
finish "$TMP/x.wav" "$G/parrot.wav"
for f in 2093 2637 3136 2349; do tone "$TMP/j$f.wav" 0.12 pluck $f fade q 0.002 0.12 0.08; done
join "$TMP/x.wav" "$TMP/j2093.wav" "$TMP/j2637.wav" "$TMP/j3136.wav" "$TMP/j2349.wav" "$TMP/j3136.wav"
finish "$TMP/x.wav" "$G/coins.ogg"
tone "$TMP/x.wav" 1.3 sawtooth 98 fade h 0.1 1.3 0.3 lowpass 600
finish "$TMP/x.wav" "$G/horn.wav"

G=$RES/Q73100003/sounds
mkdir -p "$G"
for f in 1500 1800 1200 2100; do tone "$TMP/e$f.wav" 0.09 sine $f fade q 0.003 0.09 0.02; gap "$TMP/eg$f.wav" 0.05; done
join "$TMP/x.wav" "$TMP/e1500.wav" "$TMP/eg1500.wav" "$TMP/e1800.wav" "$TMP/eg1800.wav" "$TMP/e1200.wav" \
  "$TMP/eg1200.wav" "$TMP/e2100.wav"
finish "$TMP/x.wav" "$G/beep.wav"
sox -R -n "${RATE[@]}" "$TMP/x.wav" synth 1.8 brownnoise fade h 0.6 1.8 0.6 lowpass 900 tremolo 30 20
finish "$TMP/x.wav" "$G/rocket.ogg"
for f in 1568 1976 2349 3136; do tone "$TMP/w$f.wav" 0.1 sine $f fade q 0.003 0.1 0.06; done
join "$TMP/x.wav" "$TMP/w1568.wav" "$TMP/w1976.wav" "$TMP/w2349.wav" "$TMP/w3136.wav" "$TMP/w2349.wav" "$TMP/w3136.wav"
finish "$TMP/x.wav" "$G/twinkle.wav"
tone "$TMP/x.wav" 0.35 sine 2200:180 fade q 0.002 0.35 0.1
finish "$TMP/x.wav" "$G/zap.wav"
tone "$TMP/x.wav" 1.2 sine 200:1600 fade h 0.2 1.2 0.3 tremolo 12 50
finish "$TMP/x.wav" "$G/warp.ogg"
for f in 700 950 600 1200 800; do tone "$TMP/v$f.wav" 0.08 square $f fade q 0.002 0.08 0.02 lowpass 2500; done
join "$TMP/x.wav" "$TMP/v700.wav" "$TMP/v950.wav" "$TMP/v600.wav" "$TMP/v1200.wav" "$TMP/v800.wav"
finish "$TMP/x.wav" "$G/radio.wav"

echo "sounds done"
