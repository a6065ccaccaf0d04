#!/usr/bin/env bash
# Configures and builds one variant. usage: scripts/build.sh DIR [cmake options...]
# FW_TARGET names one target to build instead of all.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/fifthwheel-ccache}
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" ${FW_TARGET:+--target "$FW_TARGET"}
