#!/usr/bin/env bash
# The autopilot's soak run, not part of CI: JOBS deliveries (200 by default) in one headless run
# of the sanitizer build, checking that AddressSanitizer and UBSan report nothing and that the
# memory stays flat from the 10th job to the last. As each delivery's "autodrive … delivered to"
# line appears in its log, the running game's resident set size is sampled, and (where gdb is
# installed) the bytes the game holds allocated, asked of the sanitizer's allocator. The verdict
# goes by the allocated bytes when there are any: the resident size of a sanitizer build also
# counts the allocator's own books (a stack trace kept for every distinct allocation site, freed
# blocks held back to catch a late use), which grow for a long while on their own.
#
#   scripts/soak.sh            # 200 jobs
#   JOBS=30 scripts/soak.sh    # a shorter soak
#
# FW_SOAK_BUILD names the build directory (build-soak by default; its own, so it never fights
# `make test` over build-asan's options). Writes soak.log and soak-rss.csv into FW_SOAK_OUT
# (a new temporary directory by default) and ends non-zero on a report or a growth over
# FW_SOAK_GROWTH_MB (default 40).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-200}
dir=${FW_SOAK_BUILD:-build-soak}
out=${FW_SOAK_OUT:-$(mktemp -d)}
growthLimit=${FW_SOAK_GROWTH_MB:-40}
FW_TARGET=fifthwheel scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFW_SANITIZE=ON \
    -DFW_BUILD_BENCH=OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

data="$out/data"
mkdir -p "$data"
log="$out/soak.log"
csv="$out/soak-rss.csv"
echo "job,game_clock,wall_s,rss_mb,peak_rss_mb,allocated_mb" > "$csv"
allocatedMb() {
    command -v gdb > /dev/null || return 0
    timeout 60 gdb -p "$1" -batch -ex 'print (long)__sanitizer_get_current_allocated_bytes()' \
        2> /dev/null | awk '/^\$1 = / {printf "%.1f", $3 / 1048576}'
}
# A delivery takes 8 to 15 minutes of game time; give every job 20.
seconds=$((jobs * 1200))
start=$(date +%s)
"$dir/fifthwheel" --headless --autodrive --seconds "$seconds" --data-dir "$data" > "$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
seen=0
while kill -0 "$pid" 2>/dev/null; do
    done_jobs=$(grep -c "autodrive .* delivered to" "$log" 2>/dev/null || true)
    done_jobs=${done_jobs:-0}
    if [ "$done_jobs" -gt "$seen" ]; then
        seen=$done_jobs
        rss=$(awk '/^VmRSS/ {print $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo 0)
        hwm=$(awk '/^VmHWM/ {print $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo 0)
        clock=$(grep "autodrive .* delivered to" "$log" | tail -1 | awk '{print $3}')
        allocated=$(allocatedMb "$pid")
        echo "$seen,$clock,$(($(date +%s) - start)),$rss,$hwm,$allocated" >> "$csv"
        echo "job $seen at $clock: rss ${rss} MB (peak ${hwm} MB), allocated ${allocated:-?} MB"
        if [ "$seen" -ge "$jobs" ]; then
            kill -INT "$pid" 2>/dev/null || true
            break
        fi
    fi
    sleep 1
done
wait "$pid" 2>/dev/null || true
trap - EXIT

status=0
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log"; then
    echo "soak: the sanitizers reported (see $log):"
    grep -m5 -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log"
    status=1
fi
rows=$(($(wc -l < "$csv") - 1))
echo "soak: $rows jobs delivered in $(($(date +%s) - start)) s of wall time; cancelled" \
    "$(grep -c 'cancelling the job' "$log" || true) times"
if [ "$rows" -ge 10 ]; then
    # Column 6 is the allocated size, 4 the resident size.
    growthOf() {
        local first last
        first=$(awk -F, -v c="$1" 'NR == 11 {print $c}' "$csv")
        last=$(awk -F, -v c="$1" 'END {print $c}' "$csv")
        [ -n "$first" ] && [ -n "$last" ] || return 1
        echo "$2 at job 10 ${first} MB, at job $rows ${last} MB (growth" \
            "$(awk -v a="$first" -v b="$last" 'BEGIN {printf "%.1f", b - a}') MB)" >&2
        awk -v a="$first" -v b="$last" 'BEGIN {printf "%.1f", b - a}'
    }
    growth=$(growthOf 4 "soak: resident")
    if allocatedGrowth=$(growthOf 6 "soak: allocated"); then growth=$allocatedGrowth; fi
    if awk -v g="$growth" -v l="$growthLimit" 'BEGIN {exit !(g > l)}'; then
        echo "soak: the memory grew by more than ${growthLimit} MB"
        status=1
    fi
fi
echo "soak: log $log, samples $csv"
exit "$status"
