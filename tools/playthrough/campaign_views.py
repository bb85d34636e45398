#!/usr/bin/env python3
"""Views of the first level from a fresh data folder (the keys alone into it): the HUD over the pale
sidewalk, the flying bike with its back to the west barrier, the motorbike along the edge wall, the map.

    campaign_views.py GAME DATA_DIR SHOTS_DIR WIDTH HEIGHT    (WIDTH 0: headless)
"""
import json, math, subprocess, sys
exe, data, shots, width, height = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
headless = width == 0
width = width or 1280
pre = [] if headless else ["xvfb-run", "-a", "-s", f"-screen 0 {width}x{height}x24"]
p = subprocess.Popen(pre + [exe, "--data-dir", data, "--window", f"{width}x{height}", "--script", "-"] + (["--headless"] if headless else []),
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(data + ".err", "w"), text=True, bufsize=1)
def cmd(line): p.stdin.write(line + "\n"); p.stdin.flush()
def read(kind):
    while True:
        l = p.stdout.readline()
        if not l: raise SystemExit("game ended")
        if l.startswith("{") and kind in l: return json.loads(l)
def state(): cmd("state"); return read('"scene"')
def shot(name):
    if headless: return
    cmd(f"screenshot {shots}/{name}-{width}.png"); read('"screenshot"')
def wrap(a): return (a + 180) % 360 - 180
def face(heading, axis="Horizontal", rate=None):
    for _ in range(40):
        pl = state()["player"]
        d = wrap(heading - pl["heading"])
        if abs(d) < 4: break
        cmd(f"axis {axis} {1 if d > 0 else -1}"); cmd("frames 3")
    cmd(f"axis {axis} clear")
for line in ["wait 20", "key Return", "key Return", "wait 6.2", "wait 6", "key Return", "key Return", "key Return",
             "key Return", "key Return", "key Return", "frames 1", "key Return", "key Return", "frames 1", "wait 6.5", "key Return"]:
    cmd(line)
# on foot: turn to the sidewalk and look down at it
cmd("axis LookX 1"); cmd("frames 34"); cmd("axis LookX 0"); cmd("hold W 1.2")
cmd("axis LookY -1"); cmd("frames 16"); cmd("axis LookY 0"); cmd("wait 0.5")
shot("play-hud-pale-street")
cmd("axis LookY 1"); cmd("frames 16"); cmd("axis LookY 0")
# the flying bike: up, then west until the barrier stops it
cmd("key V"); cmd("wait 1"); cmd("hold Space 2")
cmd("axis Vertical 1"); cmd("wait 0.5")
face(-90)
last = None
for _ in range(80):
    cmd("wait 0.5")
    pl = state()["player"]
    x = pl["position"][0]
    if last is not None and abs(x - last) < 0.3: break
    last = x
    face(-90)
cmd("axis Vertical clear"); cmd("wait 0.5")
print("at the barrier", state()["player"], flush=True)
face(90)  # its back to the barrier
cmd("wait 1.5")
print("turned", state()["player"], flush=True)
shot("play-flyingbike-barrier")
# down as the motorbike, along the wall northwards
cmd("key B"); cmd("wait 3")
cmd("axis Vertical 0.5"); face(0); cmd("axis Vertical 0.6"); cmd("wait 2.5")
print("bike", state()["player"], flush=True)
shot("play-bike-wall")
cmd("axis Vertical clear"); cmd("wait 1")
shot("play-minimap")
cmd("quit"); p.wait(timeout=60)
