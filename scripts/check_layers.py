#!/usr/bin/env python3
"""Checks that every source file includes and names only what its layer may use.

    scripts/check_layers.py [ROOT]     check the tree at ROOT (default: the repository)
    scripts/check_layers.py --self-test plant bad includes and names in a scratch tree and make sure each is caught

Layers, from the top: app -> content -> game -> kits -> engine -> libraries. A layer includes its own
headers and those of the layers below it, never those above. The engine owns its backends (SDL, OpenGL,
Bullet, Recast/Detour, FFmpeg, curl): no kit, game or content file includes their headers, and no code
above the engine names their types and functions (`bt...`, `SDL_...`, `gl...`; comments, strings and the
members of our own classes do not count). A data kit keeps a library of its own: the plist kit expat,
the archive kit libzip (which nothing else includes). The game and its content see no expat either.
Tests and benchmarks may reach into any layer they exercise, so they are not checked.
Inside the engine a few folders keep one direction: the core uses no other engine folder, the UI not
the tweens (UI tweens live with the tweens), text not rendering, and the simulation (animation, physics,
navigation) draws nothing, so it never includes rendering.
Inside the game the foundation (core, data, services) never reaches up into play or the interface
(frontend, ui_framework, gameplay, ai, missions).
Exit status 1 and one line per offending include or name when something breaks a rule.
"""
import os
import re
import sys
import tempfile

LAYERS = ["engine", "kits", "game", "content", "app"]  # bottom to top
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# the engine's backend libraries: SDL, OpenGL (and its loader), Bullet, Recast/Detour, curl
ENGINE_BACKEND_HEADER = re.compile(
    r"^(SDL2?/|SDL[_.]|GL/|GLES\d?/|epoxy/|bt[A-Z]|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|"
    r"Recast|Detour|DetourCrowd|recastnavigation/|curl/)")
# what the game and its content may not see besides: the plist kit's expat
KIT_LIBRARY_HEADER = re.compile(r"^(plist/|expat)")
# libzip is the archive kit's own: nothing else includes it, the app and the other kits neither
ZIP_HEADER = re.compile(r"^zip(conf)?\.h$")
ZIP_KIT = "kits/zip/"
# folders inside the engine that must not include another one
ENGINE_FORBIDDEN = {
    "core": None,  # None: no engine folder but its own
    "ui": {"tween"},
    "text": {"render"},
    "animation": {"render"},
    "physics": {"render"},
    "navigation": {"render"},
}
# folders inside the game that must not include another one
GAME_FOUNDATION = ("core", "data", "services")
GAME_ABOVE_FOUNDATION = {"frontend", "ui_framework", "gameplay", "ai", "missions"}
# library headers only the engine may include: FFmpeg's
ENGINE_ONLY_HEADER = re.compile(r"^(libavformat|libavcodec|libavutil|libswscale|libswresample)/")
# names of the engine's backends: Bullet's types, SDL's functions and types, OpenGL's functions and
# constants. A name reached as a member (`window->glDescription()`) is one of our own.
BACKEND_NAME = re.compile(r"(?<![\w.])(?<!->)\b(bt[A-Z_]\w*|SDL_\w+|gl[A-Z]\w*|GL_\w+)")
SCANNED = LAYERS


def layer_of(rel):
    """The layer whose rule a file follows, or None when no rule applies."""
    top = rel.split("/")[0]
    return top if top in LAYERS else None


def code_only(text):
    """The text with comments, string and character literals blanked (line breaks kept) and the
    preprocessor's include lines dropped, so that only code is left to look for names in."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' or (c == "'" and (i == 0 or not text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    lines = "".join(out).split("\n")
    return "\n".join("" if INCLUDE.match(line) else line for line in lines)


def include_problem(rel, layer, target):
    """Why `rel` (in `layer`) may not include `target`, or None."""
    rank = LAYERS.index(layer)
    parts = rel.split("/")
    folder_of_file = parts[1] if len(parts) > 2 else None
    top = target.split("/")[0]
    folder = target.split("/")[1] if "/" in target else ""
    if ZIP_HEADER.match(target) and not rel.startswith(ZIP_KIT):
        return f"only {ZIP_KIT} uses libzip"
    if top in LAYERS and LAYERS.index(top) > rank:
        return f"{layer}/ may not use {top}/ (it is above it)"
    if layer != "engine" and ENGINE_ONLY_HEADER.match(target):
        return "only the engine uses FFmpeg's libraries"
    if layer in ("kits", "game", "content") and ENGINE_BACKEND_HEADER.match(target):
        return f"{layer}/ sees the engine's types only, not the engine's backend libraries"
    if layer in ("game", "content") and KIT_LIBRARY_HEADER.match(target):
        return f"{layer}/ sees the kits' types only, not a kit's own library"
    if layer == "engine" and top == "engine" and folder_of_file in ENGINE_FORBIDDEN:
        banned = ENGINE_FORBIDDEN[folder_of_file]
        if folder != folder_of_file and (banned is None or folder in banned):
            return f"engine/{folder_of_file} may not use engine/{folder}"
    if layer == "game" and top == "game" and folder_of_file in GAME_FOUNDATION and folder in GAME_ABOVE_FOUNDATION:
        return f"game/{folder_of_file} may not use game/{folder} (it is above it)"
    return None


def problems_of(rel, text):
    layer = layer_of(rel)
    if layer is None:
        return []
    out = []
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            why = include_problem(rel, layer, m.group(2))
            if why:
                out.append(f"{rel}:{number}: includes {m.group(2)}: {why}")
    if layer != "engine":
        for number, line in enumerate(code_only(text).splitlines(), 1):
            for m in BACKEND_NAME.finditer(line):
                out.append(f"{rel}:{number}: names {m.group(1)}: only the engine uses its backends' names")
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
    # each planted file breaks the rules exactly as often as its value's second item says
    planted = {
        "engine/core/Bad.h": ('#include "engine/render/Mesh.h"\n', 1),
        "engine/ui/Bad.cpp": ('#include "engine/tween/Tween.h"\n', 1),
        "engine/physics/Bad.cpp": ('#include "kits/vehicles/Car.h"\n', 1),
        "engine/physics/Draws.cpp": ('#include "engine/render/MeshRenderer.h"\n', 1),
        "engine/animation/Draws.cpp": ('#include "engine/render/MeshRenderer.h"\n', 1),
        "engine/navigation/Draws.h": ('#  include "engine/render/Camera.h"\n', 1),
        "kits/x/Bad.cpp": ('#include "game/core/Thing.h"\n', 1),
        "kits/x/Sdl.cpp": ("#include <SDL.h>\n#include <SDL2/SDL_events.h>\n", 2),
        "kits/x/Gl.cpp": ("#include <epoxy/gl.h>\n#include <GL/gl.h>\n", 2),
        "kits/vehicles/Bullet.cpp": (
            "#include <btBulletDynamicsCommon.h>\n#include <BulletDynamics/Vehicle/btRaycastVehicle.h>\n", 2),
        "kits/x/Nav.cpp": ("#include <DetourCrowd.h>\n#include <Recast.h>\n", 2),
        "kits/x/Web.cpp": ("#include <curl/curl.h>\n", 1),
        "kits/y/Bad.cpp": ("#include <libavcodec/avcodec.h>\n", 1),
        "game/x/Bad.cpp": ("#include <btBulletDynamicsCommon.h>\n#  include <SDL.h>\n", 2),
        "game/x/Plist.cpp": ("#include <expat.h>\n", 1),
        "content/x/Bad.cpp": ('#include "app/GameApp.h"\n#include <DetourCrowd.h>\n', 2),
        "app/Bad.cpp": ("extern \"C\" {\n#include <libswscale/swscale.h>\n}\n", 1),
        "game/x/Unpack.cpp": ("#include <zip.h>\n", 1),
        "app/Unpack.cpp": ("#include <zip.h>\n", 1),
        "kits/x/Unpack.cpp": ("#include <zipconf.h>\n", 1),
        "game/data/Bad.cpp": ('#include "game/frontend/Hud.h"\n#include "game/ui_framework/Panel.h"\n', 2),
        "game/core/Bad.h": ('#include "game/gameplay/Health.h"\n#include "game/ai/Soldier.h"\n', 2),
        "game/services/Bad.cpp": ('#include "game/missions/Mission.h"\n', 1),
        "game/data/Catalogue.cpp": ('#include "game/ui_framework/ZunAnalyticsManager.h"\n', 1),
        "kits/x/Names.cpp": ("void f(btRigidBody* b) { b->activate(true); }\n", 1),
        "game/x/Names.cpp": ("int k = SDL_GetTicks();\nvoid g() { glClear(GL_COLOR_BUFFER_BIT); }\n", 3),
        "content/x/Names.cpp": ("auto* w = static_cast<btDiscreteDynamicsWorld*>(p); // a world\n", 1),
        "app/Names.cpp": ("void h() { ::glFinish(); }\n", 1),
    }
    allowed = {
        "engine/render/Ok.cpp": '#include "engine/text/TextLayout.h"\n#include <epoxy/gl.h>\nvoid f() { glClear(0); }\n',
        "engine/physics/Ok.cpp": '#include "engine/core/World.h"\n#include <btBulletDynamicsCommon.h>\nbtVector3 v;\n',
        "engine/animation/Ok.cpp": '#include "engine/physics/Rigidbody.h"\n#include "engine/core/Transform.h"\n',
        "engine/video/Ok.cpp": "#include <libavformat/avformat.h>\n",
        "engine/tween/Ok.cpp": '#include "engine/ui/Image.h"\n',
        "engine/core/Ok.cpp": '#include "engine/core/World.h"\n#include <glm/glm.hpp>\n',
        "kits/plist/Ok.cpp": '#include "engine/core/World.h"\n#include <expat.h>\n',
        "kits/zip/Ok.cpp": '#include <zip.h>\n',
        "kits/x/Ok.cpp": '#include "engine/render/Camera.h"\n#include "engine/physics/VehicleBody.h"\n'
                         "glm::vec3 up; // btVector3 and SDL_Event in a comment\n"
                         "/* glClear(GL_DEPTH_BUFFER_BIT)\n   in a block */ int bt = 0;\n",
        "game/x/Ok.cpp": '#include "kits/x/Ok.h"\n// #include <SDL.h> in a comment is not an include\n'
                         'const char* s = "SDL_Init glClear btVector3"; char q = \'"\'; int n = 1\'000;\n'
                         'const char* r = R"(SDL_Quit "glFlush")"; auto d = window->glDescription();\n',
        "game/data/Ok.cpp": '#include "game/core/Singleton.h"\n#include "game/services/SoundManager.h"\n',
        "game/gameplay/Ok.cpp": '#include "game/ui_framework/Panel.h"\n#include "game/data/GameState.h"\n',
        "app/Ok.cpp": '#include "content/x/Ok.h"\n#include <SDL.h>\n',
        "tests/engine/x/OkTest.cpp": '#include "game/data/GameState.h"\nbtVector3 v; int t = SDL_GetTicks();\n',
    }
    with tempfile.TemporaryDirectory(prefix="ip-layers-") as root:
        for rel, text in {**{r: t for r, (t, _) in planted.items()}, **allowed}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        found = check(root)
    ok = True
    for p in found:
        print("  caught:", p)
    for rel, (_, count) in planted.items():
        got = sum(1 for p in found if p.split(":")[0] == rel)
        if got != count:
            print(f"check_layers self-test: {rel}: expected {count} problem(s), got {got}")
            ok = False
    for p in found:
        if p.split(":")[0] not in planted:
            print(f"check_layers self-test: an allowed file was caught: {p}")
            ok = False
    if not ok:
        return 1
    expected = sum(count for _, count in planted.values())
    print(f"check_layers self-test: all {expected} planted includes and names in {len(planted)} files caught, "
          f"none in the {len(allowed)} allowed ones")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = check(root)
    for p in found:
        print(p)
    if found:
        print(f"check_layers: {len(found)} include(s) or name(s) against the layer rules", file=sys.stderr)
        return 1
    print("check_layers: every include and name follows the layer rules")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
