#!/usr/bin/env bash
# Frame cost of the campaign's GamePlay scene (the city, the player's three forms with the robot shown, its
# cameras and minimap, and 51 loose props: the city's 40 and the 11 practice targets). First headless, where
# a frame is the simulation alone (physics, character, cameras, UI layout), then in a window under Xvfb with
# Mesa's software GL at 1280x720, where it adds the drawing of the main view and the minimap; the difference
# of the two is the drawing. Run after a Release build:
#   bench/gameplay.sh [build-dir]
set -euo pipefail
build=${1:-build}
game="$build/iron-precinct"
echo "simulation only (headless):"
"$game" --benchmark --headless --scene GamePlay --frames 3000 --audio null
echo "simulation and drawing (window under Xvfb, llvmpipe, 1280x720):"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --benchmark --scene GamePlay --frames 300 --window 1280x720 \
    --no-vsync --audio null
echo "simulation only, without the city's traffic, passers-by and street props (headless):"
"$game" --benchmark --headless --scene GamePlay --frames 3000 --audio null --no-street-life
