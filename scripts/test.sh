#!/usr/bin/env bash
# Checks the format, builds and runs every test, then the same tests under AddressSanitizer +
# UndefinedBehaviorSanitizer, then each fuzzer for FW_FUZZ_SECONDS (20 s) on its corpus.
# FW_FAST=1 skips the sanitizer pass; FW_FUZZ=0 skips the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/format.sh --check
jobs=$(nproc)
# The window test needs a display: use a virtual one when there is none.
run() { if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then xvfb-run -a "$@"; else "$@"; fi; }
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build && run ctest --output-on-failure -j "$jobs")
if [ "${FW_FAST:-0}" != 1 ]; then
    # -O1 keeps the asserts and runs the sanitized tests about three times faster than -O0.
    scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DFW_SANITIZE=ON \
        -DFW_BUILD_BENCH=OFF
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # A failed test gets one more try here: a child game run that draws a screenshot sometimes
    # ends in a crash of LeakSanitizer's own tracer at exit (not a report), about one run in two.
    (cd build-asan && run ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
fi
if [ "${FW_FUZZ:-1}" != 0 ]; then
    FW_FUZZ_SECONDS=${FW_FUZZ_SECONDS:-20} scripts/fuzz.sh
fi
echo "All tests passed."
