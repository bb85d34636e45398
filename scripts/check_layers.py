#!/usr/bin/env python3
"""Checks that every source file includes only what its layer may use.

    scripts/check_layers.py [ROOT]     check the tree at ROOT (default: the repository)
    scripts/check_layers.py --self-test plant bad includes in a scratch tree and make sure each is caught

Layers, from the top: app -> content -> game -> kits -> engine -> libraries. A layer includes its own
headers and those of the layers below it, never those above. The game and its content see the engine's
types only: no SDL, OpenGL, Bullet, Recast, expat or curl header. FFmpeg's headers (video decoding) belong to
the engine alone: no layer above it includes them. Tests and benchmarks may reach into
any layer they exercise, so they are not checked.
Inside the engine a few folders keep one direction: the core uses no other engine folder, the UI not
the tweens (UI tweens live with the tweens), text not rendering, physics not rendering.
Exit status 1 and one line per offending include when something breaks a rule.
"""
import os
import re
import sys
import tempfile

LAYERS = ["engine", "kits", "game", "content", "app"]  # bottom to top
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# library headers the game may not see: SDL, OpenGL, Bullet, Recast/Detour, expat, curl
BACKEND_HEADER = re.compile(
    r"^(SDL2?/|SDL[_.]|GL/|GLES\d?/|epoxy/|bt[A-Z]|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|"
    r"Recast|Detour|DetourCrowd|recastnavigation/|plist/|expat|curl/)")
# folders inside the engine that must not include another one
ENGINE_FORBIDDEN = {
    "core": None,  # None: no engine folder but its own
    "ui": {"tween"},
    "text": {"render"},
    "physics": {"render"},
}
# library headers only the engine may include: FFmpeg's
ENGINE_ONLY_HEADER = re.compile(r"^(libavformat|libavcodec|libavutil|libswscale|libswresample)/")
SCANNED = LAYERS


def layer_of(rel):
    """The layer whose rule a file follows, or None when no rule applies."""
    top = rel.split("/")[0]
    return top if top in LAYERS else None


def problems_of(rel, text):
    layer = layer_of(rel)
    if layer is None:
        return []
    rank = LAYERS.index(layer)
    parts = rel.split("/")
    engine_folder = parts[1] if layer == "engine" and len(parts) > 2 else None
    out = []
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        target = m.group(2)
        top = target.split("/")[0]
        where = f"{rel}:{number}: includes {target}"
        if top in LAYERS and LAYERS.index(top) > rank:
            out.append(f"{where}: {layer}/ may not use {top}/ (it is above it)")
        elif layer != "engine" and ENGINE_ONLY_HEADER.match(target):
            out.append(f"{where}: only the engine uses FFmpeg's libraries")
        elif layer in ("game", "content") and BACKEND_HEADER.match(target):
            out.append(f"{where}: {layer}/ sees the engine's types only, not a backend library")
        elif top == "engine" and engine_folder in ENGINE_FORBIDDEN:
            folder = target.split("/")[1] if "/" in target else ""
            banned = ENGINE_FORBIDDEN[engine_folder]
            if folder != engine_folder and (banned is None or folder in banned):
                out.append(f"{where}: engine/{engine_folder} may not use engine/{folder}")
    return out


def check(root):
    found = []
    for top in SCANNED:
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    found += problems_of(rel, f.read())
    return found


def self_test():
    planted = {
        "engine/core/Bad.h": '#include "engine/render/Mesh.h"\n',
        "engine/ui/Bad.cpp": '#include "engine/tween/Tween.h"\n',
        "engine/physics/Bad.cpp": '#include "kits/vehicles/Car.h"\n',
        "kits/x/Bad.cpp": '#include "game/core/Thing.h"\n',
        "game/x/Bad.cpp": "#include <btBulletDynamicsCommon.h>\n#  include <SDL.h>\n",
        "content/x/Bad.cpp": '#include "app/GameApp.h"\n#include <DetourCrowd.h>\n',
        "kits/y/Bad.cpp": "#include <libavcodec/avcodec.h>\n",
        "app/Bad.cpp": "extern \"C\" {\n#include <libswscale/swscale.h>\n}\n",
    }
    allowed = {
        "engine/render/Ok.cpp": '#include "engine/text/TextLayout.h"\n#include <epoxy/gl.h>\n',
        "engine/video/Ok.cpp": "#include <libavformat/avformat.h>\n",
        "engine/tween/Ok.cpp": '#include "engine/ui/Image.h"\n',
        "engine/core/Ok.cpp": '#include "engine/core/World.h"\n#include <glm/glm.hpp>\n',
        "kits/x/Ok.cpp": '#include "engine/core/World.h"\n#include <expat.h>\n',
        "game/x/Ok.cpp": '#include "kits/x/Ok.h"\n// #include <SDL.h> in a comment is not an include\n',
        "app/Ok.cpp": '#include "content/x/Ok.h"\n#include <SDL.h>\n',
        "tests/engine/x/OkTest.cpp": '#include "game/data/GameState.h"\n',
    }
    with tempfile.TemporaryDirectory(prefix="ip-layers-") as root:
        for rel, text in {**planted, **allowed}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        found = check(root)
    expected = sum(t.count("#") - t.count("// #") for t in planted.values())
    caught = {p.split(":")[0] for p in found}
    ok = len(found) == expected and caught == set(planted)
    for p in found:
        print("  caught:", p)
    if not ok:
        print(f"check_layers self-test: expected {expected} problems in {sorted(planted)}, got {len(found)}")
        return 1
    print(f"check_layers self-test: all {expected} planted includes caught, none of the allowed ones")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = check(root)
    for p in found:
        print(p)
    if found:
        print(f"check_layers: {len(found)} include(s) against the layer rules", file=sys.stderr)
        return 1
    print("check_layers: every include follows the layer rules")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
