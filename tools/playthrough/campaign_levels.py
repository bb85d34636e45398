#!/usr/bin/env python3
"""Plays the campaign from a fresh data folder with the real controls: the consent panel and the menus with
the keys, then each level's opponents hunted by turning the view (LookX, LookY), walking the streets (W)
and firing (F), reading the state report between steps; prints how long each level took.

    campaign_levels.py GAME DATA_DIR SHOTS_DIR WIDTH HEIGHT [LEVELS] [--debug]    (WIDTH 0: headless)
"""
import json, math, subprocess, sys, time

exe, data, shots, width, height = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
levels = int(sys.argv[6]) if len(sys.argv) > 6 else 1
debug = "--debug" in sys.argv
env = None
headless = width == 0
width = width or 1280
pre = [] if headless else ["xvfb-run", "-a", "-s", f"-screen 0 {width}x{height}x24"]
p = subprocess.Popen(pre + [exe] + (["--headless"] if headless else []) + [ "--data-dir", data,
                      "--window", f"{width}x{height}", "--script", "-"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(data + ".err", "w"), text=True, bufsize=1)
gt = 0.0  # game seconds the script has waited
def cmd(line):
    global gt
    p.stdin.write(line + "\n"); p.stdin.flush()
    w = line.split()
    if w[0] in ("wait", "sleep"): gt += float(w[1])
    if w[0] == "hold": gt += float(w[2])
def state():
    cmd("state")
    while True:
        l = p.stdout.readline()
        if not l: raise SystemExit("game ended")
        if l.startswith("{") and '"scene"' in l: return json.loads(l)
def shot(name):
    if headless: return
    cmd(f"screenshot {shots}/{name}")
    while True:
        l = p.stdout.readline()
        if not l or '"screenshot"' in l: return
def wrap(a): return (a + 180) % 360 - 180
def texts(s): return [t["path"] for q in s["panels"] for t in q["texts"]]

t0 = time.time()
for line in ["wait 20", "key Return", "key Return", "wait 6.2", "wait 6", "key Return", "key Return",
             "key Return", "key Return", "key Return", "key Return", "frames 1", "key Return", "key Return",
             "frames 1", "wait 6.5", "key Return"]:
    cmd(line)
log = []
def hunt(level):
    start = gt
    shotsTaken = set()
    blocked, misses, lastFoe = 0, 0, None
    while gt - start < 400:
        s = state()
        if s["scene"] != "GamePlay": break
        ts = texts(s)
        if any("completion" in x.lower() or "ACCOMPLISHED" in x for x in ts) and not s["opponents"]:
            pass
        pl = s["player"]
        live = [o for o in s["opponents"] if o["health"] > 0]
        if not live:
            return gt - start, s
        pos = pl["position"]
        o = min(live, key=lambda o: math.dist(o["position"], pos))
        tx, tz = o["position"][0], o["position"][2]
        dist = math.hypot(tx - pos[0], tz - pos[2])
        # along the streets: the city's roads run every 58 m both ways
        G = 58.0
        near = lambda v: round(v / G) * G
        onX = abs(pos[0] - near(pos[0])) < 5   # on a north-south road
        onZ = abs(pos[2] - near(pos[2])) < 5   # on an east-west road
        wx, wz = tx, tz
        if dist > 12 and (dist > 22 or blocked > 0):
            if onZ and abs(pos[0] - near(tx)) > 4:
                wx, wz = near(tx), near(pos[2])
            elif onX and abs(pos[2] - near(tz)) > 4 and abs(pos[0] - near(tx)) > 4:
                wx, wz = near(pos[0]), near(tz)
        dx, dz = wx - pos[0], wz - pos[2]
        want = math.degrees(math.atan2(dx, dz))
        diff = wrap(want - pl["view"]["heading"])
        if debug: print(f"t={gt-start:6.1f} d={dist:5.1f} diff={diff:6.1f} hp={pl['health']} foes={[o['health'] for o in live]} view={pl['view']['heading']:.0f} body={pl['heading']:.0f} pos={[round(v,1) for v in pos]} foe={[round(v,1) for v in o['position']]}", flush=True)
        if abs(diff) > 2:
            k = max(1, min(20, math.ceil(abs(diff) / 2.67)))
            cmd(f"axis LookX {max(-1, min(1, diff / (2.67 * k))):.3f}")
            cmd(f"frames {k}")
            cmd("axis LookX 0")
            diff = 0 if k < 20 else diff - math.copysign(20 * 2.67, diff)
        if "arrow" not in shotsTaken and dist > 30 and abs(diff) < 20:
            shot(f"play-arrow-{width}.png"); shotsTaken.add("arrow")
        if "edge" not in shotsTaken and abs(diff) > 120:
            shot(f"play-edgepointer-{width}.png"); shotsTaken.add("edge")
        if blocked > 0:
            blocked -= 1
        if dist < 22 and blocked == 0:
            # aim over the right shoulder: the crosshair's line runs 1.2 m right of the body
            theta = math.degrees(math.atan2(tx - pos[0], tz - pos[2]))
            psi = theta - math.degrees(math.asin(min(1.0, 1.2 / max(dist, 1.3))))
            s2 = state()
            v = s2["player"]["view"]
            dyaw = wrap(psi - v["heading"])
            wantPitch = -math.degrees(math.atan2(0.9, dist + 2.4))
            dp = wantPitch - v["pitch"]
            for axis, dd in (("LookX", dyaw), ("LookY", dp)):
                if abs(dd) > 0.5:
                    k = max(1, min(30, math.ceil(abs(dd) / 2.67)))
                    cmd(f"axis {axis} {max(-1, min(1, dd / (2.67 * k))):.3f}")
                    cmd(f"frames {k}")
                    cmd(f"axis {axis} 0")
            cmd("hold F 0.4")
            key = (o["name"], o["health"])
            misses = misses + 1 if key == lastFoe else 0
            lastFoe = key
            if misses >= 4:
                blocked, misses = 8, 0  # the line of fire is blocked: walk round by the streets a while
            if "fight" not in shotsTaken:
                shot(f"play-fight-{width}.png"); shotsTaken.add("fight")
        elif abs(diff) < 40:
            cmd("hold W 0.35")
        else:
            cmd("wait 0.15")
        if pl["health"] <= 0:
            # revive panel or failure: answer with Return
            cmd("key Return"); cmd("wait 1")
    return None, state()

result = []
# from the completion panel to the next level: the menu, robot, bike, the level opened by the win
NEXT = ['wait 6', 'click Next', 'wait 7', 'click Play', 'wait 6', 'click OnSelect', 'wait 6', 'click OnSelect',
        'frames 1', 'wait 6', 'click "levelSelection_OnLevelSelect {n}"', 'frames 1', 'wait 6.5', 'key Return', 'wait 0.5']
for level in range(levels):
    took, s = hunt(level)
    result.append((level, took, s["player"]["health"], time.time() - t0))
    cmd("axis LookX 0")
    cmd("wait 5"); shot(f"play-level{level}-won-{width}.png")
    s = state()
    print("LEVEL", level, "took", took, "health", s["player"]["health"], "texts", [x for x in texts(s) if "GamePlayHud" in x and "Controls" not in x], flush=True)
    if level + 1 < levels:
        # the completion: "ok" then next
        for line in ["key Return", "wait 7"]:
            cmd(line)
        s = state(); print("completion:", s["scene"], [x for x in texts(s) if "GamePlayHud" in x and "Controls" not in x], flush=True)
        for line in NEXT:
            cmd(line.format(n=level + 1))
        s = state(); print("after completion:", s["scene"], s.get("campaign"), [x for x in texts(s)][:12], flush=True)
cmd("quit")
p.wait(timeout=60)
print("RESULT", result)
