"""Small helpers shared by the content builders: JSON writing, scene objects,
composite meshes and the components our content uses.

Every asset file is written as {"assets": [...]} or a single asset, in the
format the engine's loader reads (see src/platform/assets/assets.h)."""

import json
import math
import os

import prices

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Where write() puts the files: the repository's assets/ unless build_all.py was given --out.
ASSETS = os.path.join(ROOT, "assets")


def _round(v):
    if isinstance(v, float):
        r = round(v, 4)
        return int(r) if r == int(r) and abs(r) < 1e6 else r
    if isinstance(v, list):
        return [_round(x) for x in v]
    if isinstance(v, dict):
        return {k: _round(x) for k, x in v.items()}
    return v


def _dump(value, indent=0):
    """JSON with short numeric arrays kept on one line, so files stay diffable."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {_dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(x, (dict, list)) for x in value) and len(value) <= 16:
            return json.dumps(value)
        if not value:
            return "[]"
        items = [pad + "  " + _dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


written = []


def write(rel_path, data):
    """Writes one asset file under ASSETS; a second write of the same file is a builder's mistake."""
    if rel_path in written:
        raise RuntimeError("assets/%s is written twice" % rel_path)
    path = os.path.join(ASSETS, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # What the shop sells is priced from one table (prices.py).
    text = _dump(_round(prices.apply(data))) + "\n"
    with open(path, "w") as f:
        f.write(text)
    written.append(rel_path)


# --- colours ---------------------------------------------------------------

def hexc(r, g, b, a=None):
    s = "#%02x%02x%02x" % (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))
    if a is not None:
        s += "%02x" % int(a * 255 + 0.5)
    return s


def shade(color, k):
    """`color` ("#rrggbb") multiplied by k (darker below 1, lighter above, clamped)."""
    r, g, b = (int(color[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return hexc(min(1, r * k), min(1, g * k), min(1, b * k))


# --- meshes ----------------------------------------------------------------

def part(primitive, position=(0, 0, 0), scale=(1, 1, 1), color="#ffffff", rotation=None):
    p = {"primitive": primitive, "position": list(position), "scale": list(scale), "color": color}
    if rotation:
        p["rotation"] = list(rotation)
    return p


def box(position, size, color, rotation=None):
    return part("Cube", position, size, color, rotation)


def mesh_asset(address, parts):
    return {"address": address, "asset": {"type": "Mesh", "parts": parts}}


def raw_mesh_asset(address, vertices, colors, triangles):
    return {"address": address, "asset": {"type": "Mesh", "vertices": vertices, "colors": colors,
                                          "triangles": triangles}}


def offset_parts(parts, dx=0, dy=0, dz=0, mirror_x=False):
    out = []
    for p in parts:
        q = dict(p)
        x, y, z = p["position"]
        if mirror_x:
            x = -x
            if "rotation" in q:
                rx, ry, rz = q["rotation"]
                q["rotation"] = [rx, -ry, -rz]
        q["position"] = [x + dx, y + dy, z + dz]
        out.append(q)
    return out


# --- scene objects and components ----------------------------------------

def obj(name, position=None, rotation=None, scale=None, layer=None, components=None, children=None,
        active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale) if isinstance(scale, (list, tuple)) else scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def material(color="#ffffff", curved=True, unlit=False, emission=None, blinking=False, transparent=False):
    m = {"color": color}
    if curved:
        m["curved"] = True
    if unlit:
        m["unlit"] = True
    if emission:
        m["emission"] = emission
    if blinking:
        m["blinking"] = True
    if transparent:
        m["transparent"] = True
    return m


def drawn(mesh, mat=None):
    """The two components that draw `mesh` with `mat`."""
    return [{"type": "MeshFilter", "mesh": mesh},
            {"type": "MeshRenderer", "material": mat or material()}]


def collider(size, center=(0, 0, 0), trigger=True):
    return {"type": "BoxCollider", "size": list(size), "center": list(center), "isTrigger": trigger}


def template(address, root, labels=None):
    a = {"address": address}
    if labels:
        a["labels"] = labels
    a["template"] = root
    return a


def data_asset(address, type_name, fields, labels=None):
    a = {"address": address}
    if labels:
        a["labels"] = labels
    a["asset"] = dict({"type": type_name}, **fields)
    return a


# --- procedural shapes ----------------------------------------------------

def sky_dome(address, bands, radius=450.0, segments=24):
    """A dome seen from inside, coloured by height: `bands` is a list of
    (elevation in degrees, "#rrggbb") from the horizon (or below) to the top."""
    vertices, colors, triangles = [], [], []
    rings = len(bands)
    for elev, col in bands:
        e = math.radians(elev)
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            vertices.append([radius * math.cos(e) * math.sin(a), radius * math.sin(e),
                             radius * math.cos(e) * math.cos(a)])
            colors.append(col)
    row = segments + 1
    for r in range(rings - 1):
        for s in range(segments):
            a = r * row + s
            b = a + 1
            c = a + row
            d = c + 1
            # Faces point inwards (the side a triangle's normal points to is its front).
            triangles += [a, c, b, b, c, d]
    return raw_mesh_asset(address, vertices, colors, triangles)


# Sprite shapes, by their number in the engine's list.
SPRITE_ROUNDED_RECT, SPRITE_CIRCLE, SPRITE_COIN, SPRITE_STAR = 1, 3, 6, 7


def sprite(address, shape, color, secondary=None, size=128):
    fields = {"shape": shape, "width": size, "height": size, "color": color}
    if secondary:
        fields["secondaryColor"] = secondary
        fields["outlineWidth"] = size / 10
    return data_asset(address, "Sprite", fields)


# --- pictures of models ----------------------------------------------------

SPRITE_MODEL, SPRITE_TIMES2 = 17, 18


def model_parts(root, show=(), frame=None, offset=None):
    """The drawn meshes of the object tree `root` (a template's root, as obj()
    makes it) for a Model sprite: each with the chain of placements from the
    root down to it. Inactive objects are left out unless their path ("/A/B",
    as a template's references write it) is in `show`; with `frame` (a path)
    only the meshes under it decide how an orthographic picture is fitted."""
    out = []

    def walk(o, chain, path, framing):
        here = "" if path is None else path + "/" + o["name"]
        if o.get("active", True) is False and here not in show:
            return
        placement = {}
        for key in ("position", "rotation", "scale"):
            if key in o:
                v = o[key]
                placement[key] = v if isinstance(v, list) else [v, v, v]
        chain = chain + [placement]
        framing = framing or here == frame
        comps = o.get("components", [])
        mesh = next((c["mesh"] for c in comps if c["type"] == "MeshFilter"), None)
        rend = next((c for c in comps if c["type"] == "MeshRenderer"), None)
        if mesh and rend and rend.get("enabled", True):
            p = {"mesh": mesh}
            color = rend.get("material", {}).get("color", "#ffffff")
            if color != "#ffffff":
                p["color"] = color
            if not framing:
                p["frame"] = False
            p["chain"] = chain
            out.append(p)
        for child in o.get("children", []):
            walk(child, chain, here, framing)

    walk(root, [{"position": list(offset)}] if offset else [], None, frame is None or frame == "")
    return out


def model_sprite(address, parts, size=128, **view):
    """A Model sprite of `parts` (model_parts); `view` holds its view fields
    (viewYaw, viewPitch, viewFov, viewEye, viewTarget, viewMargin, skyTop, skyBottom)."""
    if not parts:
        raise RuntimeError("%s: a picture of nothing (no drawn mesh)" % address)
    fields = {"shape": SPRITE_MODEL, "width": size, "height": size}
    fields.update(view)
    fields["model"] = parts
    return data_asset(address, "Sprite", fields)
