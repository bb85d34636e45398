#!/usr/bin/env python3
"""Plays the campaign city's missions the way a player does: it reads the game's state report and answers
with keys, axes and the view (never with messages to the opponents), through the game's script driver on
standard input.

    scripts/play/mission_bot.py [--game BUILD/iron-precinct] [--kind Enemies|Chase|MissionReach|MissionCapture|all]
                                [--window 1280x720 --shots DIR] [--straight] [--seed N] [--trace]

From a fresh data folder it goes into level 0, rides the motorbike to the marker of each kind asked for and
plays the mission that starts: a fight on foot (the view turned onto each soldier, then fire), a chase on
the bike (kept behind the car, firing when it is dead ahead), a destination ridden to against the clock, a
point held on foot. For each mission it prints one JSON line: the mission, the briefing's heading, the
progress messages seen, whether it was completed and debriefed, the game seconds it took from the
briefing and the health left. With --shots (and a window) it takes screenshots of the briefing, of the
progress message and of the chase. The status is 0 when every mission played was completed.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

GRID = 58.0  # the street grid: a block and a road
ROAD = 7.0  # half a road's width
STEP = 0.25  # game seconds between two looks at the state

# straight into the city (--scene GamePlay): the level's briefing closed
INTO_CITY = ["wait 6.2", "click ok"]
INTO_LEVEL_0 = [
    "wait 20", "click OnClickYes", "wait 6.1", "wait 5.1", "click Play", "click OnSelect", "click OnSelect",
    "frames 1", 'click "levelSelection_OnLevelSelect 0"', "frames 1", "wait 6.2", "click ok"
]


def ang(a):
    return (a + 180.0) % 360.0 - 180.0


def snap(v):
    return round(v / GRID) * GRID


def heading_to(frm, to):
    return math.degrees(math.atan2(to[0] - frm[0], to[1] - frm[1]))


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def flat(v):
    return (v[0], v[2])


def clamp(v, lo=-1.0, hi=1.0):
    return max(lo, min(hi, v))


class Game:
    """The game on the other end of a pipe: commands in, state reports out."""

    def __init__(self, game, data, window, seed, straight):
        args = [game, "--data-dir", data, "--seed", str(seed), "--script", "-"]
        args += ["--scene", "GamePlay"] if straight else []
        args += ["--window", window] if window else ["--headless"]
        self.err = open(data + ".log", "w")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     text=True, bufsize=1)
        self.t = 0.0  # game seconds the bot has let pass

    def cmd(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait(self, seconds, hold=None):
        self.cmd(("hold %s %g" % (hold, seconds)) if hold else ("wait %g" % seconds))
        self.t += seconds

    def state(self):
        self.cmd("state")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game ended")
            if line.startswith("{"):
                report = json.loads(line)
                if "panels" in report:  # not what another command printed (a screenshot's note)
                    return report

    def close(self):
        try:
            self.cmd("quit")
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        self.proc.wait()
        self.err.close()


def texts(st, part):
    return [t["text"] for p in st["panels"] for t in p["texts"] if part in t["path"]]


class Bot:
    def __init__(self, game, shots, trace):
        self.g = game
        self.shots = shots
        self.trace = trace
        self.st = None
        self.progress = []  # progress messages seen, in order
        self.taken = set()
        self.still = 0.0  # seconds the bike has stood still while riding

    # --- reading
    def look(self):
        self.st = self.g.state()
        m = self.st["mission"]
        if m and m["progress"] and (not self.progress or self.progress[-1] != m["progress"]):
            self.progress.append(m["progress"])
        if self.trace:
            p = self.st["player"]
            print("%7.2f %-6s %s hp %d %s" % (self.g.t, p["form"], [round(x, 1) for x in p["position"]],
                                              p["health"], m and (m["progress"], m["countdown"])),
                  file=sys.stderr)
        return self.st

    def pos(self):
        return flat(self.st["player"]["position"])

    def shot(self, name):
        if self.shots and name not in self.taken:
            self.taken.add(name)
            self.g.cmd("screenshot " + os.path.join(self.shots, name + ".png"))

    def stop(self):
        for a in ("Vertical", "Horizontal", "LookX", "LookY"):
            self.g.cmd("axis %s 0" % a)

    def form(self, key, name):
        if self.st["player"]["form"] != name:
            self.stop()
            self.g.cmd("key " + key)
            self.g.wait(0.6)
            self.look()

    # --- the way through the street grid
    def waypoint(self, target):
        """The next point towards target along the roads: down the road it is on, then the crossing road."""
        px, pz = self.pos()
        tx, tz = target
        on_ns, on_ew = abs(px - snap(px)) < ROAD, abs(pz - snap(pz)) < ROAD
        if (on_ns and abs(tx - snap(px)) < ROAD) or (on_ew and abs(tz - snap(pz)) < ROAD):
            return target  # on the same road
        if on_ns and on_ew:
            # the longer leg first, unless that way rides through a marker it is not going to
            corners = [(snap(px), snap(tz)), (snap(tx), snap(pz))]
            if abs(tz - pz) <= abs(tx - px):
                corners.reverse()
            clear = [c for c in corners if not self.crosses_marker((px, pz), c, target)]
            return (clear or corners)[0]
        if on_ns:
            return (snap(px), snap(tz))
        if on_ew:
            return (snap(tx), snap(pz))
        return (snap(px), snap(pz))  # off the roads: back to the nearest crossing

    def crosses_marker(self, p, corner, target):
        def near_segment(m, a, b):
            ax, az, bx, bz = a[0], a[1], b[0], b[1]
            length = (bx - ax) ** 2 + (bz - az) ** 2
            u = 0.0 if length == 0 else clamp(((m[0] - ax) * (bx - ax) + (m[1] - az) * (bz - az)) / length, 0, 1)
            return dist(m, (ax + u * (bx - ax), az + u * (bz - az))) < 8
        others = [flat(m["position"]) for m in self.st["markers"] if m["open"] and dist(flat(m["position"]), target) > 8]
        return any(near_segment(m, p, corner) or near_segment(m, corner, target) for m in others)

    @staticmethod
    def in_sight(p, t):
        dx, dz = abs(t[0] - p[0]), abs(t[1] - p[1])
        return math.hypot(dx, dz) < 10 or (math.hypot(dx, dz) < 45 and (dx < 6 or dz < 6))

    # --- riding
    def ride_step(self, wp, top=24.0, fire=False):
        p = self.st["player"]
        err = ang(heading_to(self.pos(), wp) - p["heading"])
        want = top if abs(err) < 15 else 9.0 if abs(err) < 50 else 5.0
        thr = 1 if p["speed"] < want else (0 if p["speed"] < want + 4 else -1)
        self.g.cmd("axis Horizontal %.3f" % clamp(err / 25))
        self.g.cmd("axis Vertical %g" % thr)
        self.g.wait(STEP, "F" if fire else None)

    def stuck(self):
        """Backs out, steering the other way, when the bike has stood still for two seconds against
        something; whether it did."""
        self.still = self.still + STEP if self.st["player"]["speed"] < 1.0 else 0.0
        if self.still < 2.0:
            return False
        self.still = 0.0
        self.g.cmd("axis Horizontal %g" % (-1 if self.st["player"]["heading"] % 180 < 90 else 1))
        self.g.cmd("axis Vertical -1")
        self.g.wait(1.2)
        self.stop()
        return True

    def ride(self, target, near=6.0, limit=120, until=None):
        self.form("B", "bike")
        t0 = self.g.t
        while self.g.t - t0 < limit:
            st = self.look()
            if until and until(st):
                break
            if dist(self.pos(), target) < near:
                break
            if not self.stuck():
                self.ride_step(self.waypoint(target))
        self.stop()
        return self.look()

    def brake(self):
        while self.st["player"]["speed"] > 1.0:
            self.g.cmd("axis Horizontal 0")
            self.g.cmd("axis Vertical -1")
            self.g.wait(STEP)
            self.look()
        self.stop()

    # --- on foot
    def turn_view(self, want_heading, want_pitch=None):
        v = self.st["player"]["view"]
        ey = ang(want_heading - v["heading"])
        self.g.cmd("axis LookX %.4f" % clamp(ey / 160 / STEP))
        ep = 0.0
        if want_pitch is not None:
            ep = want_pitch - v["pitch"]
            self.g.cmd("axis LookY %.4f" % clamp(ep / 160 / STEP))
        return ey, ep

    def walk_step(self, wp):
        ey, _ = self.turn_view(heading_to(self.pos(), wp), -12.0)
        self.g.cmd("axis Vertical %g" % (1 if abs(ey) < 45 else 0))
        self.g.wait(STEP, "LeftShift")

    def aim_at(self, target):
        """Turns the view onto the middle of target's body; whether the aim is on it."""
        v = self.st["player"]["view"]
        cx, cy, cz = v["position"]
        tx, ty, tz = target["position"]
        pitch = math.degrees(math.atan2(ty + 1.0 - cy, math.hypot(tx - cx, tz - cz)))
        ey, ep = self.turn_view(heading_to((cx, cz), (tx, tz)), pitch)
        return abs(ey) < 4 and abs(ep) < 4

    def fight(self, pick, limit=150):
        """Shoots every opponent `pick` takes, nearest first, walking along the roads to the next one."""
        self.form("R", "robot")
        t0 = self.g.t
        while self.g.t - t0 < limit:
            st = self.look()
            if st["player"]["health"] <= 0:
                return False
            p = self.pos()
            targets = [o for o in st["opponents"] if pick(o) or dist(flat(o["position"]), p) < 25]
            if not targets:
                self.stop()
                return True
            t = min(targets, key=lambda o: dist(flat(o["position"]), p))
            tp = flat(t["position"])
            if not self.in_sight(p, tp):
                self.walk_step(self.waypoint(tp))
                continue
            self.g.cmd("axis Vertical 0")
            self.g.wait(STEP, "F" if self.aim_at(t) else "Z")
        self.stop()
        return False


def arrive(bot, kind):
    """Rides into the marker of `kind`; the state once its mission has started (None if it did not)."""
    marker = next(m for m in bot.look()["markers"] if m["kind"] == kind)
    st = bot.ride(flat(marker["position"]), near=1.0, limit=90, until=lambda s: s["mission"])
    if not st["mission"]:
        return None
    bot.brake()
    bot.g.wait(1.5)  # the briefing types itself out
    bot.look()
    bot.shot("mission-briefing-" + kind)
    bot.g.cmd("click ok")
    return bot.look()


def play_enemies(bot):
    def ours(o):
        return o["mission"]

    while bot.st["mission"] and bot.st["mission"]["kind"] == "Enemies":
        goal = bot.st["mission"]["goal"]
        if goal and dist(flat(goal["position"]), bot.pos()) > 60:
            bot.ride(flat(goal["position"]), near=45, limit=60)
            bot.brake()
        if not bot.fight(ours):
            return
        if len(bot.progress) >= 2:
            bot.shot("mission-progress")
        bot.g.wait(1.0)
        bot.look()


def play_chase(bot, limit=240):
    bot.form("B", "bike")
    last = None
    t0 = bot.g.t
    while bot.g.t - t0 < limit:
        st = bot.look()
        m = st["mission"]
        if not m or m["kind"] != "Chase" or not m["goal"] or st["player"]["health"] <= 0:
            break
        car = flat(m["goal"]["position"])
        p = bot.pos()
        car_speed = 0.0 if last is None else dist(car, last) / STEP
        last = car
        d = dist(car, p)
        sight = bot.in_sight(p, car)
        # behind the car at about 18 m, at its speed; the roads' way to it while it is round a corner
        wp = car if sight else bot.waypoint(car)
        err = ang(heading_to(p, car) - st["player"]["heading"])
        top = min(30.0, max(4.0, car_speed + 0.6 * (d - 18))) if sight else 26.0
        if sight and d < 50:
            bot.shot("mission-chase")
        if bot.stuck():
            continue
        bot.ride_step(wp, top=top, fire=sight and abs(err) < 5 and d < 70)
    bot.stop()


def play_reach(bot):
    goal = bot.st["mission"]["goal"]
    if not goal:
        return
    bot.ride(flat(goal["position"]), near=1.0, limit=90, until=lambda s: not s["mission"])
    bot.brake()


def play_capture(bot):
    goal = bot.st["mission"]["goal"]
    if not goal:
        return
    bot.ride(flat(goal["position"]), near=goal["radius"] * 0.5, limit=90)
    bot.brake()
    bot.form("R", "robot")  # on foot the point is held standing
    bot.shot("mission-progress")
    while bot.st["mission"] and bot.st["mission"]["kind"] == "MissionCapture":
        bot.g.wait(1.0)
        bot.look()


PLAYS = {"Enemies": play_enemies, "Chase": play_chase, "MissionReach": play_reach,
         "MissionCapture": play_capture}


def play(args, kind):
    data = tempfile.mkdtemp(prefix="mission-bot-")
    game = Game(args.game, os.path.join(data, "save"), args.window, args.seed, args.straight)
    bot = Bot(game, args.shots, args.trace)
    result = {"kind": kind, "mission": None, "briefing": None, "progress": [], "completed": False,
              "debriefing": None, "seconds": None, "health": None, "maxHealth": None}
    try:
        for line in INTO_CITY if args.straight else INTO_LEVEL_0:
            game.cmd(line)
        bot.look()
        st = arrive(bot, kind)
        if st:
            started = game.t
            result["mission"] = st["mission"]["name"]
            result["briefing"] = st["mission"]["heading"]
            PLAYS[kind](bot)
            st = bot.look()
            # the mission ends at a goal check: the debriefing comes up within a few seconds
            for _ in range(int(4 / STEP)):
                if not st["mission"] and texts(st, "missionStatementText"):
                    break
                game.wait(STEP)
                st = bot.look()
            result["completed"] = st["mission"] is None and st["player"]["health"] > 0
            heading = texts(st, "missionStatementText")
            result["debriefing"] = heading[0] if heading else None
            result["seconds"] = round(game.t - started, 2)
            result["health"] = st["player"]["health"]
            result["maxHealth"] = st["player"]["maxHealth"]
            result["progress"] = bot.progress
            bot.shot("mission-debriefing-" + kind)
            game.wait(0.1)
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(here, "..", "..", "build", "iron-precinct"))
    parser.add_argument("--kind", default="all", choices=list(PLAYS) + ["all"])
    parser.add_argument("--window", help="play in a window of this size (WxH) instead of headless")
    parser.add_argument("--shots", help="folder for the screenshots (needs --window)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--straight", action="store_true",
                        help="start in the city (--scene GamePlay) instead of through the menus")
    parser.add_argument("--trace", action="store_true", help="print every look at the state")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    ok = True
    for kind in (list(PLAYS) if args.kind == "all" else [args.kind]):
        r = play(args, kind)
        print(json.dumps(r), flush=True)
        ok = ok and r["completed"]
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
