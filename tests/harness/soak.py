#!/usr/bin/env python3
"""Soaks both gameplay scenes of the real game with a random-input bot and reports memory growth.

The game runs headless on a temporary data folder, driven through its script interface on standard
input: a seeded bot moves the sticks, presses and holds the game's keys and taps the screen, a few frames
at a time. Every few thousand frames it reads the process's resident memory; whenever the scene has left
play (a pause, the revive offer, a menu) the bot loads the gameplay scene again, so scene reloads are
soaked too. Memory growth is measured from the end of the warm-up (the first tenth of the frames by
default) to the end.

    tests/harness/soak.py [--frames N] [--scenes campaign,garage] [--game PATH] [--seed S] [--limit PERCENT]
                          [--smoke]

--frames is per scene (default 1,000,000; CI runs a short soak). Prints one line per scene; exits 1 when
a game fails or its memory grows by more than --limit percent after warm-up (default 2). With --smoke the
growth is reported but not judged: a run of a few tens of thousands of frames holds one or two scene
reloads, and where they fall moves the early and late readings by more than any leak would (a short CI
run once read +19 % where the million-frame run of the same build reads +1.7 %); only a failing game fails
it then. Leaks are judged by the full run.
"""
import argparse
import json
import random
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
KEYS = ["W", "A", "S", "D", "Space", "B", "V", "R", "T", "F", "E", "G", "Q", "Z", "Alpha1", "Alpha2", "Alpha3",
        "LeftShift", "LeftControl", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Return"]
AXES = ["Horizontal", "Vertical"]
SAMPLE_EVERY = 5000  # frames between memory samples
HEAP_SAMPLES = 16  # live-heap readings after warm-up (each stops the game for a moment)


def live_heap_kib(pid):
    """The bytes the game's allocator has handed out and not taken back (glibc's mallinfo2: the heap in use
    plus the blocks mapped on their own), read through gdb; None without gdb. Unlike the resident size it
    does not count freed memory the allocator keeps, so it tells a leak from fragmentation."""
    if not shutil.which("gdb"):
        return None
    r = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "p (long)mallinfo2().uordblks",
                        "-ex", "p (long)mallinfo2().hblkhd"], capture_output=True, text=True, timeout=120)
    values = [int(line.split("=")[-1]) for line in r.stdout.splitlines() if line.startswith("$")]
    return sum(values) // 1024 if len(values) == 2 else None


def rss_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


class Game:
    def __init__(self, game, front_end, data):
        self.p = subprocess.Popen([str(game), "--headless", "--frontend", front_end, "--scene", "GamePlay",
                                   "--data-dir", str(data), "--script", "-"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.marks = 0

    def send(self, line):
        self.p.stdin.write(line + "\n")

    def ask(self, command):
        """Runs a query and answers its JSON line (the game has then run every line sent before)."""
        self.send(command)
        self.p.stdin.flush()
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("the game ended")
            if line.startswith("{"):
                return json.loads(line)

    def sync(self):
        self.marks += 1
        return self.ask("pref soak.mark")


def bot_step(rng, game):
    """One random input and a few frames; answers the frames asked for."""
    r = rng.random()
    if r < 0.35:
        axis = rng.choice(AXES)
        game.send(f"axis {axis} clear" if rng.random() < 0.15 else f"axis {axis} {rng.uniform(-1, 1):.2f}")
    elif r < 0.65:
        game.send(f"key {rng.choice(KEYS)}")
    elif r < 0.75:
        game.send(f"hold {rng.choice(KEYS)} {rng.uniform(0.05, 0.8):.2f}")
    elif r < 0.85:
        game.send(f"pointer {rng.randint(0, 1279)} {rng.randint(0, 719)}")
    frames = rng.randint(1, 20)
    game.send(f"frames {frames}")
    return frames


def soak(game_path, front_end, frames, warmup, seed, work):
    data = work / front_end
    rng = random.Random(seed)
    game = Game(game_path, front_end, data)
    done, reloads, samples = 0, 0, []
    started = time.monotonic()
    next_sample = 0
    heaps = []  # (frame, live heap) after warm-up
    heap_every = max(SAMPLE_EVERY, int(frames * (1 - warmup) / HEAP_SAMPLES))
    next_heap = warmup * frames
    while done < frames:
        done += bot_step(rng, game)
        if done >= next_sample:
            state = game.ask("state")
            if state.get("scene") != "GamePlay" or state.get("timeScale", 1) == 0:
                game.send("load GamePlay")
                game.send("frames 2")
                reloads += 1
            samples.append((done, rss_kib(game.p.pid)))
            if done >= next_heap:
                heaps.append((done, live_heap_kib(game.p.pid)))
                next_heap += heap_every
            next_sample += SAMPLE_EVERY
    game.sync()
    samples.append((done, rss_kib(game.p.pid)))
    heaps.append((done, live_heap_kib(game.p.pid)))
    game.send("quit")
    game.p.stdin.close()
    status = game.p.wait(timeout=120)
    seconds = time.monotonic() - started
    warm = [s[1] for s in samples if s[0] >= warmup * frames] or [samples[-1][1]]
    # the highest resident size of the first quarter after warm-up against the last quarter's: a single
    # reading moves by megabytes with what the scene holds at that moment (a reload, a burst of effects)
    quarter = max(1, len(warm) // 4)
    base, end = max(warm[:quarter]), max(warm[-quarter:])
    peak = max(warm)
    growth = 100.0 * (end - base) / base
    return {"front_end": front_end, "frames": done, "seconds": seconds, "status": status, "reloads": reloads,
            "rss_start_kib": samples[0][1], "rss_warm_kib": base, "rss_end_kib": end, "rss_peak_kib": peak,
            "growth_percent": growth, "heaps": [h for _, h in heaps if h is not None]}


def heap_text(r):
    """The live heap's trend: the highest reading of the first quarter after warm-up against the last
    quarter's (single readings move by megabytes with what the scene holds at that moment; a leak lifts the
    highest ones too)."""
    heaps = r["heaps"]
    if len(heaps) < 4:
        return ""
    quarter = max(1, len(heaps) // 4)
    first = max(heaps[:quarter])
    last = max(heaps[-quarter:])
    growth = 100.0 * (last - first) / first
    return (f"; live heap {min(heaps) / 1024:.1f} to {max(heaps) / 1024:.1f} MiB over {len(heaps)} readings, "
            f"highest {first / 1024:.1f} MiB early and {last / 1024:.1f} MiB late ({growth:+.2f} %)")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--frames", type=int, default=1_000_000)
    ap.add_argument("--scenes", default="campaign,garage")
    ap.add_argument("--game", default=str(ROOT / "build" / "iron-precinct"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--warmup", type=float, default=0.1, help="fraction of the frames before measuring")
    ap.add_argument("--limit", type=float, default=2.0, help="largest memory growth after warm-up, percent")
    ap.add_argument("--smoke", action="store_true", help="report the growth without judging it (short runs)")
    args = ap.parse_args()
    game = Path(args.game).resolve()
    if not game.exists():
        raise SystemExit(f"no game at {game}: build it first (cmake --build build --target iron-precinct)")
    work = Path(tempfile.mkdtemp(prefix="soak."))
    failed = False
    try:
        for i, front_end in enumerate(args.scenes.split(",")):
            r = soak(game, front_end, args.frames, args.warmup, args.seed + i, work)
            ok = r["status"] == 0 and (args.smoke or r["growth_percent"] <= args.limit)
            failed |= not ok
            print(f"{front_end} GamePlay: {r['frames']} frames in {r['seconds']:.0f} s, {r['reloads']} reloads, "
                  f"resident {r['rss_start_kib'] / 1024:.1f} MiB at the start, highest {r['rss_warm_kib'] / 1024:.1f} MiB "
                  f"early after warm-up and {r['rss_end_kib'] / 1024:.1f} MiB late (peak {r['rss_peak_kib'] / 1024:.1f}): "
                  f"growth after warm-up {r['growth_percent']:+.2f} %{heap_text(r)}, exit status {r['status']}"
                  + ("" if ok else "  <-- FAILED"), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
