#!/usr/bin/env python3
"""Plays the real game on a small disk that fills up and on a save folder that cannot be written, and
reports what the player saw and what the disk kept.

The data folder is a small tmpfs (so this needs root, or a user allowed to mount one). Each case starts
the game headless on it, driven line by line through its script interface on standard input:
  garage, space comes back   the disk is full when a car is bought; space is freed while the game runs
  garage, quit while full    the disk stays full until the game is closed
  campaign, space comes back the disk is full when a level is completed (the next level opens)
  read-only folder           the folder with the garage's progress cannot be written from the start
After each case the next start reads the stores as the kill harness does (tests/harness/kill_harness.py).

    tests/harness/full_disk.py [--game PATH] [--shots DIR] [--window WIDTHxHEIGHT]

Without the right to mount one it says so and exits 0 (the unit tests cover the same on an injected
write failure). --shots takes a screenshot of each case's message into DIR at the --window size (default
1280x720; the game then opens its window: run under xvfb-run without a display). Prints one line per
case; exits 1 when a case ends otherwise than the game promises (a change shown as done and lost although
space came back, a store broken, no message).
"""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing left beside the harnesses
sys.path.insert(0, str(Path(__file__).resolve().parent))
from kill_harness import Campaign, Garage, store_problem  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
FULL = "Progress could not be saved: the disk is full"
READ_ONLY = "The save folder cannot be written: progress will not be kept."


class SmallDisk:
    """A tmpfs of a few megabytes that can be filled, emptied and made read-only."""

    def __init__(self, path, size="4m"):
        self.path = Path(path)
        self.path.mkdir(parents=True, exist_ok=True)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(self.path)],
                           capture_output=True, text=True)
        if r.returncode != 0:
            print(f"skipped: cannot mount a small tmpfs at {self.path} ({r.stderr.strip()}); run as root")
            raise SystemExit(0)
        self.filler = self.path / "filler"

    def fill(self):
        # unbuffered, down to the last byte: sqlite and the state file's writer must find no room at all
        with open(self.filler, "ab", buffering=0) as f:
            for n in (65536, 4096, 512, 64, 1):
                try:
                    while True:
                        f.write(b"\0" * n)
                except OSError:
                    pass

    def free(self):
        self.filler.unlink(missing_ok=True)

    def read_only(self, on):
        subprocess.run(["mount", "-o", "remount," + ("ro" if on else "rw"), str(self.path)], check=True)

    def unmount(self):
        subprocess.run(["umount", str(self.path)], check=False)


class Game:
    """The game driven through standard input, one query answered at a time."""

    window = "1280x720"

    def __init__(self, game, front_end, data, shots):
        args = [str(game), "--frontend", front_end, "--data-dir", str(data), "--window", self.window,
                "--script", "-"]
        if not shots:
            args.insert(1, "--headless")
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True, bufsize=1)

    def run(self, lines):
        for line in lines.strip().splitlines():
            self.p.stdin.write(line + "\n")

    def ask(self, command):
        """Runs a query and answers its JSON line (the game has then run every line sent before)."""
        self.run(command)
        self.p.stdin.flush()
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("the game ended: " + self.p.stderr.read()[-1500:])
            if line.startswith("{"):
                return json.loads(line)

    def notice(self):
        """The save strip's line, or "" while it is hidden."""
        texts = json.dumps(self.ask("state"))
        for text in (FULL, READ_ONLY):
            if text in texts:
                return text
        return ""

    def seconds_until_saved(self, longest=35):
        """Seconds of play until the save strip goes (the back-off's tries), or None if it stays."""
        for second in range(1, longest + 1):
            self.run("wait 1")
            if not self.notice():
                return second
        return None

    def text(self, name):
        return self.ask(f"text {name}").get("text", "")

    def quit(self):
        self.run("quit")
        self.p.stdin.close()
        err = self.p.stderr.read()
        return self.p.wait(timeout=120), err


def last_line_with(err, fragment):
    lines = [line for line in err.splitlines() if fragment in line]
    return lines[-1].strip() if lines else ""


def garage_buy(game, disk, shots, shot_name, free_before_quit):
    """Buys the car on a full disk; answers (what the screen said, the coins shown, the seconds the line
    stayed once space came back, the game's status, its log)."""
    game.run('wait 14\nclick "buttonPressed garage"\nwait 3.5\nclick "navigationButotnClicked 1"')
    disk.fill()
    game.run('click "buttonPressed buy"\nwait 2')
    said = game.notice()
    coins = game.text("coinText")
    if shots:
        game.ask(f"screenshot {shots / shot_name}")
    after = None
    if free_before_quit:
        disk.free()
        after = game.seconds_until_saved()
    status, err = game.quit()
    return said, coins, after, status, err


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=str(ROOT / "build" / "iron-precinct"))
    ap.add_argument("--shots", type=Path, help="folder for a screenshot of each case's message")
    ap.add_argument("--window", default=Game.window, help="the game's window (and screenshots') size")
    args = ap.parse_args()
    Game.window = args.window
    if args.shots:
        args.shots = args.shots.resolve()
        args.shots.mkdir(parents=True, exist_ok=True)
    failures = []

    def report(case, ok, text):
        print(f"{case}: {'ok' if ok else 'FAULT'}: {text}", flush=True)
        if not ok:
            failures.append(case)

    with tempfile.TemporaryDirectory(prefix="ip-full-disk-") as tmp:
        work = Path(tmp)
        disk = SmallDisk(work / "disk")
        try:
            garage = Garage(args.game, work)
            for free in (True, False):
                case = "garage, space comes back" if free else "garage, quit while full"
                data = disk.path / "garage"
                garage.prepare(data)
                before = garage.progress(data)
                game = Game(args.game, "garage", data, args.shots)
                said, coins, after, status, err = garage_buy(
                    game, disk, args.shots, f"full-disk-garage-{'freed' if free else 'quit'}.png", free)
                disk.free()
                kept, broken = store_problem(garage, data, work)
                closing = last_line_with(err, "Closing with an unsaved change")
                seen = f"the screen said \"{said}\" with {coins} coins shown (had {before[0]})"
                if free:
                    ok = said == FULL and after and kept[1] and kept[0] < before[0] and not broken
                    report(case, ok, f"{seen}; with space back the line went after {after} s of play; after a "
                                     f"restart the disk holds {kept[0]} coins and the car "
                                     f"{'owned' if kept[1] else 'not owned'}; {broken or 'no store broken'}")
                else:
                    ok = said == FULL and bool(closing) and kept == before and not broken
                    report(case, ok, f"{seen}; closing logged \"{closing}\"; after a restart the disk holds "
                                     f"{kept[0]} coins and the car {'owned' if kept[1] else 'not owned'} "
                                     f"(the state before the purchase); {broken or 'no store broken'}")
                subprocess.run(["rm", "-rf", str(data)], check=True)

            campaign = Campaign(args.game, work)
            data = disk.path / "campaign"
            campaign.prepare(data)
            steps = campaign.action.strip().splitlines()
            # the level is won at its last opponent; the disk fills just before
            last = next(i for i, s in enumerate(steps) if s.startswith("send Enemy5"))
            game = Game(args.game, "campaign", data, args.shots)
            game.run("\n".join(steps[:last]))
            game.ask("state")
            disk.fill()
            game.run("\n".join(steps[last:-1]))
            said = game.notice()
            if args.shots:
                game.ask(f"screenshot {args.shots / 'full-disk-campaign.png'}")
            disk.free()
            after = game.seconds_until_saved()
            game.quit()
            kept, broken = store_problem(campaign, data, work)
            ok = said == FULL and after and kept == (True, True) and not broken
            report("campaign, space comes back", ok,
                   f"the screen said \"{said}\"; with space back the line went after {after} s of play; after a "
                   f"restart level 2 is {'open' if kept[1] else 'locked'}; {broken or 'no store broken'}")
            subprocess.run(["rm", "-rf", str(data)], check=True)

            data = disk.path / "garage"
            garage.prepare(data)
            before = garage.progress(data)
            disk.read_only(True)
            game = Game(args.game, "garage", data, args.shots)
            game.run("wait 14")
            said = game.notice()
            coins = game.text("coinText")
            if args.shots:
                game.ask(f"screenshot {args.shots / 'read-only-garage.png'}")
            status, err = game.quit()
            disk.read_only(False)
            damaged = [p.name for p in data.iterdir() if "damaged" in p.name or "corrupt" in p.name]
            ok = said == READ_ONLY and status == 0 and not damaged and garage.progress(data) == before
            report("read-only folder", ok,
                   f"the screen said \"{said}\" with {coins} coins shown (the disk holds {before[0]}); "
                   f"{'files kept as damaged: ' + ', '.join(damaged) if damaged else 'nothing taken for damaged'}")
        finally:
            disk.unmount()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
