#!/usr/bin/env bash
# The whole-game benchmark: one table of every gameplay view, headless (the simulation alone) and in a
# window under Xvfb with Mesa's software GL on three threads (LP_NUM_THREADS=3), against the goals.
#   scripts/bench.sh [BUILD_DIR]            from a Release build (default build-release, else build)
#   scripts/bench.sh --smoke [BUILD_DIR]    a few frames of each kind of run: it must run, not meet a time
# Start-up is measured to the first frame of each front end's main menu, started directly, so the
# fixed waits of the consent and splash screens are not in it.
set -euo pipefail
cd "$(dirname "$0")/.."

smoke=false
if [ "${1:-}" = "--smoke" ]; then
  smoke=true
  shift
fi
build=${1:-}
if [ -z "$build" ]; then
  build=build-release
  [ -x "$build/iron-precinct" ] || build=build
fi
game="$build/iron-precinct"
[ -x "$game" ] || { echo "bench: no game at $game (build it first)" >&2; exit 2; }
if [ "$smoke" = false ] && ! grep -q 'CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "bench: note: $build is not a Release build; the figures are not comparable" >&2
fi

sim_frames=3000
win_frames=200
$smoke && sim_frames=20 && win_frames=5
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LP_NUM_THREADS=3

# One run; prints its JSON line (the last line of the output that starts with '{').
run() {
  local dir="$data/$RANDOM$RANDOM"
  "$@" --data-dir "$dir" --benchmark --audio null --no-vsync 2>/dev/null | grep '^{' | tail -n 1
}
headless() { run "$game" --headless --frames "$sim_frames" "$@"; }
windowed() {
  local size=$1
  shift
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --window "$size" --frames "$win_frames" "$@" \
    --data-dir "$data/w$RANDOM$RANDOM" --benchmark --audio null --no-vsync 2>/dev/null | grep '^{' | tail -n 1
}

rows="$data/rows.txt"
: >"$rows"
# name | front end | scene | extra options | also at 1920x1080 | street (the 60 fps goal applies)
add() {
  local name=$1 frontend=$2 scene=$3 extra=$4 big=$5 street=$6
  # shellcheck disable=SC2086
  local h w b=""
  h=$(headless --frontend "$frontend" --scene "$scene" $extra)
  # shellcheck disable=SC2086
  w=$(windowed 1280x720 --frontend "$frontend" --scene "$scene" $extra)
  if [ "$big" = yes ]; then
    # shellcheck disable=SC2086
    b=$(windowed 1920x1080 --frontend "$frontend" --scene "$scene" $extra)
  fi
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$street" "$h" "$w" "$b" >>"$rows"
}

if $smoke; then
  add "campaign level 9" campaign GamePlay "--level 9" no yes
  add "garage arena" garage "GamePlay_Tovin_New 2" "" no no
else
  add "campaign level 0" campaign GamePlay "--level 0" no yes
  add "campaign level 9" campaign GamePlay "--level 9" yes yes
  for n in 25 50 100 200; do
    big=no
    [ "$n" = 50 ] && big=yes
    add "campaign $n soldiers" campaign GamePlay "--level 9 --soldiers $n" "$big" yes
  done
  add "garage GamePlay" garage GamePlay "" no no
  add "garage arena" garage "GamePlay_Tovin_New 2" "" no no
fi
# the simulation against the same world built directly on Bullet + DetourCrowd (the engine's own benchmark)
ratio_frames=500
$smoke && ratio_frames=10
ratio="not built"
if [ -x "$build/physics_bench" ]; then
  ratio=$("$build/physics_bench" --frames "$ratio_frames" 2>/dev/null | awk '$1 == "100" { print $2, $3, $4 }' || true)
fi
startup_campaign=$(windowed 1280x720 --frontend campaign --scene MainMenu | sed 's/.*"startupMs":\([0-9.]*\).*/\1/')
startup_garage=$(windowed 1280x720 --frontend garage --scene MainMenu | sed 's/.*"startupMs":\([0-9.]*\).*/\1/')

python3 - "$rows" "$startup_campaign" "$startup_garage" "$smoke" "$ratio" <<'EOF'
import json, sys
rows_file, start_c, start_g, smoke, ratio = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "true", sys.argv[5]

def parse(text):
    try:
        return json.loads(text) if text.strip() else None
    except ValueError:
        return None

def ok(good):
    return "yes" if good else "**no**"

failed = False
print("| scene | simulation ms (median / p99) | 1280x720 ms (median / p99) | fps | draw calls | triangles | objects drawn | peak RSS MB | 1920x1080 ms (median) | goals met |")
print("|---|---|---|---|---|---|---|---|---|---|")
for line in open(rows_file):
    name, street, h, w, b = (line.rstrip("\n").split("\t") + [""] * 5)[:5]
    h, w, b = parse(h), parse(w), parse(b)
    if not h or not w:
        print(f"| {name} | failed to run | | | | | | | | |")
        failed = True
        continue
    fps = 1000.0 / w["medianMs"] if w["medianMs"] > 0 else 0
    goals = [f"draw calls {ok(w['drawCallsPerFrame'] <= 150)}", f"RSS {ok(w['peakRssMb'] <= 200)}"]
    if street == "yes":
        goals.insert(0, f"60 fps {ok(fps >= 60)}")
        if b:
            goals.insert(1, f"30 fps at 1080p {ok(b['medianMs'] <= 1000 / 30)}")
    if "100 soldiers" in name:
        goals.append(f"simulation 1 ms {ok(h['medianMs'] <= 1.0)}")
    big = f"{b['medianMs']:.1f}" if b else ""
    soldiers = f" ({w['soldiers']} soldiers)" if "soldiers" in w else ""
    print(f"| {name}{soldiers} | {h['medianMs']:.3f} / {h['p99Ms']:.3f} | {w['medianMs']:.1f} / {w['p99Ms']:.1f} "
          f"| {fps:.1f} | {w['drawCallsPerFrame']:.0f} | {w['trianglesPerFrame']:.0f} | {w['objectsDrawnPerFrame']:.0f} "
          f"| {w['peakRssMb']:.0f} | {big} | {', '.join(goals)} |")
for label, value in (("campaign", start_c), ("garage", start_g)):
    try:
        ms = float(value)
        print(f"| start-up to the {label} main menu's first frame | | {ms:.0f} ms | | | | | | | 1 s {ok(ms <= 1000)} |")
    except ValueError:
        print(f"| start-up to the {label} main menu | failed to run | | | | | | | | |")
        failed = True
label = "simulation at 100 agents, engine / the same world on plain Bullet + DetourCrowd (ms a frame)"
if ratio == "not built":
    print(f"| {label} | physics_bench not built | | | | | | | | |")
else:
    try:
        engine_ms, raw_ms, times = (float(v) for v in ratio.split())
        print(f"| {label} | {engine_ms:.3f} / {raw_ms:.3f} | | | | | | | | {times:.2f}x the plain build |")
    except ValueError:
        print(f"| {label} | failed to run | | | | | | | | |")
        failed = True
print()
print("Goals: 60 fps at 1280x720 and 30 fps at 1920x1080 in the street (software GL, three threads, default "
      "quality, full resolution); at most 150 draw calls and 200 MB in every gameplay view; the simulation "
      "at most 1 ms a frame at 100 soldiers; start-up at most 1 s (the consent and splash waits excluded).")
sys.exit(1 if failed else 0)
EOF
