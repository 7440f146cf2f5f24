#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (in build-fuzz/) and runs each for a while.
#
#   scripts/qa/fuzz.sh [SECONDS_EACH] [HARNESS...]     (default: 120 s; every harness)
#
# Each run starts from the seed corpus in fuzz/corpus/<name>/ and keeps what it finds
# new in build-fuzz/corpus/<name>/; a crash, leak or sanitizer report is written to
# build-fuzz/finds/<name>/. To keep a find as a regression input, copy it to
# fuzz/regressions/<name>/: the normal build's FuzzInputs.<name> test runs it from then on.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${JP_FUZZ_BUILD:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-120}"
shift || true
HARNESSES=("$@")
[ ${#HARNESSES[@]} -gt 0 ] || HARNESSES=(scene input_script recording options)
JOBS="${JP_JOBS:-3}"

if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DJP_BUILD_FUZZERS=ON -DJP_BUILD_TESTS=OFF -DJP_BUILD_BENCH=OFF
fi
cmake --build "$BUILD" -j "$JOBS" --target "${HARNESSES[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for name in "${HARNESSES[@]}"; do
  corpus="$BUILD/corpus/$name" finds="$BUILD/finds/$name"
  mkdir -p "$corpus" "$finds"
  log="$BUILD/fuzz-$name.log"
  echo "== $name: $SECONDS_EACH s"
  # -rss_limit_mb: an input that makes the game allocate gigabytes is a find too.
  if "$BUILD/fuzz/fuzz_$name" "$corpus" "$ROOT/fuzz/corpus/$name" -max_total_time="$SECONDS_EACH" \
      -rss_limit_mb=2048 -timeout=10 -max_len=65536 -artifact_prefix="$finds/" -print_final_stats=1 \
      >"$log" 2>&1; then
    :
  else
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added|^#[0-9]+ *DONE" "$log" || true
  echo "finds: $(find "$finds" -type f | wc -l) (in $finds)"
done
exit $status
