#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/ (standard-library Python).

    tests/fuzz/make_seeds.py GAMESTATE.json

GAMESTATE.json is a campaign save as the game writes it (the "GameState" preference of a first start:
`pref GameState` in a script). The seeds are small valid inputs of each kind plus the hostile shapes the
readers must refuse; inputs the fuzzers found at fault are added by hand beside them and never rewritten.
"""
import io
import json
import struct
import sys
import zipfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def campaign(save_text):
    save = json.loads(save_text)
    put("campaign_save", "authored.json", save_text)
    short = json.loads(save_text)
    short["data"]["levelModel"] = short["data"]["levelModel"][:2]
    short["data"]["levelModel"][1]["locked"] = False
    put("campaign_save", "two-levels.json", json.dumps(short))
    typed = json.loads(save_text)
    typed["data"]["levelModel"][0]["totalEnemies"] = "many"
    put("campaign_save", "wrong-type.json", json.dumps(typed))
    extra = json.loads(save_text)
    extra["data"]["robotModel"].append({"health": 2.5, "unknown": [1, {"x": None}]})
    put("campaign_save", "extra-entry.json", json.dumps(extra))
    # found by the fuzzer: a float beyond the largest one was read as infinity and written back as null
    huge = json.loads(save_text)
    huge["data"]["robotModel"][0]["health"] = 1e300
    put("campaign_save", "float-out-of-range.json", json.dumps(huge))
    put("campaign_save", "empty-arrays.json", '{"data":{"levelModel":[],"robotModel":[],"bikeModel":[]}}')
    put("campaign_save", "not-an-object.json", "[1,2,3]")
    deep = '{"data":{"levelModel":[{"levelTitle":' + "[" * 120000 + "]" * 120000 + "}]}}"
    put("campaign_save", "deep-first-level.json", deep)
    del save


def glb(doc, binary):
    js = json.dumps(doc).encode()
    js += b" " * (-len(js) % 4)
    binary += b"\0" * (-len(binary) % 4)
    body = struct.pack("<II", len(js), 0x4E4F534A) + js + struct.pack("<II", len(binary), 0x004E4942) + binary
    return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


def quad():
    pos = struct.pack("<12f", -1, 0, 0, 1, 0, 0, 1, 2, 0, -1, 2, 0)
    nrm = struct.pack("<12f", *([0, 0, 1] * 4))
    uv = struct.pack("<8f", 0, 1, 1, 1, 1, 0, 0, 0)
    idx = struct.pack("<6H", 0, 1, 2, 0, 2, 3) + b"\0\0"
    binary = pos + nrm + uv + idx
    views, at = [], 0
    for part in (pos, nrm, uv, idx):
        views.append({"buffer": 0, "byteOffset": at, "byteLength": len(part)})
        at += len(part)
    views[3]["byteLength"] = 12
    doc = {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "body", "mesh": 0, "children": [1], "translation": [1, 2, 3]},
                  {"name": "wheel", "scale": [2, 2, 2], "mesh": 0}],
        "meshes": [{"name": "quad", "primitives": [
            {"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.6, 0.4, 1]}}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 4,
             "min": [-1, 0, 0], "max": [1, 2, 0]},
            {"bufferView": 1, "componentType": 5126, "type": "VEC3", "count": 4},
            {"bufferView": 2, "componentType": 5126, "type": "VEC2", "count": 4},
            {"bufferView": 3, "componentType": 5123, "type": "SCALAR", "count": 6}],
        "bufferViews": views,
        "buffers": [{"byteLength": len(binary)}],
    }
    return doc, binary


def models():
    for name in ("crate", "traffic_cone"):
        put("model", name + ".glb", (ROOT / "assets" / "models" / (name + ".glb")).read_bytes())
    doc, binary = quad()
    put("model", "quad.glb", glb(doc, binary))

    def variant(name, edit):
        d, b = quad()
        edit(d)
        put("model", name + ".glb", glb(d, b))

    def index_count(d):
        d["accessors"][3]["count"] = 2 ** 60 + 1
        d["bufferViews"][3]["byteStride"] = 16
    variant("index-count-wraps", index_count)
    variant("stride-times-count-wraps", lambda d: (d["accessors"][0].update(count=2 ** 62 + 1),
                                                   d["bufferViews"][0].update(byteStride=252)))
    variant("accessor-offset-wraps",
            lambda d: d["accessors"][3].update(byteOffset=2 ** 64 - d["bufferViews"][3]["byteOffset"]))
    variant("view-offset-wraps", lambda d: d["bufferViews"][0].update(byteOffset=2 ** 64 - 8, byteLength=48))
    variant("node-loop", lambda d: d["nodes"][1].update(children=[0]))
    variant("matrix", lambda d: d["nodes"][1].update(matrix=[2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1]))
    d, b = quad()
    d["extras"] = "NEST"
    text = json.dumps(d).replace('"NEST"', "[" * 100000 + "]" * 100000).encode()
    text += b" " * (-len(text) % 4)
    b += b"\0" * (-len(b) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(b), 0x004E4942) + b
    put("model", "deep-extras.glb", struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)


def png(width, height, pixels, colour_type=6, depth=8):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + pixels[y * width * 4:(y + 1) * width * 4] for y in range(height))
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def images():
    rgba = bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128])
    put("image", "2x2.png", png(2, 2, rgba))
    put("image", "huge-header.png", png(1, 1, rgba[:4])[:16] + struct.pack(">II", 100000, 100000) +
        png(1, 1, rgba[:4])[24:])
    put("image", "1x1-grey.png", png(1, 1, bytes([7, 7, 7, 255])))
    # the JPEG seed, photo.jpg, is committed as it is (a small picture from CPython's test data): Python
    # has no JPEG writer to make one here


def archives():
    def zipped(entries, name):
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w") as z:
            for entry, data, method in entries:
                info = zipfile.ZipInfo(entry)
                info.compress_type = method
                if entry.endswith("@link"):
                    info.filename = entry[:-5]
                    info.external_attr = (0o120777 << 16)
                z.writestr(info, data)
        put("zip", name, buf.getvalue())
    zipped([("promo/banner.txt", b"hello " * 20, zipfile.ZIP_DEFLATED),
            ("promo/icon.bin", bytes(range(64)), zipfile.ZIP_STORED), ("promo/", b"", zipfile.ZIP_STORED)],
           "plain.zip")
    zipped([("../escape.txt", b"x", zipfile.ZIP_STORED), ("/abs.txt", b"x", zipfile.ZIP_STORED),
            ("a\\..\\..\\b.txt", b"x", zipfile.ZIP_STORED), ("ok.txt", b"ok", zipfile.ZIP_STORED)], "hostile-names.zip")
    zipped([("link@link", b"/etc/passwd", zipfile.ZIP_STORED), ("link/inside.txt", b"x", zipfile.ZIP_STORED)],
           "symlink.zip")
    zipped([("same.txt", b"1", zipfile.ZIP_STORED), ("./same.txt", b"2", zipfile.ZIP_STORED)], "duplicate.zip")
    zipped([("bomb.txt", b"\0" * 200000, zipfile.ZIP_DEFLATED)], "ratio.zip")
    put("zip", "empty.zip", b"PK\x05\x06" + b"\0" * 18)


def scripts():
    lines = {
        "click.txt": 'click "levelSelection_OnLevelSelect 3"',
        "send.txt": 'send "Enemy 3" TakeDamage 1000',
        "escaped.txt": 'text "a \\"quoted\\" name" # and a comment',
        "unclosed.txt": 'click "never closed',
        "tabs.txt": "wait\t1.5\r",
        "axis.txt": "axis Horizontal -1",
        "empty-word.txt": 'send "" "" ""',
    }
    for name, line in lines.items():
        put("script", name, line)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    campaign(Path(sys.argv[1]).read_text())
    models()
    images()
    archives()
    scripts()
