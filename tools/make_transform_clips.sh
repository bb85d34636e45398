#!/bin/sh
# Films the garage's two transformation clips with the game's own renderer and encodes them with
# Debian's ffmpeg (H.264 pictures, AAC sound: the game's "transform" sound at the burst):
#   assets/videos/Car.mp4    the robot becomes the car   (scene TransformClipCar)
#   assets/videos/Robot.mp4  the car becomes the robot   (scene TransformClipRobot)
# and the small clip the video tests read, tests/fixtures/video/tiny.mp4 (64x48, 24 pictures a second,
# 6 red pictures then 6 blue ones, a 440 Hz tone; made from ffmpeg's own test sources).
# Needs a built game, ffmpeg and a display (or xvfb-run):
#   xvfb-run -a -s "-screen 0 1280x720x24" tools/make_transform_clips.sh [BUILD_DIR]
#   tools/make_transform_clips.sh --fixture     only the test clip (no game, no display)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
command -v ffmpeg >/dev/null || { echo "make_transform_clips: needs ffmpeg (apt-get install ffmpeg)" >&2; exit 1; }

fixture() {
    mkdir -p "$here/tests/fixtures/video"
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "color=c=red:s=64x48:r=24:d=0.25" -f lavfi -i "color=c=blue:s=64x48:r=24:d=0.25" \
        -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.5" \
        -filter_complex "[0:v][1:v]concat=n=2:v=1:a=0[v]" -map "[v]" -map 2:a \
        -c:v libx264 -preset veryslow -pix_fmt yuv420p -c:a aac -b:a 32k -movflags +faststart \
        "$here/tests/fixtures/video/tiny.mp4"
    ls -l "$here/tests/fixtures/video/tiny.mp4"
}
if [ "${1:-}" = "--fixture" ]; then
    fixture
    exit 0
fi

build=${1:-"$here/build"}
fps=30
seconds=2
size=640x360
frames=$((fps * seconds))
out="$here/assets/videos"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for clip in Car Robot; do
    mkdir -p "$work/$clip"
    {
        # the game runs at 60 frames a second in scripts: a picture every second frame
        i=1
        while [ "$i" -le "$frames" ]; do
            echo "frames 2"
            printf 'screenshot %s/%s/f%04d.png\n' "$work" "$clip" "$i"
            i=$((i + 1))
        done
        echo "quit"
    } >"$work/$clip.script"
    "$build/iron-precinct" --scene "TransformClip$clip" --window "$size" --audio null --data-dir "$work/saves" \
        --script "$work/$clip.script" >/dev/null
    # the sound starts with the burst of light, a little over half a second in
    ffmpeg -hide_banner -loglevel error -y -framerate "$fps" -i "$work/$clip/f%04d.png" \
        -i "$here/assets/sounds/transform.wav" \
        -af "adelay=520:all=1,apad" -t "$seconds" \
        -c:v libx264 -preset veryslow -crf 27 -pix_fmt yuv420p -c:a aac -b:a 64k -ac 1 \
        -movflags +faststart "$out/$clip.mp4"
done
fixture
ls -l "$out"
