#!/usr/bin/env bash
# The showcase with 2,000 boxes: frames per second headless (engine, no drawing), then under Xvfb with
# Mesa's software GL at 1280x720: milliseconds per frame and draw calls. Run after a build:
#   bench/showcase.sh [build-dir]
set -euo pipefail
build=${1:-build}
game="$build/iron-precinct"
echo "headless:"
"$game" --benchmark --headless --boxes 2000 --frames 2000 --audio null
echo "window under Xvfb (llvmpipe), 1280x720:"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --benchmark --boxes 2000 --frames 300 --window 1280x720 --no-vsync --audio null
