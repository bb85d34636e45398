#!/usr/bin/env python3
"""Plays one campaign level of Iron Precinct by input, the way a player would: the game runs in its window
driven through standard input (`--script -`), this bot reads the state report after every short step and
answers with the axes and keys a player would press (it never sends damage). It flies the flying bike,
keeps a height level with its target and out of the guns' reach where it can, turns onto the target and
fires the rockets.

    tools/play_level.py --game build/iron-precinct --data DIR --level 4 [--size 1280x720] [--shots DIR]

DIR must hold a save with the level unlocked. Prints a line per step and, at the end, how long the level
took (game seconds from the briefing's OK) and the health the player finished with.
"""
import argparse
import json
import math
import subprocess
import sys


class Game:
    def __init__(self, cmd):
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.time = 0.0

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def wait(self, s):
        self.send(f"wait {s}")
        self.time += s

    def hold(self, key, s):
        self.send(f"hold {key} {s:.2f}")
        self.time += max(s, 1 / 60)

    def state(self):
        self.send("state")
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise SystemExit("the game ended")
            line = line.strip()
            if line.startswith("{"):
                return json.loads(line)


def wrap(a):
    return (a + 180.0) % 360.0 - 180.0


def heading_to(src, dst):
    return math.degrees(math.atan2(dst[0] - src[0], dst[2] - src[2]))


def flat(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def texts(state):
    return [t["text"] for p in state["panels"] for t in p["texts"]]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--level", type=int, required=True)
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--shots", default="")
    ap.add_argument("--headless", action="store_true", help="no window (to try the bot out quickly)")
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--snap", action="append", default=[],
                    help="KIND:METRES:FILE[:SECONDS]: a screenshot once level with a target of that kind that near "
                         "(SECONDS later)")
    ap.add_argument("--prefer", default="", help="a kind of opponent to go for first")
    ap.add_argument("--close", type=float, default=0.0, help="hold this near the targets instead (for pictures)")
    ap.add_argument("--limit", type=float, default=900.0, help="game seconds before giving up")
    a = ap.parse_args()
    g = Game([a.game, "--window", a.size, "--data-dir", a.data, "--script", "-"] +
             (["--headless"] if a.headless else []))
    for line in ["wait 20", "wait 6.1", "wait 5.1", "click Play", "click OnSelect", "click OnSelect", "frames 1",
                 f'click "levelSelection_OnLevelSelect {a.level}"', "frames 1", "wait 6.2", "click ok", "frames 2"]:
        g.send(line)
    start = g.time
    s = g.state()
    print("start", s["player"]["position"], s["player"]["heading"], flush=True)
    # robot -> bike -> flying bike
    g.send("key B")
    g.wait(1.5)
    g.send("key V")
    g.wait(2.0)
    shots = 0
    accomplished = False
    health = None
    last_target = None
    seen = {}
    progress = {}
    snapped = {}
    cruise = 72.0  # over the highest roof
    # up over the roofs first, out of the rifles' reach
    for _ in range(8):
        g.hold("Space", 0.8)
    pictures = bool(a.snap)
    while g.time - start < a.limit and not (pictures and not a.snap):
        s = g.state()
        pl = s["player"]
        if pl is None:
            g.wait(0.5)
            continue
        health = pl["health"]
        if any("MISSION ACCOMPLISHED" in t for t in texts(s)):
            accomplished = True
            break
        if s["timeScale"] == 0 or any(p["path"].endswith("rewardedVideoPanel") for p in s["panels"]):
            print("the player went down", flush=True)
            break
        if pl["form"] != "flying bike":
            g.send("key B" if pl["form"] == "robot" else "key V")
            g.wait(1.0)
            continue
        pos = pl["position"]
        foes = [o for o in s["opponents"] if not o["mission"] and not o["name"].startswith("Battleship") or
                o["kind"] == "gunboat"]
        foes = [o for o in foes if not (o["kind"] == "gun" and o["name"].startswith("Battleship"))]
        if not foes:
            g.send("axis Horizontal 0")
            g.send("axis Vertical 0")
            g.wait(1.0)
            continue
        # the nearest foe; guns count nearer, they hunt the flying bike
        def cost(o):
            near = 0.5 if o["kind"] == "gun" else 1.0
            return math.dist(pos, o["position"]) * near * (0.01 if o["kind"] == a.prefer else 1.0)
        # the target stays the target until it is down
        t = next((o for o in foes if o["name"] == last_target), None) or min(foes, key=cost)
        tp = list(t["position"])
        # a moving target (a gunboat) is aimed at where it will be when the rocket gets there
        prev = seen.get(t["name"])
        seen[t["name"]] = (g.time, tp)
        if prev and g.time > prev[0]:
            dt = g.time - prev[0]
            vel = [(tp[k] - prev[1][k]) / dt for k in range(3)]
            flight = math.dist(pos, tp) / 70.0
            tp = [tp[k] + vel[k] * flight for k in range(3)]
        aim_y = tp[1] + {"soldier": 1.2, "mech": 2.4, "gunboat": 1.4, "gun": 0.3}.get(t["kind"], 1.0)
        d = flat(pos, tp)
        # where to hold: outside the target's reach, inside the rockets'
        keep = a.close or {"soldier": 33.0, "mech": 50.0, "gun": 126.0, "gunboat": 135.0}.get(t["kind"], 30.0)
        # a target that takes no harm from a run of volleys is behind something: move round it
        mark = progress.setdefault(t["name"], {"health": t["health"], "volleys": 0, "bearing": None})
        if t["health"] < mark["health"]:
            mark.update(health=t["health"], volleys=0)
        goal = None
        if mark["volleys"] >= 8:
            if mark["bearing"] is None:
                mark["bearing"] = heading_to(tp, pos)
            mark["bearing"] += 40.0
            mark["volleys"] = 0
        if mark["bearing"] is not None:
            b = math.radians(mark["bearing"])
            gp = [tp[0] + keep * math.sin(b), 0.0, tp[2] + keep * math.cos(b)]
            if flat(pos, gp) > 8.0:
                goal = gp
        want = heading_to(pos, goal if goal else tp)
        err = wrap(want - pl["heading"])
        steer = max(-1.0, min(1.0, err / 20.0))
        # anyone on the ground within their reach: back off, whoever is the target
        reach = {"soldier": 24.0, "mech": 38.0}
        pressed = any(math.dist(pos, o["position"]) < reach[o["kind"]] for o in foes if o["kind"] in reach)
        if goal:
            # round it over the roofs, then down onto the new line
            throttle = (1.0 if abs(err) < 20 else 0.15) if pos[1] > cruise - 8 or flat(pos, goal) < 20 else 0.0
        elif d > keep + 10:
            throttle = 1.0 if abs(err) < 20 else 0.15
        elif d < keep - 5 or pressed:
            throttle = -1.0
        else:
            throttle = 0.0
        g.send(f"axis Horizontal {steer:.3f}")
        g.send(f"axis Vertical {throttle:.3f}")
        # over the roofs while far from the fight, then level with the target (the muzzle sits 0.6 m over
        # the body's origin)
        height = aim_y - 0.6
        if (d > keep + 50 and t["kind"] in ("soldier", "mech")) or (goal and flat(pos, goal) > 20.0):
            height = max(height, cruise)
        dy = height - pos[1]
        if dy > 0.25:
            g.hold("Space", min(0.3, dy / 11.0))
        elif dy < -0.25:
            g.hold("LeftControl", min(0.3, -dy / 11.0))
        aimed = not goal and abs(err) < 1.5 and abs(dy) < 0.6 and d < keep + 25
        if a.verbose and mark["volleys"] >= 6:
            print(f"   no harm to {t['name']} after {mark['volleys']} volleys; bearing {mark['bearing']}", flush=True)
        if aimed:
            g.hold("F", 0.34)
            shots += 1
            mark["volleys"] += 1
        else:
            g.wait(0.1)
        if a.verbose and int(g.time * 2) != int((g.time - 0.2) * 2):
            print(f"{g.time - start:7.1f}s {t['name']} d={d:.0f} dy={dy:.1f} err={err:.0f} y={pos[1]:.1f} "
                  f"hp={health:.0f} foes={len(foes)} its={t['health']}", flush=True)
        for snap in list(a.snap):
            kind, metres, path, *after = snap.split(":")
            if t["kind"] == kind and d < float(metres) and abs(err) < 6 and abs(dy) < 2.0:
                first = snapped.setdefault(snap, g.time)
                if g.time >= first + (float(after[0]) if after else 0.0):
                    g.send(f"screenshot {path}")
                    a.snap.remove(snap)
        if t["name"] != last_target:
            print(f"{g.time - start:7.1f}s target {t['name']} {t['kind']} d={d:.0f} health={health}", flush=True)
            last_target = t["name"]
    took = g.time - start
    if a.shots:
        g.send(f"screenshot {a.shots}")
    g.send("quit")
    g.p.wait(timeout=60)
    print(json.dumps({"level": a.level, "accomplished": accomplished, "seconds": round(took, 1),
                      "health": health, "volleys": shots}), flush=True)
    return 0 if accomplished else 1


if __name__ == "__main__":
    sys.exit(main())
