#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan/)
# and runs the whole test suite on it.
#
#   scripts/qa/sanitize.sh [ctest arguments...]      e.g. -R StoreDirTest
#
# Leaks are detected; only the offscreen GL driver's own (Mesa's, in its shader compiler
# and context set-up, which it never frees) are suppressed, by scripts/qa/lsan.supp.
# Any other report fails the test it came from.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${JP_ASAN_BUILD:-$ROOT/build-asan}"
JOBS="${JP_JOBS:-3}"
mkdir -p "$BUILD"
# Every program keeps the libraries it loads to the end (keep_loaded.c says why).
cc -c -O1 -fPIC -o "$BUILD/keep_loaded.o" "$ROOT/scripts/qa/keep_loaded.c"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJP_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1" \
  -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined $BUILD/keep_loaded.o -Wl,--export-dynamic-symbol=dlclose" \
  >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/qa/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The software rasteriser draws on the calling thread: its worker threads, still winding
# down when the process exits, crashed the leak check's own thread ("Tracer caught signal
# 11") in about one run of the rendering tests in two.
export LP_NUM_THREADS=0
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 900 "$@"
