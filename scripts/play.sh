#!/usr/bin/env bash
# Builds and plays the game: a window on a desktop, the headless demo where there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
FW_TARGET=fifthwheel scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/fifthwheel "$@"
fi
echo "No display: playing the headless demo."
data=$(mktemp -d)
shot=${FW_DEMO_SHOT:-$PWD/fifthwheel-demo.png}
# A first drive, with a picture of its last frame (a plain launch ends in the welcome screen).
build/fifthwheel --headless --scene Main --data-dir "$data" --seconds 16 \
    --script scripts/demo/first_minute.txt --screenshot "$shot" --stats "$data/drive.json" "$@"
cat "$data/drive.json"; echo
echo "last frame: $shot"
echo "profile:"
build/fifthwheel profile dump --data-dir "$data"
