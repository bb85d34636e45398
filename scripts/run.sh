#!/usr/bin/env bash
# Sets up the machine, builds Iron Precinct and starts it. Arguments go to the game (try --help).
# With a display it opens a window on the game; without one it runs headless, tells what it did and how
# to get the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target iron-precinct
exec ./build/iron-precinct "$@"
