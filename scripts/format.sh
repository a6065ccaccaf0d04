#!/usr/bin/env bash
# Formats every C++ file of the project with the committed .clang-format.
# usage: scripts/format.sh [--check]   (--check changes nothing and fails on an unformatted file)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if [ "${1:-}" = --check ]; then
    if ! clang-format --dry-run --Werror "${files[@]}"; then
        echo "Some files are not formatted: run scripts/format.sh" >&2
        exit 1
    fi
else
    clang-format -i "${files[@]}"
fi
