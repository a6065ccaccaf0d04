#!/usr/bin/env bash
# Installs the Debian packages the game needs, or says exactly how to.
# usage: scripts/deps.sh [play|test]
set -euo pipefail
what=${1:-test}
packages=(
    cmake ninja-build ccache pkg-config g++
    libsdl2-dev libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgles-dev
    libglm-dev libbullet-dev libsqlite3-dev libsodium-dev
    libfreetype-dev libfontconfig-dev fonts-wqy-microhei libopenal-dev
    nlohmann-json3-dev libpng-dev libstb-dev libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "$what" = test ]; then
    packages+=(xvfb xauth clang-format clang-14 libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
