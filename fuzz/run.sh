#!/usr/bin/env bash
# Builds the fuzzing targets with clang (libFuzzer, ASan, UBSan) in build-fuzz/ and runs each
# for SECONDS, or only the targets named; 0 seconds runs each target's seeds once and stops.
#   fuzz/run.sh SECONDS [TARGET...]
# Each target grows a working corpus in build-fuzz/corpus/NAME from its seeds in
# fuzz/corpus/NAME; an input that crashes or hangs lands in build-fuzz/artifacts/NAME/. Replay it
# with build-fuzz/fuzz/fuzz_NAME FILE, and once the fault is mended add it to the seeds so that
# ctest keeps replaying it. The exit status is 1 when any target found a fault.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
build=${SEVENS_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${SEVENS_FUZZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSEVENS_FUZZ=ON \
  -DSEVENS_BUILD_TESTS=OFF -DSEVENS_BUILD_BENCH=OFF -DSEVENS_BUILD_DESKTOP=OFF >/dev/null || exit 2
cmake --build "$build" -j "$jobs" --target fuzz_targets || exit 2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp
failed=0
for name in "${targets[@]}"; do
  program=$build/fuzz/fuzz_$name
  if [ ! -x "$program" ] || [ ! -d "fuzz/corpus/$name" ]; then
    echo "$name: no such target (fuzz/${name}_fuzz.cpp and fuzz/corpus/$name/)" >&2
    failed=1
    continue
  fi
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  log=$build/$name.log
  started=$build/$name.started
  touch "$started"
  if [ "$seconds" -eq 0 ]; then
    echo "replaying the corpus of $name (log: $log)"
    length=(-runs=0)
  else
    echo "fuzzing $name for $seconds s (log: $log)"
    length=(-max_total_time="$seconds")
  fi
  "$program" "$corpus" "fuzz/corpus/$name" "${dict[@]}" "${length[@]}" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$artifacts/" \
    >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  found=$(find "$artifacts" -type f -newer "$started" | wc -l)
  echo "$name: ${runs:-?} runs, ${cov:-cov: ?}, $found faulty inputs in $artifacts, exit $status"
  if [ $status -ne 0 ] || [ "$found" -gt 0 ]; then
    failed=1
    grep -m1 -A12 -E 'ERROR:|broken:|runtime error|deadly signal|timeout' "$log"
  fi
done
exit $failed
