#!/usr/bin/env bash
# Builds and plays the game: a window on a desktop; where there is no display, the autopilot
# plays a first delivery headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
FW_TARGET=fifthwheel scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/fifthwheel "$@"
fi
echo "No display: the autopilot plays a first delivery headless (about 15 s)."
data=$(mktemp -d)
# A plain launch (the splash, the welcome scene, then driving); the autopilot takes a job, couples
# the trailer, drives the route, parks and is paid, through the on-screen controls alone. Each
# stage is one "autodrive" line of the log.
build/fifthwheel --headless --autodrive --data-dir "$data" --seconds 900 "$@" 2>&1 |
    grep -E "autodrive|error" || true
echo "profile:"
build/fifthwheel profile dump --data-dir "$data"
