#!/usr/bin/env bash
# Configures and builds one variant. usage: scripts/build.sh DIR [cmake options...]
# The variant is configured again whenever its options differ from the last configuration's.
# FW_TARGET names one target to build instead of all.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/fifthwheel-ccache}
options="$*"
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.fw-options" 2>/dev/null)" != "$options" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
    printf '%s' "$options" > "$dir/.fw-options"
fi
cmake --build "$dir" ${FW_TARGET:+--target "$FW_TARGET"}
