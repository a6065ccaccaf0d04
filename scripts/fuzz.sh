#!/usr/bin/env bash
# Builds the fuzzers with clang in build-fuzz and runs each for FW_FUZZ_SECONDS (20 by default)
# on its corpus in fuzz/corpus/NAME. New inputs that reach new code are kept in the corpus folder
# only with FW_FUZZ_KEEP=1; a crash leaves its input in build-fuzz/crashes and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FW_FUZZ_SECONDS:-20}
if ! command -v clang++-14 >/dev/null; then
    echo "fuzz.sh: clang++-14 is not installed; the fuzzers cannot be built" >&2
    exit 1
fi
CC=clang-14 CXX=clang++-14 FW_TARGET=fuzzers scripts/build.sh build-fuzz \
    -DCMAKE_BUILD_TYPE=Debug -DFW_BUILD_FUZZERS=ON -DFW_BUILD_BENCH=OFF
mkdir -p build-fuzz/crashes
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    corpus=fuzz/corpus/${name%_fuzz}
    mkdir -p "$corpus"
    scratch=$(mktemp -d)
    # The repository's corpus is read; what the run finds goes to a scratch folder.
    targets=("$scratch" "$corpus")
    [ "${FW_FUZZ_KEEP:-0}" = 1 ] && targets=("$corpus")
    echo "fuzz.sh: $name for ${seconds}s"
    build-fuzz/$name -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build-fuzz/crashes/"$name"- -print_final_stats=1 "${targets[@]}" \
        2>build-fuzz/"$name".log || { tail -40 build-fuzz/"$name".log >&2; rm -rf "$scratch"; exit 1; }
    grep -h "stat::number_of_executed_units\|cov:" build-fuzz/"$name".log | tail -1
    rm -rf "$scratch"
done
echo "fuzz.sh: every fuzzer ran clean"
