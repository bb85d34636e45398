#!/usr/bin/env python3
"""Plays the garage front end from a fresh start: splash, garage menu (a car and a robot chosen), then the
first-play tutorial done with the real controls (walk, look, transform, drive to the marker by the arrow,
drift, back to the robot, fire), then a first drive through the streets; prints how long the tutorial and the drive took.

    garage_tutorial.py GAME DATA_DIR SHOTS_DIR WIDTH HEIGHT    (WIDTH 0: headless)
"""
import json, math, subprocess, sys, time
exe, data, shots, width, height = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
headless = width == 0
width = width or 1280
pre = [] if headless else ["xvfb-run", "-a", "-s", f"-screen 0 {width}x{height}x24"]
p = subprocess.Popen(pre + [exe, "--frontend", "garage", "--data-dir", data, "--window", f"{width}x{height}", "--script", "-"]
                     + (["--headless"] if headless else []),
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(data + ".err", "w"), text=True, bufsize=1)
gt = 0.0
def cmd(line):
    global gt
    p.stdin.write(line + "\n"); p.stdin.flush()
    w = line.split()
    if w[0] in ("wait", "sleep"): gt += float(w[1])
    if w[0] == "hold": gt += float(w[2])
def read(kind):
    while True:
        l = p.stdout.readline()
        if not l: raise SystemExit("game ended")
        if l.startswith("{") and kind in l: return json.loads(l)
def state():
    cmd("state"); return read('"scene"')
def shot(name):
    if headless: return
    cmd(f"screenshot {shots}/{name}-{width}.png"); read('"screenshot"')
def wrap(a): return (a + 180) % 360 - 180
def instr(s):
    for q in s["panels"]:
        for t in q["texts"]:
            if t["path"].endswith("disText/disTextValue"): return t.get("text", "")
    return ""
for line in ["key Return", "key Return", "wait 14", 'click "buttonPressed garage"', "wait 3.5",
             'click "buttonPressed select"', 'click "buttonPressed next"', 'click "buttonPressed select"',
             "click navigateBack", 'click "buttonPressed play"', "wait 4"]:
    cmd(line)
t0 = gt
steps = []
shot("play-garage-tutorial")
last = None
taken = set()
stepStart = gt
while gt - t0 < 240:
    s = state()
    text = instr(s)
    pl = s["player"]
    head = text.split("\n")[0] if text else "(done)"
    if head != last:
        steps.append((round(gt - t0, 1), head)); last = head; stepStart = gt
        print(f"{gt - t0:6.1f}s {head} | {pl['form']} hp {pl['health']}", flush=True)
    if not text:
        break
    if text.startswith("Walk"):
        cmd("hold W 2")
    elif text.startswith("Look"):
        cmd("axis LookX 0.7"); cmd("wait 1"); cmd("axis LookX 0"); cmd("wait 0.5")
    elif text.startswith("Change back"):
        cmd("axis Vertical clear"); cmd("axis Horizontal clear")
        if pl["form"] == "car":
            cmd("key T"); cmd("wait 3")
        else:
            cmd("hold F 1"); cmd("wait 0.5")
    elif text.startswith("Change into the car"):
        cmd("key T"); cmd("wait 1")
    elif text.startswith("Follow the arrow") or text.startswith("Drive"):
        obj = s.get("objective")
        if not obj or pl["form"] != "car":
            cmd("wait 0.3"); continue
        tx, tz = obj["position"][0], obj["position"][2]
        pos = pl["position"]
        want = math.degrees(math.atan2(tx - pos[0], tz - pos[2]))
        diff = wrap(want - pl["heading"])
        if abs(diff) > 100 and pl["speed"] < 3:
            cmd("axis Vertical -1"); cmd(f"axis Horizontal {-1 if diff > 0 else 1}")
        else:
            cmd("axis Vertical 1"); cmd(f"axis Horizontal {max(-1, min(1, diff / 25)):.2f}")
        cmd("wait 0.3")
        if "arrow" not in taken and gt - stepStart > 4: shot("play-garage-arrow"); taken.add("arrow")
    elif text.startswith("Drift"):
        cmd("axis Vertical 1"); cmd("wait 1.5"); cmd("axis Horizontal 1"); cmd("hold Space 1.5")
        cmd("axis Horizontal clear"); cmd("wait 1")
    elif "fire" in text.lower() or "shoot" in text.lower():
        cmd("axis Vertical clear"); cmd("axis Horizontal clear"); cmd("hold F 1"); cmd("wait 0.5")
    else:
        cmd("axis Vertical clear"); cmd("axis Horizontal clear"); cmd("wait 0.5")
tutorial = gt - t0
cmd("axis Vertical clear"); cmd("axis Horizontal clear")
shot("play-garage-tutorial-done")
cmd("pref Tu"); print(read('"pref"'), flush=True)
# the first drive: into the car, round the streets (every 58 m a crossing), turning at crossings
d0 = gt
cmd("key T"); cmd("wait 3")
turns = [1, 1, -1, 1]
for i, turn in enumerate(turns):
    cmd("axis Vertical 1"); cmd("axis Horizontal clear"); cmd("wait 4")
    if i == 1: shot("play-garage-drive")
    cmd(f"axis Horizontal {turn * 0.8}"); cmd("wait 1.2")
s = state()
cmd("axis Vertical clear"); cmd("axis Horizontal clear"); cmd("wait 1")
print("drive end", s["player"], flush=True)
cmd("key Escape"); cmd("wait 0.3"); shot("play-garage-pause")
s = state()
cmd("quit")
p.wait(timeout=60)
print("RESULT tutorial", round(tutorial, 1), "s game time; drive", round(gt - d0, 1), "s; steps", steps)
