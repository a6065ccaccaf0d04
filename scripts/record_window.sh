#!/usr/bin/env bash
# Records a drive in a window under Xvfb, driven by key presses, replays it headless on a copy of
# the starting profile and compares the truck's final position and the profile values.
# usage: scripts/record_window.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-$(mktemp -d)}
here=$(cd "$(dirname "$0")" && pwd)
exe=$build/fifthwheel
mkdir -p "$out/start"
cp -r "$out/start" "$out/window"
cp -r "$out/start" "$out/replay"

# The tutorial closes with Esc, E starts the engine, W drives, A and D steer, S brakes.
keys="wait 6 point 640 360 tap Escape wait 1 tap e wait 4 down w wait 8 down d wait 2 up d \
      wait 6 down a wait 1.5 up a wait 4 up w down s wait 3 up s wait 1"
xvfb-run -a -s "-screen 0 1280x720x24" bash -c "
    '$exe' --scene Main --record '$out/r.txt' --data-dir '$out/window' \
        --dump-scene '$out/window.json' > '$out/window.log' 2>&1 &
    game=\$!
    python3 '$here/xkeys.py' $keys
    kill -TERM \$game
    wait \$game"

"$exe" --headless --script "$out/r.txt" --data-dir "$out/replay" \
    --dump-scene "$out/replay.json" > "$out/replay.log" 2>&1
"$exe" profile dump --data-dir "$out/window" > "$out/window-profile.json"
"$exe" profile dump --data-dir "$out/replay" > "$out/replay-profile.json"

python3 - "$out" <<'EOF'
import json, math, sys
out = sys.argv[1]

def truck(path):
    def walk(node):
        if isinstance(node, dict):
            if node.get("tag") == "Player" and node.get("path", "").endswith("/Chassis"):
                return node["position"]
            for key in ("objects", "children"):
                for child in node.get(key, []):
                    found = walk(child)
                    if found:
                        return found
        return None
    return walk(json.load(open(path)))

w, r = truck(f"{out}/window.json"), truck(f"{out}/replay.json")
print("window truck at", w)
print("replay truck at", r)
print(f"apart by {math.dist(w, r) * 100:.4f} cm")
same = json.load(open(f"{out}/window-profile.json")) == json.load(open(f"{out}/replay-profile.json"))
print("profile values", "the same" if same else "DIFFER")
sys.exit(0 if same and math.dist(w, r) < 0.01 else 1)
EOF
