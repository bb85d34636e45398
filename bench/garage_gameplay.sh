#!/usr/bin/env bash
# Frame cost of the garage's play scenes: "GamePlay" (the city with its ramps, six traffic cars on their
# loops, the equipped car and robot with their cameras and minimap, two enemy cars once the hunt starts) and
# the arena "GamePlay_Tovin_New 2" (the walled yard and its waves). Headless first (the simulation alone),
# then in a window under Xvfb with Mesa's software GL at 1280x720 (adding the drawing). A fresh data folder
# each run, so both start on the tutorial's robot. Run after a Release build:
#   bench/garage_gameplay.sh [build-dir]
set -euo pipefail
build=${1:-build}
game="$build/iron-precinct"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for scene in "GamePlay" "GamePlay_Tovin_New 2"; do
    echo "$scene, simulation only (headless):"
    "$game" --data-dir "$data/h" --benchmark --headless --frontend garage --scene "$scene" --frames 3000 --audio null
    echo "$scene, simulation and drawing (window under Xvfb, llvmpipe, 1280x720):"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$data/w" --benchmark --frontend garage \
        --scene "$scene" --frames 300 --window 1280x720 --no-vsync --audio null
done
