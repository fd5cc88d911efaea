#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (libraries instrumented for coverage, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every target for SECONDS (default 60) on its seed
# corpus (with fuzz/dict/<name>.dict when there is one). New inputs go to
# build-fuzz/corpus/<name>, findings to build-fuzz/findings/<name>.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   scripts/fuzz.sh coverage [TARGET...]   line coverage of the sources the corpora reach
# Needs clang and the fuzzer runtime (Debian 12: apt-get install -y clang libclang-rt-14-dev).
set -euo pipefail

cd "$(dirname "$0")/.."

if [ "${1:-}" = coverage ]; then
  shift
  cov=build-fuzz-cov
  flags="-fprofile-instr-generate -fcoverage-mapping -fsanitize=fuzzer-no-link"
  if [ ! -f "$cov/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
      "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
      "-DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate"
  fi
  targets=("$@")
  if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/fuzz_*.cpp; do
      name="$(basename "$src" .cpp)"
      targets+=("${name#fuzz_}")
    done
  fi
  ninja -C "$cov" -j"${FUZZ_BUILD_JOBS:-2}" "${targets[@]/#/fuzz_}"
  export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  for name in "${targets[@]}"; do
    mkdir -p build-fuzz/corpus/"$name"
    LLVM_PROFILE_FILE="$cov/$name.profraw" "$cov/fuzz/fuzz_$name" -runs=0 \
      build-fuzz/corpus/"$name" fuzz/corpus/"$name" >/dev/null 2>&1
    llvm-profdata merge -sparse "$cov/$name.profraw" -o "$cov/$name.profdata"
    echo "== fuzz_$name"
    llvm-cov report "$cov/fuzz/fuzz_$name" -instr-profile="$cov/$name.profdata" \
      -ignore-filename-regex='/usr/|fuzz/' |
      awk '$8 ~ /^[0-9]+$/ && $8 != $9 {printf "  %-40s lines %5d of %5d  %s\n", $1, $8 - $9, $8, $10}'
  done
  exit 0
fi
seconds="${1:-60}"
shift || true
build=build-fuzz
jobs="${FUZZ_BUILD_JOBS:-2}"

# clang 14 cannot emit the function-type check of UndefinedBehaviorSanitizer for the split
# parts of a coroutine ("Cannot represent a difference across sections"), so that one check
# is left out.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if ! grep -qs -e "-fno-sanitize=function" "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags"
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do
    name="$(basename "$src" .cpp)"
    targets+=("${name#fuzz_}")
  done
fi

ninja -C "$build" -j"$jobs" "${targets[@]/#/fuzz_}"

export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Leaks are findings, but for the few known ones inside outside libraries named there.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  echo "== fuzz_$name for ${seconds}s"
  # The first folder takes new inputs; the committed seeds stay as they are.
  if ! "$build/fuzz/fuzz_$name" -max_len=1048576 -timeout=5 -rss_limit_mb=2048 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
    "$corpus" "fuzz/corpus/$name" 2>"$build/fuzz_$name.log"; then
    echo "fuzz_$name FAILED: see $build/fuzz_$name.log and $findings/"
    status=1
  fi
  grep -E "^#[0-9]+ +DONE|stat::number_of_executed_units|SUMMARY" "$build/fuzz_$name.log" || true
done
exit $status
