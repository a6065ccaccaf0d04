#!/usr/bin/env bash
# Builds and plays the game: a window on a desktop, the headless demo where there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/fifthwheel "$@"
fi
echo "No display: playing the headless demo (the drive prints what happens)."
data=$(mktemp -d)
build/fifthwheel --headless --data-dir "$data" --seconds 10 --stats "$data/stats.json" "$@"
cat "$data/stats.json"; echo
build/fifthwheel profile dump --data-dir "$data"
