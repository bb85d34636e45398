#!/usr/bin/env python3
"""Writes the game's 3D models as glTF 2.0 binary files (assets/models/<name>.glb).

    tools/make_models.py [--out DIR] [--only NAME ...]

Every model is built here from simple solids (boxes, extruded outlines, cylinders, cones, spheres) in
metres, +Y up, facing +Z, with its origin on the ground under its centre. Limbs, wheels, fans and
turrets are separate named nodes placed at their joints, so the game's procedural rigs can turn them.
Colours are vertex colours under a handful of shared materials (paint, matte, metal, glass, rubber and
a few glowing ones); a few props carry small generated PNG textures. Only the standard library is used,
and the output is the same on every run.
"""
import argparse
import math
import os
import struct
import sys
import zlib

# --- small vector helpers ----------------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    l = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (a[0] / l, a[1] / l, a[2] / l) if l > 1e-12 else (0.0, 1.0, 0.0)


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


IDENTITY = ((1, 0, 0), (0, 1, 0), (0, 0, 1))


def shade(c, k):
    return (min(1.0, c[0] * k), min(1.0, c[1] * k), min(1.0, c[2] * k))


def hexc(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# --- materials -----------------------------------------------------------------------------------------

# name -> (base colour factor, metallic, roughness, emissive factor)
MATERIALS = {
    'paint': ((1, 1, 1, 1), 0.35, 0.38, (0, 0, 0)),
    'matte': ((1, 1, 1, 1), 0.0, 0.85, (0, 0, 0)),
    'metal': ((1, 1, 1, 1), 0.9, 0.35, (0, 0, 0)),
    'rubber': ((1, 1, 1, 1), 0.0, 0.95, (0, 0, 0)),
    'glass': ((1, 1, 1, 1), 0.6, 0.08, (0, 0, 0)),
    'cloth': ((1, 1, 1, 1), 0.0, 0.95, (0, 0, 0)),
    'skin': ((1, 1, 1, 1), 0.0, 0.7, (0, 0, 0)),
    'glow_white': ((1, 1, 0.95, 1), 0.0, 0.5, (1.6, 1.55, 1.4)),
    'glow_red': ((1, 0.1, 0.08, 1), 0.0, 0.5, (1.8, 0.1, 0.06)),
    'glow_blue': ((0.15, 0.35, 1, 1), 0.0, 0.5, (0.2, 0.5, 2.0)),
    'glow_cyan': ((0.2, 0.9, 1, 1), 0.0, 0.5, (0.25, 1.4, 1.8)),
    'glow_amber': ((1, 0.6, 0.1, 1), 0.0, 0.5, (1.8, 0.95, 0.15)),
    'glow_green': ((0.3, 1, 0.3, 1), 0.0, 0.5, (0.3, 1.6, 0.35)),
    'glow_yellow': ((1, 0.9, 0.2, 1), 0.0, 0.5, (1.7, 1.45, 0.2)),
    'wood': ((1, 1, 1, 1), 0.0, 0.9, (0, 0, 0)),
    'wrap': ((1, 1, 1, 1), 0.1, 0.45, (0, 0, 0)),
}

# --- meshes --------------------------------------------------------------------------------------------


class Mesh:
    """Triangles of one node, grouped by material; every vertex has a position, normal and colour."""

    def __init__(self):
        self.groups = {}  # material -> dict(pos, nrm, col, uv, idx)

    def group(self, material):
        if material not in self.groups:
            self.groups[material] = {'pos': [], 'nrm': [], 'col': [], 'uv': [], 'idx': []}
        return self.groups[material]

    def tri_fan(self, material, pts, n, color, uvs=None):
        g = self.group(material)
        base = len(g['pos'])
        for i, p in enumerate(pts):
            g['pos'].append(p)
            g['nrm'].append(n)
            g['col'].append(color)
            g['uv'].append(uvs[i] if uvs else (0.0, 0.0))
        for i in range(1, len(pts) - 1):
            g['idx'] += [base, base + i, base + i + 1]

    def add_raw(self, material, verts, tris):
        """verts: list of (pos, normal, colour, uv); tris: index triples into verts."""
        g = self.group(material)
        base = len(g['pos'])
        for p, n, c, uv in verts:
            g['pos'].append(p)
            g['nrm'].append(n)
            g['col'].append(c)
            g['uv'].append(uv)
        for a, b, c in tris:
            g['idx'] += [base + a, base + b, base + c]

    def empty(self):
        return not self.groups


def face(mesh, material, pts, color, uvs=None):
    """A flat polygon, counter-clockwise seen from outside."""
    n = norm(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])))
    mesh.tri_fan(material, pts, n, color, uvs)


def box(mesh, material, center, size, color, rot=IDENTITY, uv=False, top=None):
    """A box; `top` recolours the upper face (to fake light from above on paint)."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    corners = {}
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                corners[(sx, sy, sz)] = add(center, apply(rot, (sx * hx, sy * hy, sz * hz)))
    quads = [
        ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),      # +x
        ((-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)),  # -x
        ((-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)),      # +y
        ((-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)),  # -y
        ((-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)),      # +z
        ((1, -1, -1), (-1, -1, -1), (-1, 1, -1), (1, 1, -1)),  # -z
    ]
    for i, q in enumerate(quads):
        c = top if (top is not None and i == 2) else color
        face(mesh, material, [corners[k] for k in q], c,
             [(0, 1), (0, 0), (1, 0), (1, 1)] if uv else None)


def triangulate(poly):
    """Ear clipping of a simple 2D polygon (counter-clockwise); answers index triples."""
    idx = list(range(len(poly)))
    out = []

    def area2(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

    def inside(p, a, b, c):
        return area2(a, b, p) >= 0 and area2(b, c, p) >= 0 and area2(c, a, p) >= 0

    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if area2(a, b, c) <= 1e-9:
                continue
            if any(inside(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            out.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            break
    if len(idx) == 3:
        out.append(tuple(idx))
    return out


def signed_area(poly):
    return sum(poly[i - 1][0] * poly[i][1] - poly[i][0] * poly[i - 1][1] for i in range(len(poly))) / 2


def extrude_x(mesh, material, profile, x0, x1, color, side_color=None, offset=(0, 0, 0)):
    """An outline in the (z, y) plane swept along x from x0 to x1 (car bodies, hulls, wedges)."""
    if signed_area(profile) < 0:
        profile = profile[::-1]
    side_color = side_color or color
    tris = triangulate(profile)
    for x, sign in ((x1, 1), (x0, -1)):
        verts = []
        for z, y in profile:
            verts.append((add(offset, (x, y, z)), (float(sign), 0.0, 0.0), side_color, (0.0, 0.0)))
        # the outline runs counter-clockwise in (z, y); seen from +x that is clockwise
        mesh.add_raw(material, verts, [(a, c, b) if sign > 0 else (a, b, c) for a, b, c in tris])
    n = len(profile)
    for i in range(n):
        z0, y0 = profile[i]
        z1, y1 = profile[(i + 1) % n]
        pts = [add(offset, (x0, y0, z0)), add(offset, (x0, y1, z1)), add(offset, (x1, y1, z1)),
               add(offset, (x1, y0, z0))]
        nz = norm(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])))
        up = max(0.0, nz[1])
        mesh.tri_fan(material, pts, nz, shade(color, 0.92 + 0.16 * up))


def extrude_y(mesh, material, outline, y0, y1, color, top_color=None, offset=(0, 0, 0)):
    """An outline in the (x, z) plane swept up from y0 to y1 (decks, platforms, hulls seen from above)."""
    if signed_area(outline) < 0:
        outline = outline[::-1]
    top_color = top_color or color
    tris = triangulate(outline)
    for y, up in ((y1, True), (y0, False)):
        verts = [(add(offset, (x, y, z)), (0.0, 1.0 if up else -1.0, 0.0), top_color if up else color, (x, z))
                 for x, z in outline]
        # counter-clockwise in (x, z) is clockwise seen from +y
        mesh.add_raw(material, verts, [(a, c, b) if up else (a, b, c) for a, b, c in tris])
    n = len(outline)
    for i in range(n):
        xa, za = outline[i]
        xb, zb = outline[(i + 1) % n]
        pts = [add(offset, (xa, y0, za)), add(offset, (xa, y1, za)), add(offset, (xb, y1, zb)),
               add(offset, (xb, y0, zb))]
        face(mesh, material, pts, color)


def revolve(mesh, material, profile, center, color, segments=16, rot=IDENTITY, smooth=True, caps=True,
            colors=None):
    """A solid of revolution about local +y; profile is a list of (radius, y) from bottom to top."""
    rings = []
    for r, y in profile:
        ring = []
        for s in range(segments):
            a = 2 * math.pi * s / segments
            ring.append((r * math.cos(a), y, r * math.sin(a)))
        rings.append(ring)
    for k in range(len(profile) - 1):
        (r0, y0), (r1, y1) = profile[k], profile[k + 1]
        slope = (y1 - y0, -(r1 - r0))  # outward normal in (r, y)
        c = colors[k] if colors else color
        verts, tris = [], []
        for s in range(segments):
            a0 = 2 * math.pi * s / segments
            a1 = 2 * math.pi * (s + 1) / segments
            am = (a0 + a1) / 2
            quad = [rings[k][s], rings[k][(s + 1) % segments], rings[k + 1][(s + 1) % segments], rings[k + 1][s]]
            angles = [a0, a1, a1, a0]
            base = len(verts)
            for p, a in zip(quad, angles):
                aa = a if smooth else am
                n = norm((slope[0] * math.cos(aa), slope[1], slope[0] * math.sin(aa)))
                verts.append((add(center, apply(rot, p)), apply(rot, n), c, (0.0, 0.0)))
            # angle grows from +x towards +z: outward winding is 0, 3, 1 / 1, 3, 2
            if abs(r0) < 1e-6:
                tris.append((base + 0, base + 3, base + 2))
            elif abs(r1) < 1e-6:
                tris.append((base + 0, base + 3, base + 1))
            else:
                tris += [(base + 0, base + 3, base + 1), (base + 1, base + 3, base + 2)]
        mesh.add_raw(material, verts, tris)
    if caps:
        for (r, y), up, ring in ((profile[0], False, rings[0]), (profile[-1], True, rings[-1])):
            if r < 1e-6:
                continue
            pts = [add(center, apply(rot, p)) for p in ring]
            if up:
                pts = pts[::-1]
            c = (colors[-1] if up else colors[0]) if colors else color
            mesh.tri_fan(material, pts, apply(rot, (0.0, 1.0 if up else -1.0, 0.0)), c)


def cylinder(mesh, material, center, radius, length, color, axis='y', segments=16, smooth=True, r2=None):
    rot = {'y': IDENTITY, 'x': rot_z(-90), 'z': rot_x(90)}[axis] if isinstance(axis, str) else axis
    r2 = radius if r2 is None else r2
    revolve(mesh, material, [(radius, -length / 2), (r2, length / 2)], center, color, segments, rot, smooth)


def sphere(mesh, material, center, radius, color, rings=6, segments=12, scale=(1, 1, 1)):
    profile = []
    for k in range(rings + 1):
        phi = -math.pi / 2 + math.pi * k / rings
        profile.append((radius * math.cos(phi), radius * math.sin(phi)))
    m = Mesh()
    revolve(m, material, profile, (0, 0, 0), color, segments, caps=False)
    for mat, g in m.groups.items():
        verts = []
        for p, n, c, uv in zip(g['pos'], g['nrm'], g['col'], g['uv']):
            q = add(center, (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]))
            nn = norm((n[0] / scale[0], n[1] / scale[1], n[2] / scale[2]))
            verts.append((q, nn, c, uv))
        tris = [tuple(g['idx'][i:i + 3]) for i in range(0, len(g['idx']), 3)]
        mesh.add_raw(mat, verts, tris)


def wheel(mesh, radius, width, tyre=(0.08, 0.08, 0.09), rim=(0.75, 0.76, 0.8), hub=None, segments=16):
    """A wheel centred on its node, turning about x."""
    cylinder(mesh, 'rubber', (0, 0, 0), radius, width, tyre, axis='x', segments=segments)
    for s in (-1, 1):
        cylinder(mesh, 'metal', (s * width * 0.5, 0, 0), radius * 0.62, 0.02, rim, axis='x', segments=segments)
        cylinder(mesh, 'metal', (s * width * 0.52, 0, 0), radius * 0.22, 0.03, hub or shade(rim, 0.6), axis='x',
                 segments=8)
    # spokes so the turning reads
    for k in range(5):
        a = 2 * math.pi * k / 5
        for s in (-1, 1):
            box(mesh, 'metal', (s * width * 0.51, math.sin(a) * radius * 0.38, math.cos(a) * radius * 0.38),
                (0.025, radius * 0.12, radius * 0.5), shade(rim, 0.85), rot_x(-math.degrees(a)))


# --- nodes and models ----------------------------------------------------------------------------------


class Node:
    def __init__(self, name, at=(0, 0, 0), rotation=None):
        self.name = name
        self.at = at
        self.rotation = rotation  # quaternion x, y, z, w
        self.mesh = Mesh()
        self.children = []

    def child(self, name, at=(0, 0, 0), rotation=None):
        n = Node(name, at, rotation)
        self.children.append(n)
        return n


class Texture:
    def __init__(self, name, width, height, pixels):
        self.name, self.width, self.height, self.pixels = name, width, height, pixels


def png(width, height, pixels):
    """RGBA rows top to bottom -> PNG bytes."""
    raw = b''.join(b'\x00' + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write_glb(path, roots, textured=None):
    """Writes the node trees; `textured` maps a material name to (Texture, emissive?)."""
    textured = textured or {}
    binary = bytearray()
    views, accessors, meshes, nodes, materials, mat_index = [], [], [], [], [], {}
    images, textures = [], []

    def view(data, target=None):
        while len(binary) % 4:
            binary.append(0)
        views.append({'buffer': 0, 'byteOffset': len(binary), 'byteLength': len(data)})
        if target:
            views[-1]['target'] = target
        binary.extend(data)
        return len(views) - 1

    def accessor(fmt, comps, ctype, rows, kind, normalized=False, minmax=False, target=34962):
        data = b''.join(struct.pack('<' + fmt * comps, *r) for r in rows)
        a = {'bufferView': view(data, target), 'componentType': ctype, 'count': len(rows), 'type': kind}
        if normalized:
            a['normalized'] = True
        if minmax:
            a['min'] = [min(r[i] for r in rows) for i in range(comps)]
            a['max'] = [max(r[i] for r in rows) for i in range(comps)]
        accessors.append(a)
        return len(accessors) - 1

    def material(name):
        if name in mat_index:
            return mat_index[name]
        base, metallic, rough, emissive = MATERIALS[name.split(':')[0]]
        m = {'name': name, 'pbrMetallicRoughness': {'baseColorFactor': list(base), 'metallicFactor': metallic,
                                                    'roughnessFactor': rough}}
        if any(emissive):
            m['emissiveFactor'] = [min(1.0, e) for e in emissive]
            if max(emissive) > 1:
                m['extensions'] = {'KHR_materials_emissive_strength': {'emissiveStrength': max(emissive)}}
                m['emissiveFactor'] = [e / max(emissive) for e in emissive]
        if name in textured:
            tex, emissive_tex = textured[name]
            images.append({'bufferView': view(png(tex.width, tex.height, tex.pixels)), 'mimeType': 'image/png',
                           'name': tex.name})
            textures.append({'source': len(images) - 1, 'sampler': 0})
            m['pbrMetallicRoughness']['baseColorTexture'] = {'index': len(textures) - 1}
            if emissive_tex:
                m['emissiveTexture'] = {'index': len(textures) - 1}
                m['emissiveFactor'] = [1.0, 1.0, 1.0]
        materials.append(m)
        mat_index[name] = len(materials) - 1
        return mat_index[name]

    def emit(node):
        index = len(nodes)
        entry = {'name': node.name}
        nodes.append(entry)
        if any(abs(v) > 1e-9 for v in node.at):
            entry['translation'] = [round(v, 5) for v in node.at]
        if node.rotation:
            entry['rotation'] = list(node.rotation)
        if not node.mesh.empty():
            prims = []
            for mat in sorted(node.mesh.groups):
                g = node.mesh.groups[mat]
                attrs = {
                    'POSITION': accessor('f', 3, 5126, [tuple(round(v, 5) for v in p) for p in g['pos']], 'VEC3',
                                         minmax=True),
                    'NORMAL': accessor('f', 3, 5126, [tuple(round(v, 4) for v in n) for n in g['nrm']], 'VEC3'),
                    'COLOR_0': accessor('B', 4, 5121, [tuple(int(round(max(0, min(1, v)) * 255)) for v in c) + (255,)
                                                       for c in g['col']], 'VEC4', normalized=True),
                }
                if mat in textured:
                    attrs['TEXCOORD_0'] = accessor('f', 2, 5126, g['uv'], 'VEC2')
                big = len(g['pos']) > 65535
                idx = accessor('I' if big else 'H', 1, 5125 if big else 5123, [(i,) for i in g['idx']], 'SCALAR',
                               target=34963)
                prims.append({'attributes': attrs, 'indices': idx, 'material': material(mat)})
            meshes.append({'name': node.name, 'primitives': prims})
            entry['mesh'] = len(meshes) - 1
        kids = [emit(c) for c in node.children]
        if kids:
            entry['children'] = kids
        return index

    scene_nodes = [emit(r) for r in roots]
    doc = {'asset': {'version': '2.0', 'generator': 'Iron Precinct make_models.py'},
           'scene': 0, 'scenes': [{'nodes': scene_nodes}], 'nodes': nodes, 'meshes': meshes,
           'materials': materials, 'accessors': accessors, 'bufferViews': views,
           'buffers': [{'byteLength': 0}]}
    if any('extensions' in m for m in materials):
        doc['extensionsUsed'] = ['KHR_materials_emissive_strength']
    if images:
        doc['images'], doc['textures'] = images, textures
        doc['samplers'] = [{'magFilter': 9729, 'minFilter': 9987, 'wrapS': 10497, 'wrapT': 10497}]
    while len(binary) % 4:
        binary.append(0)
    doc['buffers'][0]['byteLength'] = len(binary)
    import json
    js = json.dumps(doc, separators=(',', ':')).encode()
    while len(js) % 4:
        js += b' '
    out = struct.pack('<III', 0x46546C67, 2, 12 + 8 + len(js) + 8 + len(binary))
    out += struct.pack('<II', len(js), 0x4E4F534A) + js
    out += struct.pack('<II', len(binary), 0x004E4942) + bytes(binary)
    with open(path, 'wb') as f:
        f.write(out)
    return len(out)


def quat_x(deg):
    h = math.radians(deg) / 2
    return (math.sin(h), 0.0, 0.0, math.cos(h))


def quat_y(deg):
    h = math.radians(deg) / 2
    return (0.0, math.sin(h), 0.0, math.cos(h))


# --- humanoids -----------------------------------------------------------------------------------------

SKIN = [hexc('e0b08c'), hexc('a8704a'), hexc('6e4630')]


def rifle(hand, length=0.75, color=(0.12, 0.12, 0.13), accent=None, pistol=False):
    """A gun held in the right hand, pointing along the arm (down at rest, forward when aiming)."""
    m = hand.mesh
    if pistol:
        box(m, 'metal', (0, -0.1, 0.02), (0.05, 0.2, 0.07), color)
        box(m, 'matte', (0, -0.02, -0.03), (0.045, 0.08, 0.09), shade(color, 0.7))
        tip = 0.21
    else:
        box(m, 'matte', (0, -0.05, 0.02), (0.07, 0.5 * length, 0.1), color)                 # body
        box(m, 'metal', (0, -0.05 - length * 0.45, 0.02), (0.035, 0.4 * length, 0.035), shade(color, 0.8))
        box(m, 'matte', (0, 0.22, 0.0), (0.06, 0.25, 0.12), shade(color, 0.8))               # stock
        box(m, 'matte', (0, -0.12, 0.1), (0.05, 0.08, 0.08), shade(color, 0.6))              # magazine
        if accent:
            box(m, accent, (0, -0.02, -0.05), (0.04, 0.08, 0.02), (1, 1, 1))
        tip = 0.05 + length * 0.65
    hand.child('muzzle', (0, -tip, 0.02), quat_x(90))


def humanoid(style):
    """A person or robot on the humanoid rig's bones: hips, chest, head, arms, hands, legs, feet."""
    s = style.get('scale', 1.0)
    bulk = style.get('bulk', 1.0)
    robot = style.get('robot', False)
    body, legs, trim = style['body'], style['legs'], style.get('trim', style['body'])
    skin = style.get('skin', SKIN[0])
    body_mat = 'paint' if robot else 'cloth'
    limb_mat = 'paint' if robot else 'cloth'
    root = Node(style['name'])

    def at(x, y, z):
        return (x * s, y * s, z * s)

    hips = root.child('hips', at(0, 1.0, 0))
    chest = hips.child('chest', at(0, 0.08, 0))
    head = chest.child('head', at(0, 0.55, 0))
    lua = chest.child('leftUpperArm', at(-0.25 * bulk, 0.47, 0))
    lla = lua.child('leftLowerArm', at(0, -0.3, 0))
    lh = lla.child('leftHand', at(0, -0.27, 0))
    rua = chest.child('rightUpperArm', at(0.25 * bulk, 0.47, 0))
    rla = rua.child('rightLowerArm', at(0, -0.3, 0))
    rh = rla.child('rightHand', at(0, -0.27, 0))
    lul = hips.child('leftUpperLeg', at(-0.11 * bulk, -0.05, 0))
    lll = lul.child('leftLowerLeg', at(0, -0.45, 0))
    lf = lll.child('leftFoot', at(0, -0.45, 0))
    rul = hips.child('rightUpperLeg', at(0.11 * bulk, -0.05, 0))
    rll = rul.child('rightLowerLeg', at(0, -0.45, 0))
    rf = rll.child('rightFoot', at(0, -0.45, 0))

    def sz(x, y, z):
        return (x * s * bulk, y * s, z * s * bulk)

    # pelvis and torso
    box(hips.mesh, limb_mat, (0, 0, 0), sz(0.36, 0.2, 0.24), legs)
    if robot:
        box(hips.mesh, 'metal', (0, -0.02 * s, 0.125 * s), sz(0.18, 0.12, 0.02), trim)
        # chest: a tapered armour block, a lit core and a collar
        prof = [(-0.15, 0.02), (0.15, 0.02), (0.2, 0.3), (0.16, 0.56), (-0.17, 0.56), (-0.2, 0.3)]
        extrude_x(chest.mesh, 'paint', [(z * s * bulk, y * s) for z, y in prof], -0.27 * s * bulk, 0.27 * s * bulk,
                  body)
        box(chest.mesh, 'paint', (0, 0.02 * s, 0), sz(0.34, 0.12, 0.22), shade(legs, 1.1))
        box(chest.mesh, style.get('glow', 'glow_cyan'), (0, 0.33 * s, 0.205 * s * bulk), sz(0.12, 0.09, 0.02), (1, 1, 1))
        box(chest.mesh, 'paint', (0, 0.4 * s, 0.17 * s * bulk), sz(0.42, 0.06, 0.05), trim)
        if style.get('windshield'):
            box(chest.mesh, 'glass', (0, 0.2 * s, 0.2 * s * bulk), sz(0.36, 0.16, 0.03), (0.25, 0.35, 0.45))
        if style.get('backpack'):
            box(chest.mesh, 'metal', (0, 0.32 * s, -0.2 * s * bulk), sz(0.34, 0.36, 0.14), shade(legs, 0.8))
            for xx in (-0.1, 0.1):
                cylinder(chest.mesh, 'metal', (xx * s, 0.62 * s, -0.22 * s * bulk), 0.035 * s, 0.22 * s,
                         (0.3, 0.3, 0.32), segments=8)
        if style.get('back_wheels'):
            for xx in (-1, 1):
                w = Mesh()
                wheel(w, 0.2 * s, 0.12 * s)
                for mat, g in w.groups.items():
                    verts = [(add((xx * 0.2 * s * bulk, 0.34 * s, -0.2 * s * bulk), apply(rot_y(90), p)),
                              apply(rot_y(90), n), c, uv) for p, n, c, uv in zip(g['pos'], g['nrm'], g['col'], g['uv'])]
                    chest.mesh.add_raw(mat, verts, [tuple(g['idx'][i:i + 3]) for i in range(0, len(g['idx']), 3)])
        # head: helmet with a visor strip, optional crest, antenna or ear fins
        hw = style.get('head_width', 0.26)
        box(head.mesh, 'paint', (0, 0.12 * s, 0), (hw * s, 0.26 * s, 0.26 * s), trim, top=shade(trim, 1.15))
        box(head.mesh, style.get('glow', 'glow_cyan'), (0, 0.14 * s, 0.132 * s), (hw * 0.8 * s, 0.06 * s, 0.02 * s),
            (1, 1, 1))
        box(head.mesh, 'metal', (0, 0.03 * s, 0.1 * s), (hw * 0.6 * s, 0.07 * s, 0.08 * s), shade(body, 0.6))
        if style.get('crest'):
            box(head.mesh, 'paint', (0, 0.28 * s, -0.02 * s), (0.05 * s, 0.1 * s, 0.24 * s), body)
        if style.get('antenna'):
            cylinder(head.mesh, 'metal', (0.1 * s, 0.36 * s, -0.05 * s), 0.01 * s, 0.22 * s, (0.7, 0.7, 0.7), segments=6)
            box(head.mesh, 'glow_red', (0.1 * s, 0.48 * s, -0.05 * s), (0.03 * s, 0.03 * s, 0.03 * s), (1, 1, 1))
        if style.get('ears'):
            for xx in (-1, 1):
                box(head.mesh, 'paint', (xx * (hw / 2 + 0.03) * s, 0.16 * s, -0.02 * s), (0.05 * s, 0.16 * s, 0.12 * s),
                    body)
        if style.get('siren'):
            box(head.mesh, 'glow_red', (-0.06 * s, 0.27 * s, 0), (0.06 * s, 0.04 * s, 0.08 * s), (1, 1, 1))
            box(head.mesh, 'glow_blue', (0.06 * s, 0.27 * s, 0), (0.06 * s, 0.04 * s, 0.08 * s), (1, 1, 1))
    else:
        prof = [(-0.12, 0.0), (0.12, 0.0), (0.14, 0.3), (0.12, 0.52), (-0.12, 0.52), (-0.13, 0.3)]
        extrude_x(chest.mesh, 'cloth', [(z * s * bulk, y * s) for z, y in prof], -0.22 * s * bulk, 0.22 * s * bulk, body)
        box(chest.mesh, 'skin', (0, 0.56 * s, 0), (0.1 * s, 0.08 * s, 0.1 * s), skin)  # neck
        if style.get('vest'):
            box(chest.mesh, 'matte', (0, 0.3 * s, 0), sz(0.47, 0.36, 0.3), style['vest'])
            for xx in (-0.12, 0.0, 0.12):
                box(chest.mesh, 'matte', (xx * s, 0.2 * s, 0.155 * s * bulk), sz(0.09, 0.11, 0.04), shade(style['vest'], 0.8))
        if style.get('backpack'):
            box(chest.mesh, 'cloth', (0, 0.3 * s, -0.2 * s), sz(0.32, 0.38, 0.15), shade(style.get('vest', body), 0.85))
        if style.get('belt'):
            box(hips.mesh, 'matte', (0, 0.07 * s, 0), sz(0.38, 0.06, 0.26), style['belt'])
        sphere(head.mesh, 'skin', (0, 0.12 * s, 0.01 * s), 0.12 * s, skin, scale=(0.95, 1.1, 1.0))
        box(head.mesh, 'matte', (0, 0.14 * s, 0.115 * s), (0.12 * s, 0.025 * s, 0.01 * s), (0.1, 0.08, 0.07))  # eyes
        hat = style.get('helmet')
        if hat:
            sphere(head.mesh, 'matte', (0, 0.17 * s, 0), 0.14 * s, hat, rings=4, scale=(1.0, 0.75, 1.05))
            box(head.mesh, 'matte', (0, 0.15 * s, 0.0), (0.3 * s, 0.03 * s, 0.3 * s), hat)
            if style.get('goggles'):
                box(head.mesh, 'glass', (0, 0.2 * s, 0.125 * s), (0.18 * s, 0.05 * s, 0.03 * s), (0.2, 0.3, 0.35))
        elif style.get('hair'):
            sphere(head.mesh, 'matte', (0, 0.17 * s, -0.015 * s), 0.13 * s, style['hair'], rings=4, scale=(1.0, 0.8, 1.0))
            if style.get('long_hair'):
                box(head.mesh, 'matte', (0, 0.02 * s, -0.08 * s), (0.24 * s, 0.26 * s, 0.08 * s), style['hair'])
        if style.get('cap'):
            sphere(head.mesh, 'cloth', (0, 0.19 * s, 0), 0.125 * s, style['cap'], rings=4, scale=(1.0, 0.6, 1.0))
            box(head.mesh, 'cloth', (0, 0.19 * s, 0.12 * s), (0.2 * s, 0.02 * s, 0.12 * s), style['cap'])

    # arms
    arm = style.get('arm', body)
    for ua, la, hand, side in ((lua, lla, lh, -1), (rua, rla, rh, 1)):
        if robot:
            box(ua.mesh, 'paint', (0, -0.05 * s, 0), sz(0.22, 0.2, 0.24), trim, top=shade(trim, 1.15))  # shoulder
            box(ua.mesh, 'paint', (0, -0.17 * s, 0), sz(0.12, 0.24, 0.13), shade(legs, 1.05))
            box(la.mesh, 'paint', (0, -0.13 * s, 0), sz(0.14, 0.26, 0.15), arm)
            box(la.mesh, 'metal', (side * 0.072 * s * bulk, -0.12 * s, 0), sz(0.02, 0.16, 0.1), trim)
            box(hand.mesh, 'metal', (0, -0.05 * s, 0), sz(0.1, 0.11, 0.11), shade(legs, 0.75))
        else:
            cylinder(ua.mesh, limb_mat, (0, -0.14 * s, 0), 0.055 * s * bulk, 0.3 * s, arm, segments=8)
            cylinder(la.mesh, limb_mat, (0, -0.13 * s, 0), 0.047 * s * bulk, 0.26 * s, style.get('forearm', arm),
                     segments=8, r2=0.05 * s * bulk)
            sphere(hand.mesh, 'skin', (0, -0.05 * s, 0), 0.045 * s, style.get('gloves', skin), rings=4, segments=8,
                   scale=(0.9, 1.2, 1.0))
    # legs
    boots = style.get('boots', shade(legs, 0.5))
    for ul, ll, foot in ((lul, lll, lf), (rul, rll, rf)):
        if robot:
            box(ul.mesh, 'paint', (0, -0.22 * s, 0), sz(0.16, 0.42, 0.18), legs)
            box(ll.mesh, 'paint', (0, -0.2 * s, 0.0), sz(0.17, 0.42, 0.2), shade(body, 0.95))
            box(ll.mesh, 'paint', (0, -0.02 * s, 0.09 * s * bulk), sz(0.14, 0.1, 0.05), trim)  # knee guard
            if style.get('leg_wheels'):
                cylinder(ll.mesh, 'rubber', (0.1 * s * bulk, -0.25 * s, -0.02 * s), 0.11 * s, 0.07 * s,
                         (0.08, 0.08, 0.09), axis='x', segments=12)
            box(foot.mesh, 'paint', (0, -0.02 * s, 0.06 * s), sz(0.16, 0.1, 0.3), shade(legs, 0.6))
        else:
            cylinder(ul.mesh, limb_mat, (0, -0.22 * s, 0), 0.075 * s * bulk, 0.46 * s, legs, segments=8, r2=0.08 * s * bulk)
            cylinder(ll.mesh, limb_mat, (0, -0.22 * s, 0), 0.058 * s * bulk, 0.44 * s, legs, segments=8, r2=0.068 * s * bulk)
            box(foot.mesh, 'matte', (0, -0.0 * s, 0.05 * s), (0.11 * s, 0.09 * s, 0.26 * s), boots)
    if style.get('gun', True):
        rifle(rh, length=style.get('gun_length', 0.75) * s, color=style.get('gun_color', (0.12, 0.12, 0.13)),
              accent=style.get('gun_accent'), pistol=style.get('pistol', False))
    else:
        rh.child('muzzle', (0, -0.1 * s, 0.04 * s), quat_x(90))
    return root


# --- vehicles ------------------------------------------------------------------------------------------


def car(name, paint, length=4.4, width=1.8, height=1.42, wheel_r=0.34, kind='sedan', trim=None, glass=(0.16, 0.22, 0.3),
        extras=()):
    root = Node(name)
    body = root.child('body')
    m = body.mesh
    h, L, W = height, length / 2, width / 2
    wz = L - 0.85 if kind != 'van' else L - 0.7
    trim = trim or shade(paint, 0.5)
    low = 0.28 * (wheel_r / 0.34)
    arch = wheel_r + 0.08

    def arches(front, rear):
        pts = []
        for z in (front, -rear):
            pts += [(z + arch + 0.05, low), (z + arch, low + arch * 0.8), (z, low + arch + 0.05),
                    (z - arch, low + arch * 0.8), (z - arch - 0.05, low)]
        return pts

    belt = {'sedan': 0.92, 'sports': 0.74, 'suv': 1.1, 'van': 1.05, 'muscle': 0.9, 'pickup': 1.05,
            'hatch': 0.95, 'taxi': 0.92}[kind]
    belt *= h / 1.42 if kind not in ('suv', 'van', 'pickup') else 1
    nose = belt - (0.18 if kind != 'van' else 0.05)
    # lower body side outline (z forward, y up), counter-clockwise
    lower = [(-L, low + 0.04), (-L, belt - 0.08), (-L + 0.25, belt), (L - 0.55, belt), (L, nose), (L + 0.02, low + 0.1)]
    lower = [lower[-1]] + list(reversed(arches(wz, wz))) + lower[:-1]
    lower = [(z, y) for z, y in lower]
    extrude_x(m, 'paint', lower, -W, W, paint)
    # cabin
    if kind == 'van':
        back, front = -L + 0.05, L - 0.8
        box(m, 'paint', (0, (belt + h) / 2 - 0.01, (back + front) / 2), (width - 0.08, h - belt + 0.02, front - back), paint,
            top=shade(paint, 1.05))
        extrude_x(m, 'paint', [(front - 0.01, belt - 0.02), (L - 0.15, belt - 0.02), (front - 0.01, h - 0.02)],
                  -W + 0.04, W - 0.04, paint)
        box(m, 'glass', (0, belt + (h - belt) * 0.42, L - 0.5), (width - 0.2, (h - belt) * 0.62, 0.04), glass,
            rot_x(-math.degrees(math.atan2(L - 0.15 - front, h - belt))))
        for sx in (-1, 1):
            box(m, 'glass', (sx * (W - 0.035), belt + 0.35, front - 0.4), (0.02, 0.4, 0.7), glass)
        box(m, 'paint', (0, belt + 0.15, 0), (width - 0.05, 0.12, length - 1.2), trim)  # side stripe
    elif kind == 'pickup':
        cab = [(-0.35, belt - 0.02), (0.9, belt - 0.02), (0.35, h), (-0.3, h)]
        extrude_x(m, 'glass', cab, -W + 0.1, W - 0.1, glass)
        box(m, 'paint', (0, h + 0.02, 0.02), (width - 0.22, 0.06, 0.72), paint)
        box(m, 'paint', (0, (belt + h) / 2, -0.38), (width - 0.16, h - belt, 0.08), paint)
        # the open bed
        box(m, 'matte', (0, belt - 0.02, -L / 2 - 0.35), (width - 0.3, 0.05, L - 0.8), (0.15, 0.15, 0.16))
        for sx in (-1, 1):
            box(m, 'paint', (sx * (W - 0.05), belt + 0.15, -L / 2 - 0.35), (0.1, 0.3, L - 0.8), paint)
        box(m, 'paint', (0, belt + 0.15, -L + 0.05), (width - 0.1, 0.3, 0.1), paint)
    else:
        rear_z = {'sedan': -L + 0.85, 'sports': -L + 1.0, 'suv': -L + 0.2, 'muscle': -L + 1.0, 'hatch': -L + 0.3,
                  'taxi': -L + 0.85}[kind]
        front_z = {'sedan': 0.95, 'sports': 0.7, 'suv': 1.0, 'muscle': 0.55, 'hatch': 0.95, 'taxi': 0.95}[kind]
        top = h
        cab = [(rear_z, belt - 0.02), (front_z, belt - 0.02), (front_z - (top - belt) * 1.3, top),
               (rear_z + (top - belt) * (0.9 if kind in ('sedan', 'taxi', 'muscle', 'sports') else 0.15), top)]
        inset = 0.12 if kind != 'suv' else 0.06
        extrude_x(m, 'glass', cab, -W + inset, W - inset, glass)
        roof_front, roof_rear = cab[2][0], cab[3][0]
        box(m, 'paint', (0, top + 0.02, (roof_front + roof_rear) / 2), (width - 2 * inset - 0.02, 0.05, roof_front - roof_rear),
            paint)
        # pillars so the glass reads as windows
        for z in (roof_rear + 0.02, (roof_front + roof_rear) / 2):
            for sx in (-1, 1):
                box(m, 'paint', (sx * (W - inset + 0.005), (belt + top) / 2, z), (0.03, top - belt, 0.1), paint)
    # lights, grille and bumpers
    for sx in (-1, 1):
        box(m, 'glow_white', (sx * (W - 0.25), nose - 0.12, L + 0.0), (0.32, 0.1, 0.06), (1, 1, 1))
        box(m, 'glow_red', (sx * (W - 0.22), belt - 0.2, -L - 0.005), (0.3, 0.1, 0.04), (1, 1, 1))
    box(m, 'matte', (0, nose - 0.22, L + 0.02), (width - 0.8, 0.12, 0.04), (0.08, 0.08, 0.08))
    box(m, 'matte', (0, low + 0.1, L + 0.02), (width, 0.14, 0.1), trim)
    box(m, 'matte', (0, low + 0.1, -L - 0.02), (width, 0.14, 0.1), trim)
    for sx in (-1, 1):  # mirrors
        if kind != 'pickup':
            box(m, 'paint', (sx * (W + 0.06), belt + 0.1, 0.9 if kind not in ('van',) else L - 0.75), (0.1, 0.08, 0.12), paint)
    if 'police' in extras:
        box(m, 'matte', (0, h + 0.07, -0.2), (1.0, 0.06, 0.25), (0.1, 0.1, 0.1))
        box(m, 'glow_red', (-0.28, h + 0.13, -0.2), (0.4, 0.09, 0.2), (1, 1, 1))
        box(m, 'glow_blue', (0.28, h + 0.13, -0.2), (0.4, 0.09, 0.2), (1, 1, 1))
        for sx in (-1, 1):  # white doors
            box(m, 'paint', (sx * (W + 0.004), (low + belt) / 2 + 0.12, -0.05), (0.01, belt - low - 0.28, 1.7), (0.95, 0.95, 0.95))
        box(m, 'matte', (0, low + 0.1, L + 0.1), (1.0, 0.2, 0.08), (0.1, 0.1, 0.1))  # push bar
    if 'spoiler' in extras:
        box(m, 'paint', (0, belt + 0.22, -L + 0.15), (width - 0.2, 0.04, 0.3), trim)
        for sx in (-1, 1):
            box(m, 'paint', (sx * 0.6, belt + 0.1, -L + 0.18), (0.05, 0.2, 0.12), trim)
    if 'stripes' in extras:
        for sx in (-0.18, 0.18):
            box(m, 'paint', (sx, belt + 0.005, (L - 0.55 + 0.95) / 2), (0.16, 0.01, L - 0.55 - 0.95 + 0.1), trim)
            box(m, 'paint', (sx, h + 0.05, -0.3), (0.16, 0.01, 1.0), trim)
        box(m, 'metal', (0, belt + 0.08, 1.6), (0.5, 0.16, 0.6), (0.7, 0.7, 0.72))  # hood scoop
    if 'rack' in extras:
        for sx in (-1, 1):
            box(m, 'metal', (sx * 0.7, h + 0.1, -0.3), (0.05, 0.05, 1.8), (0.2, 0.2, 0.2))
    if 'taxi' in extras:
        box(m, 'glow_yellow', (0, h + 0.1, -0.35), (0.5, 0.14, 0.2), (1, 1, 1))
        for sx in (-1, 1):
            box(m, 'paint', (sx * (W + 0.004), (low + belt) / 2 + 0.05, 0), (0.01, 0.08, 3.0), (0.1, 0.1, 0.1))
    if 'ladder' in extras:
        box(m, 'metal', (0, h + 0.08, -0.5), (0.5, 0.05, 2.6), (0.7, 0.7, 0.7))
    # wheels
    track = W - 0.1
    for nm, x, z in (('wheelFL', track, wz), ('wheelFR', -track, wz), ('wheelRL', track, -wz), ('wheelRR', -track, -wz)):
        w = root.child(nm, (x, wheel_r, z))
        wheel(w.mesh, wheel_r, 0.26 if kind not in ('suv', 'pickup') else 0.32,
              rim=(0.78, 0.78, 0.8) if kind != 'muscle' else (0.85, 0.85, 0.9))
    return root


def motorbike(name, paint, kind='sport', trim=(0.1, 0.1, 0.11)):
    root = Node(name)
    frame = root.child('frame')
    m = frame.mesh
    r = 0.33 if kind != 'cruiser' else 0.34
    wb = 0.72 if kind != 'cruiser' else 0.85
    # the body: tank, seat and tail as one side outline, narrow in x
    if kind == 'sport':
        prof = [(-0.85, 0.62), (-0.3, 0.55), (0.25, 0.5), (0.72, 0.62), (0.9, 0.85), (0.62, 1.08), (0.25, 1.0),
                (-0.1, 0.92), (-0.5, 0.9), (-0.9, 0.98)]
        extrude_x(m, 'paint', prof, -0.17, 0.17, paint)
        box(m, 'glass', (0, 1.12, 0.6), (0.3, 0.2, 0.04), (0.25, 0.35, 0.45), rot_x(-50))
        box(m, 'cloth', (0, 0.95, -0.35), (0.26, 0.06, 0.5), (0.08, 0.08, 0.08))
    elif kind == 'police':
        prof = [(-0.85, 0.65), (-0.3, 0.55), (0.3, 0.5), (0.72, 0.62), (0.85, 0.95), (0.65, 1.18), (0.35, 1.0),
                (-0.1, 0.95), (-0.6, 0.95), (-0.9, 1.0)]
        extrude_x(m, 'paint', prof, -0.2, 0.2, paint)
        box(m, 'glass', (0, 1.25, 0.58), (0.42, 0.3, 0.03), (0.4, 0.5, 0.6), rot_x(-30))
        box(m, 'cloth', (0, 0.98, -0.3), (0.3, 0.07, 0.55), (0.08, 0.08, 0.08))
        for sx in (-1, 1):  # panniers and lights
            box(m, 'paint', (sx * 0.27, 0.75, -0.55), (0.16, 0.32, 0.45), trim)
        box(m, 'glow_red', (-0.12, 1.1, -0.8), (0.1, 0.08, 0.06), (1, 1, 1))
        box(m, 'glow_blue', (0.12, 1.1, -0.8), (0.1, 0.08, 0.06), (1, 1, 1))
    else:  # cruiser: long and low with a teardrop tank and chrome
        prof = [(-0.95, 0.55), (0.5, 0.5), (0.62, 0.85), (0.4, 0.98), (0.0, 0.9), (-0.35, 0.78), (-0.95, 0.78)]
        extrude_x(m, 'paint', prof, -0.16, 0.16, paint)
        box(m, 'cloth', (0, 0.82, -0.35), (0.34, 0.1, 0.5), (0.25, 0.14, 0.08))
        cylinder(m, 'metal', (0.18, 0.45, -0.4), 0.05, 1.0, (0.85, 0.85, 0.88), axis='z', segments=8)
        cylinder(m, 'metal', (-0.18, 0.45, -0.4), 0.05, 1.0, (0.85, 0.85, 0.88), axis='z', segments=8)
    # engine block, fork, handlebars, headlight
    box(m, 'metal', (0, 0.5, 0.05), (0.28, 0.3, 0.45), (0.35, 0.35, 0.38))
    fork_top = (0, 1.0, wb - 0.1) if kind != 'cruiser' else (0, 1.0, wb - 0.35)
    for sx in (-1, 1):
        p0 = (sx * 0.09, r, wb)
        mid = mul(add(p0, fork_top), 0.5)
        d = sub(fork_top, p0)
        ang = math.degrees(math.atan2(d[2], d[1]))
        cylinder(m, 'metal', (sx * 0.09, mid[1], mid[2]), 0.03, math.hypot(d[1], d[2]), (0.75, 0.75, 0.78),
                 axis=rot_x(ang), segments=8)
    box(m, 'metal', (0, fork_top[1] + 0.05, fork_top[2] - 0.05), (0.7, 0.03, 0.03), (0.2, 0.2, 0.2))
    box(m, 'glow_white', (0, 0.95, wb + 0.02 if kind != 'cruiser' else wb - 0.25), (0.14, 0.1, 0.05), (1, 1, 1))
    box(m, 'glow_red', (0, 0.9 if kind != 'cruiser' else 0.75, -0.92), (0.12, 0.05, 0.04), (1, 1, 1))
    # swing arm
    box(m, 'metal', (0, r + 0.05, -wb / 2), (0.22, 0.06, wb), (0.25, 0.25, 0.27))
    for nm, z in (('wheelFront', wb), ('wheelRear', -wb)):
        w = root.child(nm, (0, r, z))
        wheel(w.mesh, r, 0.14 if nm == 'wheelFront' else 0.2, rim=(0.3, 0.3, 0.32) if kind != 'cruiser' else (0.85, 0.85, 0.9))
    root.child('muzzle', (0, 0.75, wb + 0.35))
    return root


def fan(node, radius, color, blade_color=(0.2, 0.2, 0.22), glow='glow_cyan'):
    m = node.mesh
    # duct ring: a hollow cylinder of revolution
    revolve(m, 'paint', [(radius + 0.06, -0.12), (radius + 0.1, 0.0), (radius + 0.06, 0.12)], (0, 0, 0), color, 20)
    revolve(m, 'paint', [(radius, 0.12), (radius, -0.12)], (0, 0, 0), shade(color, 0.6), 20, caps=False)
    box(m, glow, (0, -0.02, 0), (radius * 0.3, 0.04, radius * 0.3), (1, 1, 1))
    for k in range(4):
        box(m, 'metal', (0, 0, 0), (radius * 1.9, 0.02, 0.12), blade_color, rot_y(45 * k + 10))
    cylinder(m, 'metal', (0, 0, 0), radius * 0.18, 0.1, (0.4, 0.4, 0.42), segments=10)


def flybike(name, paint, kind='fans', trim=(0.15, 0.15, 0.17)):
    root = Node(name)
    body = root.child('body')
    m = body.mesh
    prof = [(-1.0, 0.55), (0.4, 0.45), (1.2, 0.6), (1.05, 0.85), (0.5, 1.05), (0.1, 1.0), (-0.4, 0.95), (-1.05, 1.05)]
    extrude_x(m, 'paint', prof, -0.24, 0.24, paint)
    box(m, 'glass', (0, 1.15, 0.55), (0.36, 0.24, 0.04), (0.3, 0.45, 0.6), rot_x(-45))
    box(m, 'cloth', (0, 1.02, -0.3), (0.3, 0.07, 0.55), (0.08, 0.08, 0.09))
    box(m, 'metal', (0, 0.38, 0.0), (0.5, 0.14, 1.5), trim)  # skid
    box(m, 'glow_white', (0, 0.72, 1.2), (0.2, 0.1, 0.04), (1, 1, 1))
    cylinder(m, 'metal', (0, 0.8, -1.1), 0.16, 0.3, (0.3, 0.3, 0.32), axis='z', segments=12)
    box(m, 'glow_cyan' if kind != 'wings' else 'glow_amber', (0, 0.8, -1.26), (0.2, 0.2, 0.02), (1, 1, 1))
    if kind == 'wings':
        for nm, sx in (('wingLeft', -1), ('wingRight', 1)):
            w = body.child(nm, (sx * 0.24, 0.8, -0.1))
            outline = [(0.0, 0.6), (sx * 1.3, 0.0), (sx * 1.35, -0.35), (0.0, -0.5)]
            extrude_y(w.mesh, 'paint', outline, -0.04, 0.04, shade(paint, 0.9), top_color=paint)
            box(w.mesh, 'glow_red' if sx < 0 else 'glow_green', (sx * 1.33, 0, -0.18), (0.06, 0.06, 0.2), (1, 1, 1))
            cylinder(w.mesh, 'metal', (sx * 0.7, -0.08, -0.1), 0.1, 0.6, (0.35, 0.35, 0.37), axis='z', segments=10)
    else:
        for nm, sx in (('fanLeft', -1), ('fanRight', 1)):
            arm_x = sx * 0.55
            box(m, 'paint', (sx * 0.42, 0.72, 0.0), (0.4, 0.08, 0.18), trim)
            f = body.child(nm, (sx * (0.62 + (0.45 if kind == 'fans' else 0.5)), 0.72, 0.0))
            fan(f, 0.42 if kind == 'fans' else 0.48, paint if kind == 'fans' else trim)
    root.child('muzzle', (0, 0.6, 1.35))
    return root


def mech(name, hull, trim, style=0):
    root = Node(name)
    pelvis = root.child('pelvis', (0, 2.4, 0))
    body = pelvis.child('hull', (0, 0.3, 0))
    turret = body.child('turret', (0, 0.0, 0))
    lg = turret.child('leftGun', (-1.3, 0.6, 0.2))
    rg = turret.child('rightGun', (1.3, 0.6, 0.2))
    pod = turret.child('pod', (0, 1.35, -0.3))
    lt = pelvis.child('leftThigh', (-0.7, 0, 0))
    ls = lt.child('leftShin', (0, -1.2, 0))
    rt = pelvis.child('rightThigh', (0.7, 0, 0))
    rs = rt.child('rightShin', (0, -1.2, 0))
    box(pelvis.mesh, 'metal', (0, 0, 0), (1.6, 0.5, 1.0), shade(hull, 0.7))
    cylinder(pelvis.mesh, 'metal', (0, 0.2, 0), 0.5, 0.3, (0.3, 0.3, 0.32), segments=12)
    # hull: a wedge-nosed cockpit block
    if style == 1:
        prof = [(-0.9, 0.0), (0.8, 0.0), (1.05, 0.45), (0.7, 1.15), (-0.7, 1.2), (-0.9, 0.9)]
    elif style == 2:
        prof = [(-0.8, 0.0), (0.9, 0.1), (1.0, 0.6), (0.5, 1.0), (-0.8, 1.0)]
    else:
        prof = [(-0.8, 0.0), (0.8, 0.0), (1.0, 0.6), (0.6, 1.2), (-0.8, 1.2)]
    extrude_x(turret.mesh, 'paint', prof, -1.0, 1.0, hull)
    box(turret.mesh, 'glass', (0, 0.85, 0.9), (1.0, 0.22, 0.1), (0.1, 0.12, 0.15), rot_x(-30))
    box(turret.mesh, 'glow_red', (0, 0.85, 0.96), (0.8, 0.06, 0.04), (1, 1, 1), rot_x(-30))
    box(turret.mesh, 'paint', (0, 0.4, 1.0), (1.5, 0.12, 0.06), trim)
    for sx in (-1, 1):
        box(turret.mesh, 'metal', (sx * 0.6, 1.25, -0.5), (0.3, 0.08, 0.6), shade(hull, 0.6))
    for g, sx in ((lg, -1), (rg, 1)):
        box(g.mesh, 'paint', (0, 0, 0), (0.5, 0.6, 0.8), trim if style != 2 else hull)
        cylinder(g.mesh, 'metal', (0, 0.1, 0.9), 0.12, 1.1, (0.25, 0.25, 0.27), axis='z', segments=10)
        cylinder(g.mesh, 'metal', (0, -0.15, 0.8), 0.09, 0.9, (0.25, 0.25, 0.27), axis='z', segments=10)
        cylinder(g.mesh, 'metal', (0, 0.1, 1.47), 0.15, 0.14, (0.15, 0.15, 0.16), axis='z', segments=10)
        g.child('muzzle' if sx > 0 else 'muzzleLeft', (0, 0.1, 1.55))
    # rocket pod with tube openings
    box(pod.mesh, 'paint', (0, 0.2, 0), (1.1, 0.45, 0.8), trim)
    for i in range(3):
        for j in range(2):
            cylinder(pod.mesh, 'matte', (-0.3 + 0.3 * i, 0.12 + 0.18 * j, 0.4), 0.06, 0.03, (0.05, 0.05, 0.05), axis='z', segments=8)
    for t, s in ((lt, ls), (rt, rs)):
        box(t.mesh, 'paint', (0, -0.6, 0), (0.45, 1.2, 0.5), shade(hull, 0.85))
        cylinder(t.mesh, 'metal', (0, 0, 0), 0.3, 0.6, (0.3, 0.3, 0.32), axis='x', segments=12)
        box(s.mesh, 'paint', (0, -0.55, 0.05), (0.42, 1.1, 0.5), hull)
        box(s.mesh, 'paint', (0, -0.3, 0.32), (0.3, 0.5, 0.12), trim)
        cylinder(s.mesh, 'metal', (0, 0, 0), 0.24, 0.5, (0.3, 0.3, 0.32), axis='x', segments=12)
        box(s.mesh, 'metal', (0, -1.1, 0.15), (0.7, 0.2, 1.0), shade(hull, 0.6))
        box(s.mesh, 'metal', (0, -1.12, -0.45), (0.45, 0.16, 0.3), shade(hull, 0.6))
    return root


def aa_gun():
    root = Node('aa_gun')
    base = root.child('base')
    octagon = [(math.cos(math.pi / 8 + k * math.pi / 4) * 1.6, math.sin(math.pi / 8 + k * math.pi / 4) * 1.6)
               for k in range(8)]
    extrude_y(base.mesh, 'matte', octagon, 0.0, 0.3, (0.32, 0.34, 0.28), top_color=(0.38, 0.4, 0.33))
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        box(base.mesh, 'metal', (math.cos(a) * 1.9, 0.12, math.sin(a) * 1.9), (1.2, 0.15, 0.3), (0.25, 0.26, 0.22),
            rot_y(-math.degrees(a)))
    cylinder(base.mesh, 'metal', (0, 0.5, 0), 0.55, 0.4, (0.25, 0.26, 0.22), segments=16)
    turret = root.child('turret', (0, 0.7, 0))
    prof = [(-0.9, 0.0), (0.8, 0.0), (1.0, 0.4), (0.5, 1.0), (-0.8, 1.0)]
    extrude_x(turret.mesh, 'paint', prof, -0.8, 0.8, (0.42, 0.45, 0.34))
    box(turret.mesh, 'matte', (0, 0.4, -0.95), (1.0, 0.6, 0.3), (0.3, 0.32, 0.25))  # ammunition box
    box(turret.mesh, 'glass', (0.55, 0.85, 0.55), (0.3, 0.2, 0.05), (0.2, 0.3, 0.3))
    barrel = turret.child('gunBarrel', (0, 0.8, 0.4), quat_x(-25))
    cylinder(barrel.mesh, 'metal', (0, 0, 0), 0.3, 0.8, (0.3, 0.32, 0.26), axis='x', segments=12)
    for sx in (-0.22, 0.22):
        cylinder(barrel.mesh, 'metal', (sx, 0, 1.3), 0.07, 2.6, (0.18, 0.18, 0.19), axis='z', segments=10)
        cylinder(barrel.mesh, 'metal', (sx, 0, 2.5), 0.1, 0.4, (0.12, 0.12, 0.13), axis='z', segments=10)
        box(barrel.mesh, 'metal', (sx, 0, 0.5), (0.2, 0.25, 0.8), (0.35, 0.37, 0.3))
    barrel.child('muzzle', (0, 0, 2.75))
    return root


def battleship():
    root = Node('battleship')
    hull = root.child('hull')
    m = hull.mesh
    L, B = 18.0, 3.2
    outline = [(0, L + 1.5), (B * 0.6, L - 3), (B, L - 9), (B, -L + 4), (B * 0.8, -L), (-B * 0.8, -L), (-B, -L + 4),
               (-B, L - 9), (-B * 0.6, L - 3)]
    extrude_y(m, 'paint', outline, 0.0, 3.2, (0.36, 0.39, 0.43), top_color=(0.45, 0.42, 0.36))
    extrude_y(m, 'matte', [(x * 0.98, z * 0.98) for x, z in outline], -0.01, 0.8, (0.45, 0.12, 0.1))  # waterline red
    # superstructure, bridge, funnels, mast
    box(m, 'paint', (0, 4.2, -1), (4.2, 2.0, 9), (0.5, 0.53, 0.57), top=(0.56, 0.58, 0.62))
    box(m, 'paint', (0, 6.0, 1.5), (3.4, 1.8, 3.4), (0.52, 0.55, 0.59))
    box(m, 'glass', (0, 6.3, 3.22), (3.0, 0.5, 0.05), (0.12, 0.16, 0.2))
    box(m, 'paint', (0, 7.4, 1.0), (2.2, 1.0, 2.2), (0.5, 0.53, 0.57))
    cylinder(m, 'metal', (0, 9.8, 1.0), 0.12, 4.0, (0.3, 0.3, 0.3), segments=8)
    box(m, 'metal', (0, 10.5, 1.0), (2.5, 0.1, 0.1), (0.3, 0.3, 0.3))
    box(m, 'glow_red', (0, 11.85, 1.0), (0.2, 0.2, 0.2), (1, 1, 1))
    for z in (-3.0, -6.0):
        revolve(m, 'paint', [(1.0, 5.0), (0.95, 8.0)], (0, 0, z), (0.42, 0.44, 0.48), 14)
        revolve(m, 'matte', [(0.9, 8.0), (0.9, 8.25)], (0, 0, z), (0.12, 0.12, 0.12), 14)
    for sx in (-1, 1):
        for z in (-3.5, 0.5):
            box(m, 'matte', (sx * 2.6, 3.5, z), (0.6, 0.5, 1.2), (0.9, 0.9, 0.9))  # boats
    for i, (nm, z, facing) in enumerate((('turret', 10.5, 0), ('turretMid', 6.5, 0), ('turretRear', -12.0, 180))):
        t = root.child(nm, (0, 3.2 if i != 1 else 5.2, z), quat_y(facing) if facing else None)
        revolve(t.mesh, 'paint', [(1.8, 0.0), (1.7, 1.0), (1.2, 1.3)], (0, 0, 0), (0.46, 0.49, 0.53), 14)
        box(t.mesh, 'paint', (0, 0.8, 0.3), (2.6, 1.0, 2.8), (0.46, 0.49, 0.53), top=(0.52, 0.55, 0.6))
        b = t.child('gunBarrel' if nm == 'turret' else nm + 'Barrel', (0, 0.8, 1.6), quat_x(-8))
        for sx in (-0.6, 0.0, 0.6):
            cylinder(b.mesh, 'metal', (sx, 0, 2.2), 0.14, 4.4, (0.25, 0.26, 0.28), axis='z', segments=10)
        if nm == 'turret':
            b.child('muzzle', (0, 0, 4.5))
    return root


# --- props ---------------------------------------------------------------------------------------------


def wood_texture():
    w, h = 64, 64
    px = []
    for y in range(h):
        for x in range(w):
            plank = (y // 16) % 2
            grain = 0.85 + 0.1 * math.sin(x * 0.45 + (y // 16) * 2.1 + math.sin(y * 0.7) * 0.6)
            c = (0.62, 0.44, 0.25) if plank else (0.55, 0.38, 0.21)
            edge = y % 16 in (0, 15) or x in (0, 63) or (3 <= x <= 5 and True) or (58 <= x <= 60)
            k = 0.45 if (y % 16 in (0, 15) or x in (0, 63)) else (0.75 if edge else grain)
            px += [int(c[0] * k * 255), int(c[1] * k * 255), int(c[2] * k * 255), 255]
    return Texture('wood planks', w, h, px)


def wrap_texture():
    w, h = 64, 64
    px = []
    for y in range(h):
        for x in range(w):
            dx, dy = (x % 16) - 8, (y % 16) - 8
            star = abs(dx) + abs(dy) < 4
            c = (0.95, 0.85, 0.3) if star else (0.78, 0.1, 0.14)
            px += [int(c[0] * 255), int(c[1] * 255), int(c[2] * 255), 255]
    return Texture('gift wrap', w, h, px)


def barrel():
    root = Node('barrel')
    m = root.child('drum').mesh
    red = (0.72, 0.16, 0.1)
    profile = [(0.28, 0.0), (0.3, 0.03), (0.3, 0.2), (0.315, 0.22), (0.3, 0.24), (0.3, 0.6), (0.315, 0.62), (0.3, 0.64),
               (0.3, 0.85), (0.28, 0.88)]
    colors = [red, red, shade(red, 0.7), shade(red, 0.7), red, shade(red, 0.7), shade(red, 0.7), red, red]
    revolve(m, 'paint', profile, (0, 0, 0), red, 18, colors=colors)
    revolve(m, 'paint', [(0.3, 0.38), (0.3, 0.48)], (0, 0.001, 0), (0.95, 0.78, 0.1), 18, caps=False)
    cylinder(m, 'metal', (0.12, 0.89, 0.0), 0.04, 0.03, (0.4, 0.4, 0.4), segments=8)
    return root


def crate():
    root = Node('crate')
    m = root.child('box').mesh
    box(m, 'wood', (0, 0.5, 0), (1.0, 1.0, 1.0), (1, 1, 1), uv=True)
    return root


def lamp_post():
    root = Node('lamp_post')
    m = root.child('pole').mesh
    dark = (0.18, 0.2, 0.22)
    revolve(m, 'metal', [(0.18, 0.0), (0.16, 0.35), (0.08, 0.45), (0.06, 5.0), (0.05, 5.3)], (0, 0, 0), dark, 12)
    box(m, 'metal', (0, 5.25, 0.6), (0.08, 0.08, 1.3), dark)
    box(m, 'metal', (0, 5.2, 1.3), (0.34, 0.16, 0.6), dark)
    box(m, 'glow_white', (0, 5.11, 1.3), (0.28, 0.03, 0.5), (1, 1, 1))
    root.child('light', (0, 5.0, 1.3))
    return root


def bench():
    root = Node('bench')
    m = root.child('seat').mesh
    wood = (0.55, 0.36, 0.2)
    iron = (0.15, 0.16, 0.17)
    for i in range(3):
        box(m, 'matte', (0, 0.45, -0.18 + i * 0.15), (1.8, 0.05, 0.12), wood, top=shade(wood, 1.1))
    for i in range(2):
        box(m, 'matte', (0, 0.62 + i * 0.16, -0.3 - i * 0.03), (1.8, 0.12, 0.04), wood, rot_x(-12))
    for sx in (-0.75, 0.75):
        box(m, 'metal', (sx, 0.22, 0.05), (0.06, 0.44, 0.06), iron)
        box(m, 'metal', (sx, 0.22, -0.25), (0.06, 0.44, 0.06), iron)
        box(m, 'metal', (sx, 0.65, -0.3), (0.06, 0.45, 0.05), iron, rot_x(-12))
        box(m, 'metal', (sx, 0.6, -0.05), (0.06, 0.04, 0.5), iron)
    return root


def hydrant():
    root = Node('hydrant')
    m = root.child('body').mesh
    red = (0.8, 0.12, 0.08)
    revolve(m, 'paint', [(0.17, 0.0), (0.17, 0.06), (0.12, 0.08), (0.12, 0.55), (0.15, 0.58), (0.13, 0.66), (0.07, 0.74),
                         (0.03, 0.78)], (0, 0, 0), red, 14)
    for a in (0, 180):
        cylinder(m, 'paint', apply(rot_y(a), (0.16, 0.42, 0)), 0.055, 0.12, (0.85, 0.8, 0.75), axis='x', segments=10)
    cylinder(m, 'paint', (0, 0.4, 0.16), 0.07, 0.1, (0.85, 0.8, 0.75), axis='z', segments=10)
    return root


def traffic_cone():
    root = Node('traffic_cone')
    m = root.child('cone').mesh
    orange, white = (0.95, 0.38, 0.05), (0.95, 0.95, 0.95)
    box(m, 'rubber', (0, 0.02, 0), (0.42, 0.04, 0.42), (0.1, 0.1, 0.1))
    revolve(m, 'paint', [(0.17, 0.04), (0.13, 0.25), (0.11, 0.32), (0.085, 0.45), (0.07, 0.52), (0.03, 0.7)], (0, 0, 0),
            orange, 16, colors=[orange, white, orange, white, orange])
    return root


def turntable():
    root = Node('turntable')
    base = root.child('base')
    revolve(base.mesh, 'metal', [(1.75, 0.0), (1.75, 0.12), (1.65, 0.16)], (0, 0, 0), (0.2, 0.21, 0.24), 32)
    revolve(base.mesh, 'glow_cyan', [(1.76, 0.05), (1.76, 0.09)], (0, 0, 0), (1, 1, 1), 32, caps=False)
    top = root.child('platform', (0, 0.16, 0))
    revolve(top.mesh, 'paint', [(1.6, 0.0), (1.6, 0.06), (1.5, 0.08)], (0, 0, 0), (0.62, 0.64, 0.68), 32)
    for k in range(8):
        box(top.mesh, 'matte', apply(rot_y(k * 45), (0, 0.085, 1.1)), (0.06, 0.01, 0.6), (0.35, 0.36, 0.4), rot_y(k * 45))
    return root


def gift_box():
    root = Node('gift_box')
    bx = root.child('box')
    box(bx.mesh, 'wrap', (0, 0.3, 0), (0.6, 0.6, 0.6), (1, 1, 1), uv=True)
    lid = root.child('lid', (0, 0.6, 0))
    box(lid.mesh, 'wrap', (0, 0.05, 0), (0.66, 0.1, 0.66), (1, 1, 1), uv=True)
    gold = (0.95, 0.8, 0.25)
    box(bx.mesh, 'paint', (0, 0.3, 0), (0.12, 0.605, 0.605), gold)
    box(bx.mesh, 'paint', (0, 0.3, 0), (0.605, 0.605, 0.12), gold)
    box(lid.mesh, 'paint', (0, 0.05, 0), (0.12, 0.105, 0.665), gold)
    box(lid.mesh, 'paint', (0, 0.05, 0), (0.665, 0.105, 0.12), gold)
    for a in (35, -35):
        box(lid.mesh, 'paint', (0.08 if a > 0 else -0.08, 0.16, 0), (0.2, 0.12, 0.06), gold, rot_z(a))
    return root


def mission_marker():
    root = Node('mission_marker')
    ring = root.child('ring', (0, 0.02, 0))
    revolve(ring.mesh, 'glow_yellow', [(1.5, 0.0), (1.5, 0.05), (1.3, 0.05), (1.3, 0.0)], (0, 0, 0), (1, 1, 1), 32, caps=False)
    arrow = root.child('arrow', (0, 2.6, 0))
    chevron = [(-0.45, 0.5), (0.0, 0.0), (0.45, 0.5), (0.45, 0.85), (0.0, 0.35), (-0.45, 0.85)]
    chevron = [(x, y - 0.45) for x, y in chevron]
    # a down-pointing chevron, seen from the front and the side
    prof = [(y, x) for x, y in chevron]
    extrude_x(arrow.mesh, 'glow_yellow', [(x, y) for x, y in chevron], -0.1, 0.1, (1, 1, 1))
    m2 = Mesh()
    extrude_x(m2, 'glow_yellow', [(x, y) for x, y in chevron], -0.1, 0.1, (1, 1, 1))
    for mat, g in m2.groups.items():
        verts = [(apply(rot_y(90), p), apply(rot_y(90), n), c, uv) for p, n, c, uv in zip(g['pos'], g['nrm'], g['col'], g['uv'])]
        arrow.mesh.add_raw(mat, verts, [tuple(g['idx'][i:i + 3]) for i in range(0, len(g['idx']), 3)])
    return root


# --- the set -------------------------------------------------------------------------------------------

C = hexc


def models():
    out = {}

    def robot(name, **kw):
        kw.update(name=name, robot=True)
        out[name] = ([humanoid(kw)], {})

    # campaign police robots: blue and white patrol unit, heavy black and gold, sleek silver and red
    robot('robot_police_0', scale=1.15, bulk=1.1, body=C('1f4fa8'), legs=C('2a3140'), trim=C('e8ecf2'), glow='glow_cyan',
          siren=True, antenna=True, gun_color=(0.15, 0.16, 0.2), gun_accent='glow_blue')
    robot('robot_police_1', scale=1.25, bulk=1.3, body=C('20242b'), legs=C('3a3d44'), trim=C('d4a020'), glow='glow_amber',
          crest=True, backpack=True, gun_length=0.95, gun_color=(0.2, 0.2, 0.22), gun_accent='glow_amber')
    robot('robot_police_2', scale=1.1, bulk=0.95, body=C('b8bec8'), legs=C('3c4250'), trim=C('c0262b'), glow='glow_red',
          ears=True, pistol=False, gun_length=0.65, gun_color=(0.3, 0.05, 0.05))
    # garage robots: the robot forms of the garage cars, with wheels on their backs and legs
    looks = [
        dict(body=C('f0f0f0'), legs=C('1a1a1e'), trim=C('1a1a1e'), glow='glow_blue', siren=True),
        dict(body=C('f2c40f'), legs=C('2b2b2b'), trim=C('2b2b2b'), glow='glow_cyan', crest=True, bulk=0.95),
        dict(body=C('3f7d3a'), legs=C('2d3328'), trim=C('9aa08c'), glow='glow_amber', bulk=1.3, backpack=True),
        dict(body=C('e86a1c'), legs=C('262626'), trim=C('f5f5f5'), glow='glow_white', ears=True),
        dict(body=C('6a2fb0'), legs=C('23212b'), trim=C('c8c8d2'), glow='glow_green', antenna=True, bulk=1.1),
    ]
    for i, look in enumerate(looks):
        look.setdefault('bulk', 1.15)
        robot(f'garage_robot_{i}', scale=1.2, windshield=True, back_wheels=True, leg_wheels=True, gun_length=0.8,
              gun_color=(0.2, 0.2, 0.22), **look)
    # soldiers: woodland, desert and urban
    soldier_looks = [
        dict(body=C('4f5b3a'), legs=C('4a5236'), vest=C('5e6b45'), helmet=C('4a5538'), boots=C('2b241c'), skin=SKIN[0]),
        dict(body=C('b59a6a'), legs=C('a88d5f'), vest=C('8f7a52'), helmet=C('9c8458'), boots=C('5a4630'), skin=SKIN[1],
             goggles=True),
        dict(body=C('2e3136'), legs=C('26282c'), vest=C('1c1e21'), helmet=C('1a1b1e'), boots=C('111111'), skin=SKIN[2],
             goggles=True, gloves=C('151515')),
    ]
    for i, look in enumerate(soldier_looks):
        out[f'soldier_{i}'] = ([humanoid(dict(name=f'soldier_{i}', backpack=True, belt=C('2a2a22'), **look))], {})
    out['civilian_0'] = ([humanoid(dict(name='civilian_0', body=C('3b6fb6'), legs=C('2b3a55'), hair=C('3a2a1c'),
                                        boots=C('4a3426'), skin=SKIN[0], gun=False, cap=C('c23b22')))], {})
    out['civilian_1'] = ([humanoid(dict(name='civilian_1', body=C('b8323c'), legs=C('222226'), hair=C('1d1410'),
                                        long_hair=True, boots=C('111111'), skin=SKIN[1], gun=False, bulk=0.9,
                                        arm=C('b8323c'), forearm=SKIN[1]))], {})
    # bikes
    out['motorbike_0'] = ([motorbike('motorbike_0', C('f2f4f7'), 'police', trim=C('1f4fa8'))], {})
    out['motorbike_1'] = ([motorbike('motorbike_1', C('d1231b'), 'sport')], {})
    out['motorbike_2'] = ([motorbike('motorbike_2', C('15161a'), 'cruiser')], {})
    out['flybike_0'] = ([flybike('flybike_0', C('1f4fa8'), 'fans', trim=C('e8ecf2'))], {})
    out['flybike_1'] = ([flybike('flybike_1', C('2b2e33'), 'fans_big', trim=C('e0a21a'))], {})
    out['flybike_2'] = ([flybike('flybike_2', C('c9ced6'), 'wings', trim=C('b3202a'))], {})
    # garage cars
    out['car_police'] = ([car('car_police', C('15171c'), kind='sedan', trim=C('0e0e10'), extras=('police',))], {})
    out['car_sports'] = ([car('car_sports', C('f2c40f'), kind='sports', height=1.18, wheel_r=0.33, trim=C('1a1a1a'),
                             extras=('spoiler',))], {})
    out['car_suv'] = ([car('car_suv', C('3f7d3a'), kind='suv', height=1.85, wheel_r=0.42, width=1.95, length=4.7,
                          trim=C('2a2a2a'), extras=('rack',))], {})
    out['car_van'] = ([car('car_van', C('eeeeea'), kind='van', height=2.1, wheel_r=0.36, width=1.95, length=4.9,
                          trim=C('e86a1c'), extras=('ladder',))], {})
    out['car_muscle'] = ([car('car_muscle', C('e86a1c'), kind='muscle', height=1.3, wheel_r=0.36, length=4.8,
                             trim=C('141414'), extras=('stripes',))], {})
    out['car_pickup'] = ([car('car_pickup', C('2657a8'), kind='pickup', height=1.8, wheel_r=0.4, width=1.95, length=5.2,
                             trim=C('2a2a2a'))], {})
    # traffic
    out['traffic_car_0'] = ([car('traffic_car_0', C('8a1c2b'), kind='sedan', trim=C('2a2a2a'))], {})
    out['traffic_car_1'] = ([car('traffic_car_1', C('5fa0c8'), kind='hatch', height=1.5, length=3.9, trim=C('2a2a2a'))], {})
    out['traffic_car_2'] = ([car('traffic_car_2', C('f4c20d'), kind='taxi', trim=C('1a1a1a'), extras=('taxi',))], {})
    # mechs
    out['mech_0'] = ([mech('mech_0', C('5a5f66'), C('a3291f'), 0)], {})
    out['mech_1'] = ([mech('mech_1', C('b09868'), C('4b4f33'), 1)], {})
    out['mech_2'] = ([mech('mech_2', C('2a3a5c'), C('d4a020'), 2)], {})
    out['aa_gun'] = ([aa_gun()], {})
    out['battleship'] = ([battleship()], {})
    out['barrel'] = ([barrel()], {})
    out['crate'] = ([crate()], {'wood': (wood_texture(), False)})
    out['lamp_post'] = ([lamp_post()], {})
    out['bench'] = ([bench()], {})
    out['hydrant'] = ([hydrant()], {})
    out['traffic_cone'] = ([traffic_cone()], {})
    out['turntable'] = ([turntable()], {})
    out['gift_box'] = ([gift_box()], {'wrap': (wrap_texture(), False)})
    out['mission_marker'] = ([mission_marker()], {})
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--out', default=os.path.join(here, '..', 'assets', 'models'))
    ap.add_argument('--only', nargs='*')
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, (roots, textured) in models().items():
        if args.only and name not in args.only:
            continue
        size = write_glb(os.path.join(args.out, name + '.glb'), roots, textured)
        total += size
        print(f'{name}.glb  {size // 1024} KB')
    print(f'total {total / 1024 / 1024:.2f} MB')
    return 0


if __name__ == '__main__':
    sys.exit(main())
