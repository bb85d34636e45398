#!/usr/bin/env python3
"""Kills the real game (SIGKILL) in the middle of saving progress and checks what is left on disk.

For each front end it prepares a data folder with progress in it, then plays one action on a copy of it
again and again, killing the game each time:
  garage    buying a car (the state file: coins down, the car owned)
  campaign  completing a level (the campaign save: the next level unlocked)
Kills land at every writing system call the action's run makes below the data folder (opening for
writing, write, fsync, truncate, rename, unlink: counted by a preloaded library, tests/harness/killpoint.c)
and at random moments of the run. After each kill the folder is checked:
  broken store    the state file is not a property list, the preference store fails SQLite's integrity
                  check, the campaign save is not JSON, or the game on its next start reports a damaged
                  store or fails to start
  lost progress   progress the folder held before the action is gone (coins paid without the car, a level
                  that was open locked again)
  half done       neither the state before the action nor the state after it, with nothing lost (the car
                  kept without its price paid): counted and listed; a failure only with --strict

    tests/harness/kill_harness.py [--kills N] [--game PATH] [--seed S] [--front-ends garage,campaign]

--kills is the number of kills over all front ends (default 1000; CI runs 50), shared evenly: every
crash point when four fifths of a front end's share covers them (else points spread evenly over the run),
the rest at random moments. Prints one line per front end and a total; exits 1 on any broken
store or lost progress.
"""
import argparse
import json
import os
import plistlib
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CAR_KEY = "vehicle_1"  # the car the garage action buys


class FrontEnd:
    """One front end's action: how to prepare a folder, play the action on it, and read its progress."""

    name = ""
    first_start = ""  # the script of a first start: consent, the menu, quit
    action = ""  # the script of the action the kills interrupt
    check = ""  # the script of the start after a kill

    def __init__(self, game, work):
        self.game, self.work = game, work

    def launch(self, data, script_text, env=None):
        script = self.work / "script.txt"
        script.write_text(script_text)
        return subprocess.Popen([str(self.game), "--headless", "--frontend", self.name, "--data-dir", str(data),
                                 "--script", str(script)], cwd=self.work, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def run(self, data, script_text):
        p = self.launch(data, script_text)
        _, err = p.communicate(timeout=300)
        return p.returncode, err

    def prepare(self, data):
        status, err = self.run(data, self.first_start)
        if status != 0:
            raise SystemExit(f"{self.name}: the first start failed:\n{err[-2000:]}")
        self.add_progress(data)


class Garage(FrontEnd):
    name = "garage"
    first_start = "click OnClickYes\nwait 14\nquit\n"
    action = ('wait 14\nclick "buttonPressed garage"\nwait 3.5\n'
              'click "navigationButotnClicked 1"\nclick "buttonPressed buy"\nwait 2\nquit\n')
    check = "wait 14\nstate\nquit\n"

    def add_progress(self, data):
        state = data / "GameStateData.plist"
        d = plistlib.loads(state.read_bytes())
        d["money"] = 100000  # enough for the purchase, and the progress the kills must not lose
        state.write_bytes(plistlib.dumps(d))
        (data / "GameStateData.plist.previous").unlink(missing_ok=True)

    @staticmethod
    def lost(seen, before, after):
        coins, owned = seen
        return coins < after[0] or (coins < before[0] and not owned)

    def progress(self, data):
        """(coins, owns the car) as the state file holds them; raises when it cannot be read."""
        d = plistlib.loads((data / "GameStateData.plist").read_bytes())
        return d["money"], CAR_KEY in d["isBought"]


class Campaign(FrontEnd):
    name = "campaign"
    first_start = "wait 20\nclick OnClickYes\nwait 6.1\nquit\n"
    action = ("wait 10\nclick Play\nclick OnSelect\nclick OnSelect\nframes 1\n"
              'click "levelSelection_OnLevelSelect 1"\nframes 1\nwait 6.2\nclick ok\n'
              "send Enemy1 TakeDamage 1000\nsend Enemy2 TakeDamage 1000\nsend Enemy3 TakeDamage 1000\nwait 3\n"
              "send Enemy4 TakeDamage 1000\nsend Enemy5 TakeDamage 1000\nwait 4.4\nclick ok\nwait 3.5\nquit\n")
    check = "wait 20\nstate\nquit\n"

    def add_progress(self, data):
        db = sqlite3.connect(data / "prefs.sqlite3")
        save = json.loads(db.execute("select value from prefs where key='GameState'").fetchone()[0])
        save["data"]["levelModel"][1]["locked"] = False  # the progress the kills must not lose
        db.execute("update prefs set value=? where key='GameState'", (json.dumps(save, separators=(",", ":")),))
        db.commit()
        db.close()

    @staticmethod
    def lost(seen, before, after):
        return not seen[0]

    def progress(self, data):
        """(level 1 open, level 2 open) as the campaign save holds them; raises when it cannot be read."""
        db = sqlite3.connect(f"file:{data / 'prefs.sqlite3'}?mode=ro", uri=True)
        try:
            row = db.execute("select value from prefs where key='GameState'").fetchone()
        finally:
            db.close()
        levels = json.loads(row[0])["data"]["levelModel"]
        return not levels[1]["locked"], not levels[2]["locked"]


def store_problem(front, data, work):
    """Why the folder's stores are broken, or None."""
    try:
        before = front.progress(data)
    except Exception as e:  # noqa: BLE001 - any failure to read is a broken store
        return None, f"unreadable: {e}"
    prefs = data / "prefs.sqlite3"
    if prefs.exists():
        db = sqlite3.connect(f"file:{prefs}?mode=ro", uri=True)
        try:
            if db.execute("pragma integrity_check").fetchone()[0] != "ok":
                return before, "the preference store fails its integrity check"
        except sqlite3.DatabaseError as e:
            return before, f"the preference store: {e}"
        finally:
            db.close()
    # the game's own verdict: its next start must read everything without falling back
    check = work / "check"
    if check.exists():
        shutil.rmtree(check)
    shutil.copytree(data, check)
    status, err = front.run(check, front.check)
    if status != 0:
        return before, f"the next start failed ({status}): {err[-500:]}"
    for marker in ("damaged", "could not be read", "Could not read"):
        for line in err.splitlines():
            if marker in line:
                return before, "the next start reports: " + line
    return before, None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--game", default=str(ROOT / "build" / "iron-precinct"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--front-ends", default="garage,campaign")
    ap.add_argument("--strict", action="store_true", help="a half-done action fails the run too")
    args = ap.parse_args()
    game = Path(args.game).resolve()
    if not game.exists():
        raise SystemExit(f"no game at {game}: build it first (cmake --build build --target iron-precinct)")
    rng = random.Random(args.seed)
    work_root = Path(tempfile.mkdtemp(prefix="kill_harness."))
    shim = work_root / "killpoint.so"
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", str(shim), str(ROOT / "tests/harness/killpoint.c"), "-ldl"],
                   check=True)
    names = args.front_ends.split(",")
    share = {n: args.kills // len(names) + (1 if i < args.kills % len(names) else 0) for i, n in enumerate(names)}
    totals = {"kills": 0, "broken": 0, "lost": 0, "half": 0}
    half_done = []
    failures = []
    for name in names:
        work = work_root / name
        work.mkdir()
        front = {"garage": Garage, "campaign": Campaign}[name](game, work)
        base = work / "base"
        front.prepare(base)
        before = front.progress(base)
        # the action once without a kill: its duration, its end state and its crash points
        data = work / "data"
        shutil.copytree(base, data)
        env = dict(os.environ, KILLPOINT_DIR=str(data), KILLPOINT_COUNT=str(work / "count.txt"), LD_PRELOAD=str(shim))
        t0 = time.monotonic()
        p = front.launch(data, front.action, env)
        _, err = p.communicate(timeout=300)
        duration = time.monotonic() - t0
        if p.returncode != 0:
            raise SystemExit(f"{name}: the action failed without a kill:\n{err[-2000:]}")
        after = front.progress(data)
        if after == before:
            raise SystemExit(f"{name}: the action changed nothing ({before}); the harness would prove nothing")
        points = int((work / "count.txt").read_text())
        budget = share[name]
        # every crash point when the budget allows (a fifth of it stays for random moments), else evenly spread
        at_points = min(points, budget - budget // 5)
        chosen = sorted({round(1 + i * (points - 1) / max(at_points - 1, 1)) for i in range(at_points)})
        plan = [("point", k) for k in chosen]
        plan += [("moment", rng.uniform(0, duration * 1.05)) for _ in range(budget - len(plan))]
        stats = {"kills": 0, "broken": 0, "lost": 0, "half": 0, "before": 0, "after": 0}
        for kind, at in plan:
            shutil.rmtree(data)
            shutil.copytree(base, data)
            env = dict(os.environ, KILLPOINT_DIR=str(data))
            if kind == "point":
                env.update(KILLPOINT_AT=str(at), LD_PRELOAD=str(shim))
            p = front.launch(data, front.action, env)
            if kind == "moment":
                try:
                    p.wait(timeout=at)
                except subprocess.TimeoutExpired:
                    p.send_signal(signal.SIGKILL)
            p.communicate(timeout=300)
            stats["kills"] += 1
            seen, problem = store_problem(front, data, work)
            label = f"{name} {kind} {at:.3f}" if kind == "moment" else f"{name} {kind} {at}/{points}"
            if problem:
                stats["broken"] += 1
                failures.append(f"{label}: broken store: {problem}")
                shutil.copytree(data, work_root / f"broken-{name}-{stats['kills']}")
            elif seen == before:
                stats["before"] += 1
            elif seen == after:
                stats["after"] += 1
            elif front.lost(seen, before, after):
                stats["lost"] += 1
                failures.append(f"{label}: progress lost: before {before}, after {after}, left {seen}")
                shutil.copytree(data, work_root / f"lost-{name}-{stats['kills']}")
            else:
                stats["half"] += 1
                half_done.append(f"{label}: half done: before {before}, after {after}, left {seen}")
        print(f"{name}: {stats['kills']} kills ({len(chosen)} at crash points of {points}, "
              f"{budget - len(chosen)} at random moments of a {duration:.2f} s run): "
              f"{stats['broken']} broken stores, {stats['lost']} lost progress, {stats['half']} half done "
              f"({stats['before']} as before the action, {stats['after']} as after it)", flush=True)
        for k in totals:
            totals[k] += stats[k]
    for f in failures + half_done:
        print("  " + f)
    print(f"total: {totals['kills']} kills, {totals['broken']} broken stores, {totals['lost']} lost progress, "
          f"{totals['half']} half done")
    if args.strict:
        failures += half_done
    if not failures:
        shutil.rmtree(work_root)
    else:
        print(f"the folders of the failures are kept in {work_root}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
