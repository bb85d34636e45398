#!/bin/sh
# Renders the level pictures (assets/levels/Level1.png ... Level10.png) and the garage's arena pictures
# (assets/arenas/Arena1.png ... Arena5.png) with the game's own renderer: the generated city seen from each
# level's view at 480x270, and the arena as it is played (its cars a few seconds in) from each arena's view
# at 640x360. Needs a built game and a display (or xvfb-run):
#   xvfb-run -a -s "-screen 0 1280x720x24" tools/render_level_pictures.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
out="$here/assets/levels"
arenas="$here/assets/arenas"
mkdir -p "$out" "$arenas"
script=$(mktemp)
saves=$(mktemp -d)
trap 'rm -rf "$script" "$saves"' EXIT
{
    echo "wait 0.5"
    for i in 0 1 2 3 4 5 6 7 8 9; do
        echo "send LevelViewCamera ShowView $i"
        echo "frames 3"
        echo "screenshot $out/Level$((i + 1)).png"
    done
    echo "quit"
} >"$script"
"$build/iron-precinct" --scene LevelViews --window 480x270 --audio null --data-dir "$saves" --script "$script"
{
    echo "wait 4"
    for i in 0 1 2 3 4; do
        echo "send ArenaViewCamera ShowView $i"
        echo "frames 3"
        echo "screenshot $arenas/Arena$((i + 1)).png"
    done
    echo "quit"
} >"$script"
"$build/iron-precinct" --scene ArenaViews --window 640x360 --audio null --data-dir "$saves" --script "$script"
ls -l "$out" "$arenas"
