"""Track content: themes, their zones and segment templates, obstacles,
pickups and clouds. Everything is built from primitives.

Proportions: three lanes one unit apart (x = -1, 0, 1), a runner about one
unit tall, segments running along +z from their first path point at the
origin. The road is 3.6 units wide; scenery starts beyond x = +-2.6 so that
it never reaches into the lanes, also when a segment is mirrored."""

import math
import collections
import random
import zlib

import build_animations
import build_music
import build_sounds

from content import (box, model_parts, model_sprite, collider, data_asset, drawn, hexc, material, mesh_asset, obj, offset_parts, part,
                     shade, sky_dome, template, write)

OBSTACLE_LAYER = "Obstacle"  # 9
COIN_LAYER = "Coins"         # 8

# Sounds and animations the track content uses.
SOUNDS = build_sounds.TRACK
ANIMS = build_animations.TRACK


# --- obstacles --------------------------------------------------------------

def obstacle_templates():
    assets = []

    # A striped road barrier: one lane wide, knee-to-chest high.
    red, white = "#d8342c", "#f4f1ea"
    board = [box((-0.34 + 0.17 * i, 0.78, 0), (0.17, 0.32, 0.06), red if i % 2 == 0 else white) for i in range(5)]
    barricade = [
        box((-0.36, 0.45, 0), (0.08, 0.9, 0.08), "#5a5a5f"),
        box((0.36, 0.45, 0), (0.08, 0.9, 0.08), "#5a5a5f"),
        box((-0.36, 0.03, 0), (0.12, 0.06, 0.5), "#3a3a3e"),
        box((0.36, 0.03, 0), (0.12, 0.06, 0.5), "#3a3a3e"),
        box((0, 0.4, 0), (0.8, 0.12, 0.05), white),
        part("Sphere", (-0.36, 0.98, 0), (0.12, 0.12, 0.12), "#ffb000"),
        part("Sphere", (0.36, 0.98, 0), (0.12, 0.12, 0.12), "#ffb000"),
    ] + board
    assets.append(mesh_asset("BarricadeMesh", barricade))
    assets.append(template("ObstacleBarricade", obj(
        "ObstacleBarricade", layer=OBSTACLE_LAYER,
        components=[{"type": "SimpleBarricade"}, collider((0.85, 1.0, 0.3), (0, 0.5, 0))],
        children=[obj("Model", components=drawn("BarricadeMesh"))])))

    # Roadworks: a bin with traffic cones, a wider-looking block for one lane.
    orange = "#ff7a1a"
    cones = []
    for x in (-0.3, 0.3):
        cones += [part("Cone", (x, 0.3, -0.3), (0.28, 0.6, 0.28), orange),
                  part("Cylinder", (x, 0.33, -0.3), (0.2, 0.03, 0.2), white),
                  box((x, 0.02, -0.3), (0.34, 0.04, 0.34), "#2b2b2b")]
    roadworks = cones + [
        box((0, 0.45, 0.12), (0.8, 0.8, 0.55), "#2f7d46"),
        box((0, 0.88, 0.12), (0.86, 0.08, 0.6), "#245f36"),
        box((0, 0.45, -0.16), (0.82, 0.12, 0.02), "#e8e26a"),
    ]
    assets.append(mesh_asset("RoadworksMesh", roadworks))
    assets.append(template("ObstacleRoadworks", obj(
        "ObstacleRoadworks", layer=OBSTACLE_LAYER,
        components=[{"type": "SimpleBarricade"}, collider((0.85, 0.95, 0.8), (0, 0.47, 0))],
        children=[obj("Model", components=drawn("RoadworksMesh"))])))

    # A low hedge-and-rail across all lanes: jump over it.
    low = []
    for i in range(7):
        x = -1.5 + 0.5 * i
        low.append(box((x, 0.22, 0), (0.08, 0.44, 0.08), "#8a5a2b"))
    low += [box((0, 0.36, 0), (3.3, 0.08, 0.06), "#c98a3d"),
            box((0, 0.16, 0), (3.3, 0.08, 0.06), "#c98a3d"),
            box((0, 0.4, 0), (3.3, 0.04, 0.1), "#f2d16b")]
    assets.append(mesh_asset("LowFenceMesh", low))
    assets.append(template("ObstacleLowFence", obj(
        "ObstacleLowFence", layer=OBSTACLE_LAYER,
        components=[{"type": "AllLaneObstacle"}, collider((3.3, 0.45, 0.25), (0, 0.22, 0))],
        children=[obj("Model", components=drawn("LowFenceMesh"))])))

    # A banner on two posts across all lanes: slide under it.
    high = [
        box((-1.75, 0.85, 0), (0.12, 1.7, 0.12), "#44474f"),
        box((1.75, 0.85, 0), (0.12, 1.7, 0.12), "#44474f"),
        box((0, 1.0, 0), (3.4, 0.6, 0.06), "#2f6fd8"),
        box((0, 1.0, -0.035), (3.0, 0.36, 0.02), "#f7f7f7"),
        box((0, 0.72, -0.035), (3.4, 0.05, 0.02), "#ffd23f"),
        box((0, 1.35, 0), (3.5, 0.08, 0.1), "#44474f"),
        part("Sphere", (-1.75, 1.75, 0), (0.16, 0.16, 0.16), "#ff3b30"),
        part("Sphere", (1.75, 1.75, 0), (0.16, 0.16, 0.16), "#ff3b30"),
    ]
    assets.append(mesh_asset("HighBarMesh", high))
    # The box starts above a sliding runner (half height) and catches a standing or jumping one.
    assets.append(template("ObstacleHighBar", obj(
        "ObstacleHighBar", layer=OBSTACLE_LAYER,
        components=[{"type": "AllLaneObstacle"}, collider((3.4, 0.85, 0.25), (0, 1.1, 0))],
        children=[obj("Model", components=drawn("HighBarMesh"))])))

    # A round critter that scuttles across the lanes.
    fur, belly = "#7b4bb3", "#c9a6ea"
    critter_body = [
        part("Sphere", (0, 0.42, 0), (0.62, 0.5, 0.7), fur),
        part("Sphere", (0, 0.38, -0.12), (0.45, 0.36, 0.5), belly),
        part("Sphere", (-0.14, 0.62, -0.28), (0.16, 0.16, 0.1), "#ffffff"),
        part("Sphere", (0.14, 0.62, -0.28), (0.16, 0.16, 0.1), "#ffffff"),
        part("Sphere", (-0.14, 0.62, -0.33), (0.07, 0.07, 0.05), "#111111"),
        part("Sphere", (0.14, 0.62, -0.33), (0.07, 0.07, 0.05), "#111111"),
        part("Cone", (-0.2, 0.74, 0), (0.12, 0.22, 0.12), fur, (0, 0, 20)),
        part("Cone", (0.2, 0.74, 0), (0.12, 0.22, 0.12), fur, (0, 0, -20)),
    ]
    leg = [part("Capsule", (0, -0.1, 0), (0.1, 0.12, 0.1), shade(fur, 0.7))]
    assets.append(mesh_asset("CritterBodyMesh", critter_body))
    assets.append(mesh_asset("CritterLegMesh", leg))
    legs = []
    for name, x, z in (("LegFL", -0.2, -0.18), ("LegFR", 0.2, -0.18), ("LegBL", -0.2, 0.18), ("LegBR", 0.2, 0.18)):
        legs.append(obj(name, position=(x, 0.22, z), components=drawn("CritterLegMesh")))
    critter_components = [{"type": "PatrollingObstacle", "minTime": 2.5, "maxTime": 4.5},
                          collider((0.6, 0.75, 0.6), (0, 0.37, 0))]
    critter_components.append({"type": "Animator", "controller": ANIMS["critter_controller"]})
    critter_components[0]["animator"] = "/"
    critter_components.append({"type": "AudioSource", "volume": 0.35})
    critter_components[0]["patrollingSound"] = [SOUNDS["critter_walk"]]
    critter_components[0]["impactedSound"] = SOUNDS["critter_hit"]
    assets.append(template("ObstacleCritter", obj(
        "ObstacleCritter", layer=OBSTACLE_LAYER, components=critter_components,
        children=[obj("Model", children=[obj("Body", components=drawn("CritterBodyMesh"))] + legs)])))

    # A missile with a warhead nose and fins; modelled flying along +z (it is
    # turned to face the runner when placed).
    missile = [
        part("Cylinder", (0, 0, 0), (0.3, 0.4, 0.3), "#e9e9ee", (90, 0, 0)),
        part("Cone", (0, 0, 0.56), (0.3, 0.32, 0.3), "#e23b3b", (90, 0, 0)),
        part("Cylinder", (0, 0, 0.18), (0.31, 0.04, 0.31), "#e23b3b", (90, 0, 0)),
        part("Cylinder", (0, 0, -0.44), (0.22, 0.06, 0.22), "#3c3c44", (90, 0, 0)),
        box((0, 0.2, -0.32), (0.03, 0.22, 0.2), "#e23b3b"),
        box((0, -0.2, -0.32), (0.03, 0.22, 0.2), "#e23b3b"),
        box((0.2, 0, -0.32), (0.22, 0.03, 0.2), "#e23b3b"),
        box((-0.2, 0, -0.32), (0.22, 0.03, 0.2), "#e23b3b"),
    ]
    flame = [part("Cone", (0, 0, -0.62), (0.2, 0.3, 0.2), "#ffb347", (-90, 0, 0)),
             part("Cone", (0, 0, -0.58), (0.12, 0.2, 0.12), "#fff2a8", (-90, 0, 0))]
    assets.append(mesh_asset("MissileMesh", missile))
    assets.append(mesh_asset("MissileFlameMesh", flame))
    missile_components = [{"type": "Missile"}, collider((0.45, 0.45, 1.1), (0, 0.55, 0))]
    missile_components.append({"type": "Animator", "controller": ANIMS["missile_controller"]})
    missile_components[0]["animator"] = "/"
    missile_components.append({"type": "AudioSource", "volume": 0.4})
    missile_components[0]["movingSound"] = [SOUNDS["missile_fly"]]
    missile_components[0]["impactedSound"] = SOUNDS["missile_hit"]
    assets.append(template("ObstacleMissile", obj(
        "ObstacleMissile", layer=OBSTACLE_LAYER, components=missile_components,
        children=[obj("Model", position=(0, 0.55, 0), children=[
            obj("Body", components=drawn("MissileMesh")),
            obj("Flame", components=drawn("MissileFlameMesh", material(unlit=True)))])])))

    # Barriers knocked over by the runner play a short tumble (the base impact reaction).
    for a in assets:
        root = a.get("template")
        if not root:
            continue
        kinds = [c["type"] for c in root["components"]]
        if "SimpleBarricade" in kinds or "AllLaneObstacle" in kinds:
            root["components"].append({"type": "Animation", "clip": ANIMS["obstacle_knock"],
                                       "playAutomatically": False})
            root["components"].append({"type": "AudioSource", "volume": 0.6})
            root["components"][0]["impactedSound"] = SOUNDS["obstacle_hit"]
    # Every emitter plays into the mixer's sound-effects group, so the
    # settings' sound slider governs it.
    for a in assets:
        root = a.get("template")
        if root and any(c["type"] == "AudioSource" for c in root["components"]):
            root["components"].append({"type": "AssignOutputChannel", "mixerGroup": "SFX"})
    write("track/obstacles.json", {"assets": assets})


# --- pickups ----------------------------------------------------------------

def pickup_templates():
    gold, light = "#ffc928", "#fff0a0"
    # A golden fishbone: head, spine, ribs and tail, standing up to face the runner.
    fish = [
        part("Sphere", (0, 0, 0.3), (0.2, 0.22, 0.2), gold),
        part("Sphere", (0.05, 0.04, 0.37), (0.05, 0.05, 0.05), "#3a2a00"),
        part("Cylinder", (0, 0, 0), (0.05, 0.28, 0.05), gold, (90, 0, 0)),
        part("Cone", (0, 0, -0.34), (0.05, 0.16, 0.24), gold, (-90, 0, 0)),
    ]
    for i, z in enumerate((-0.16, -0.05, 0.06, 0.17)):
        h = 0.16 + 0.04 * (i if i < 2 else 3 - i)
        fish.append(box((0, 0, z), (0.03, h, 0.03), light))
    assets = [mesh_asset("FishboneMesh", fish)]
    # Turned sideways so the runner sees its profile.
    assets.append(template("Fishbone", obj(
        "Fishbone", layer=COIN_LAYER,
        components=[{"type": "Coin", "isPremium": False}, collider((0.5, 0.6, 0.5), (0, 0.5, 0))],
        children=[obj("Model", position=(0, 0.5, 0), rotation=(0, 90, 0), scale=0.8,
                      components=drawn("FishboneMesh", material(emission=hexc(0.18, 0.12, 0))))])))

    gem = [part("Cube", (0, 0, 0), (0.32, 0.32, 0.32), "#ff3ea5", (45, 0, 45)),
           part("Cube", (0, 0, 0), (0.22, 0.22, 0.22), "#ffc1e3", (0, 45, 0))]
    assets.append(mesh_asset("PremiumGemMesh", gem))
    assets.append(template("PremiumGem", obj(
        "PremiumGem", layer=COIN_LAYER,
        components=[{"type": "Coin", "isPremium": True}, collider((0.5, 0.6, 0.5), (0, 0.55, 0))],
        children=[obj("Model", position=(0, 0.55, 0),
                      components=drawn("PremiumGemMesh", material(emission=hexc(0.3, 0.05, 0.18))))])))
    write("track/pickups.json", {"assets": assets})


# --- clouds -------------------------------------------------------------------

def cloud_templates():
    assets = []
    rng = random.Random(7)
    for look, col in (("Day", "#ffffff"), ("Night", "#6d5a9e")):
        for n in range(3):
            puffs = []
            count = 4 + n
            for i in range(count):
                x = (i - (count - 1) / 2) * 1.6
                s = 2.0 + rng.random() * 1.4 - abs(x) * 0.25
                puffs.append(part("Sphere", (x, rng.random() * 0.6, rng.random() * 0.8), (s * 1.3, s, s), col))
            puffs.append(part("Sphere", (0, -0.4, 0), ((count + 1) * 1.5, 1.2, 2.4), shade(col, 0.92)))
            address = f"{look}Cloud{n + 1}"
            assets.append(mesh_asset(address + "Mesh", puffs))
            mat = material(col, curved=False, unlit=True) if look == "Night" else material(curved=False, unlit=True)
            assets.append(template(address, obj(address, components=drawn(address + "Mesh", mat))))
    write("track/clouds.json", {"assets": assets})


# --- scenery ----------------------------------------------------------------

class Look:
    """Colours and props of one theme's streets."""

    def __init__(self, name, road, lines, curb, ground, buildings, roofs, windows, trunk, crown, lamp_pole,
                 lamp_light, fence, neon=None, neon_line=False):
        self.__dict__.update(locals())


DAY = Look("Day", road="#4a4d55", lines="#f3f3f0", curb="#c9c4b8", ground="#79c25a",
           buildings=["#f2b880", "#e4d6a7", "#9fc5e8", "#f4a7a7", "#c3e0b5", "#e9c1f0"],
           roofs=["#b85c38", "#7a6a58", "#5b7d9a"], windows="#3e5b78", trunk="#7a5230",
           crown=["#4caf50", "#3d9140", "#66bb55"], lamp_pole="#3f4450", lamp_light="#ffe9a6",
           fence="#ffffff")
NIGHT = Look("NightTime", road="#1f1c2b", lines="#3ef2ff", curb="#3b3552", ground="#14121f",
             buildings=["#2a2540", "#1f2a3d", "#33213b", "#252533"], roofs=["#15131f", "#1b1b29"],
             windows="#ffd36b", trunk="#2e2233", crown=["#1f6f5f", "#23566f"], lamp_pole="#2a2638",
             lamp_light="#ff4fd8", fence="#8a7cff", neon=["#ff4fd8", "#3ef2ff", "#ffe24f", "#7cff6b"],
             neon_line=True)
TUTORIAL = Look("Tutorial", road="#585c66", lines="#ffd84a", curb="#d6d2c4", ground="#8fd16d",
                buildings=["#f7e1b5", "#cfe8f7"], roofs=["#e07b39"], windows="#4b6c8f", trunk="#7a5230",
                crown=["#58b85a"], lamp_pole="#3f4450", lamp_light="#ffe9a6", fence="#ffffff")


# The world's curve bends each vertex down by the square of its distance
# ahead of the camera, and a part is flat between its vertices: a road or a
# rail the length of its segment would run straight under the curve (a
# 52-unit road sinks 16 units at its far end, which opens a hole in the street
# in front of the camera). Parts along the track are laid in pieces no longer
# than this, in units; between two vertices the street then sags at most the
# curve strength (0.01) times a quarter of its square: 0.04 units.
CURVE_PIECE = 4.0


def along(x, y, length, size, colour):
    """Boxes of `size` (width, height) from z = 0 to `length` at (x, y), in pieces the world's curve can bend."""
    n = max(1, math.ceil(length / CURVE_PIECE - 1e-9))
    step = length / n
    return [box((x, y, step * (i + 0.5)), (size[0], size[1], step), colour) for i in range(n)]


def road_parts(look, length):
    parts = (along(0, -0.1, length, (3.6, 0.2), look.road) +
             along(-2.3, -0.02, length, (1.0, 0.24), look.curb) +
             along(2.3, -0.02, length, (1.0, 0.24), look.curb) +
             along(-1.81, 0.06, length, (0.04, 0.1), shade(look.curb, 0.8)) +
             along(1.81, 0.06, length, (0.04, 0.1), shade(look.curb, 0.8)) +
             along(-9.8, -0.16, length, (13.0, 0.1), look.ground) +
             along(9.8, -0.16, length, (13.0, 0.1), look.ground))
    glow = []
    # Dashed lines between the lanes.
    z = 0.5
    while z + 1.2 < length:
        for x in (-0.5, 0.5):
            (glow if look.neon_line else parts).append(box((x, 0.005, z + 0.6), (0.06, 0.01, 1.2), look.lines))
        z += 2.5
    return parts, glow


def building(look, rng, x_inner, z0, depth, side):
    """A block whose face looks at the road from x = x_inner (side -1: left, +1: right)."""
    width = 3.0 + rng.random() * 3.0
    height = 3.5 + rng.random() * 8.0
    col = rng.choice(look.buildings)
    cx = side * (x_inner + width / 2)
    cz = z0 + depth / 2
    parts = [box((cx, height / 2, cz), (width, height, depth), col),
             box((cx, height + 0.15, cz), (width + 0.3, 0.3, depth + 0.3), rng.choice(look.roofs))]
    glow = []
    # Windows and the door are flat panels just in front of the wall, facing
    # the road: of a thin box only that face is ever seen, at a sixth of the triangles.
    face = side * x_inner - side * 0.02

    def panel(y, z, width, tall, colour):
        return part("Quad", (face, y, z), (width, tall, 1), colour, (0, side * 90, 0))

    floors = int((height - 1.0) // 1.6)
    cols = max(1, int((depth - 0.6) // 1.4))
    for f in range(floors):
        for c in range(cols):
            y = 1.6 + f * 1.6
            z = z0 + 0.7 + c * ((depth - 1.4) / max(1, cols - 1) if cols > 1 else 0) + (depth / 2 - 0.7 if cols == 1 else 0)
            lit = look.neon and rng.random() < 0.55
            (glow if lit else parts).append(panel(y, z, 0.6, 0.7,
                                                  look.windows if lit or not look.neon else shade(col, 0.6)))
    # A door at street level.
    parts.append(panel(0.55, cz, 0.8, 1.1, shade(col, 0.55)))
    if look.neon and rng.random() < 0.7:
        sign = rng.choice(look.neon)
        glow.append(box((face - side * 0.06, min(height - 0.6, 3.0 + rng.random() * 2), cz), (0.06, 0.35, depth * 0.6), sign))
    return parts, glow


def tree(look, rng, x, z):
    h = 1.0 + rng.random() * 0.6
    s = 1.2 + rng.random() * 0.6
    return [part("Cylinder", (x, h / 2, z), (0.2, h / 2, 0.2), look.trunk),
            part("Sphere", (x, h + s * 0.35, z), (s, s * 1.1, s), rng.choice(look.crown)),
            part("Sphere", (x + 0.25, h + s * 0.6, z - 0.2), (s * 0.6, s * 0.6, s * 0.6), shade(rng.choice(look.crown), 1.1))]


def lamp(look, x, z, side):
    parts = [part("Cylinder", (x, 1.5, z), (0.09, 1.5, 0.09), look.lamp_pole),
             box((x - side * 0.35, 2.95, z), (0.75, 0.07, 0.07), look.lamp_pole),
             box((x, 0.05, z), (0.25, 0.1, 0.25), look.lamp_pole)]
    glow = [part("Sphere", (x - side * 0.7, 2.85, z), (0.26, 0.18, 0.26), look.lamp_light)]
    return parts, glow


def fence(look, length, x):
    parts = []
    z = 0.5
    while z < length:
        parts.append(box((x, 0.4, z), (0.08, 0.8, 0.08), look.fence))
        z += 1.0
    parts += along(x, 0.62, length, (0.05, 0.08), look.fence) + along(x, 0.3, length, (0.05, 0.08), look.fence)
    return parts


# How a theme furnishes its streets: its builders, the spacing of its trees and
# whether its park fences carry neon lights.
# Day and Night use the first set, the later themes the second.
SceneryKit = collections.namedtuple("SceneryKit", "building lamp tree avenue_step avenue_x avenue_z0 park_x "
                                                  "park_spread back_height park_lights")


def scenery(look, style, length, seed, kit=None):
    """Parts (lit) and glowing parts of one segment's surroundings."""
    kit = kit or FIRST_KIT
    rng = random.Random(seed)
    parts, glow = road_parts(look, length)
    for side in (-1, 1):
        if style in ("street", "avenue"):
            z = 0.0
            while z < length - 1.0:
                depth = min(length - z, 3.0 + rng.random() * 4.0)
                bp, bg = kit.building(look, rng, 3.2 + rng.random() * 0.8, z, depth - 0.4, side)
                parts += bp
                glow += bg
                z += depth
            for k in range(int(length // 10) + 1):
                lz = 5.0 + k * 10.0
                if lz < length:
                    lp, lg = kit.lamp(look, side * 2.55, lz, side)
                    parts += lp
                    glow += lg
            if style == "avenue":
                for k in range(int(length // kit.avenue_step)):
                    parts += kit.tree(look, rng, side * kit.avenue_x,
                                      kit.avenue_z0 + k * kit.avenue_step + rng.random())
        else:  # park, or the edge of town: fences, trees, the odd house further back
            parts += fence(look, length, side * 2.75)
            k = 1.0
            while k < length:
                parts += kit.tree(look, rng, side * (kit.park_x + rng.random() * kit.park_spread), k)
                k += 2.5 + rng.random() * 3.0
            if rng.random() < 0.8:
                bp, bg = kit.building(look, rng, kit.back_height, rng.random() * max(0.1, length - 8.0), 6.0, side)
                parts += bp
                glow += bg
            if kit.park_lights and look.neon:
                for k in range(int(length // 6)):
                    glow.append(part("Sphere", (side * 2.75, 0.95, 0.5 + k * 6.0), (0.14, 0.14, 0.14),
                                     rng.choice(look.neon)))
    return parts, glow


def segment_template(look, address, style, length, obstacles, slots, seed):
    parts, glow = scenery(look, style, length, seed)
    return segment_from_parts(address, parts, glow, length, obstacles, slots)


def segment_from_parts(address, parts, glow, length, obstacles, slots):
    assets = [mesh_asset(address + "Mesh", parts)]
    children = []
    points = max(2, int(round(length / 5.0)) + 1)
    path = [obj(f"Point{i}", position=(0, 0, length * i / (points - 1))) for i in range(points)]
    children.append(obj("PathParent", children=path))
    children.append(obj("Scenery", components=drawn(address + "Mesh")))
    if glow:
        assets.append(mesh_asset(address + "GlowMesh", glow))
        children.append(obj("Glow", components=drawn(address + "GlowMesh", material(unlit=True))))
    seg = {"type": "TrackSegment", "pathParent": "/PathParent",
           "possibleObstacles": obstacles, "obstaclePositions": slots}
    assets.append(template(address, obj(address, components=[seg], children=children)))
    return assets


BARRIERS = ["ObstacleBarricade", "ObstacleRoadworks"]
JUMP = ["ObstacleLowFence"]
SLIDE = ["ObstacleHighBar"]
CRITTER = ["ObstacleCritter"]
MISSILE = ["ObstacleMissile"]


def segments_for(look, prefix, zones):
    """zones: list of (zone length, [(name, style, length, obstacles, slots)]) or
    (zone length, [...], from distance, until distance); a segment named twice is built once."""
    assets = []
    theme_zones = []
    built = set()
    for zi, zone in enumerate(zones):
        zone_length, segs = zone[0], zone[1]
        refs = []
        for si, (name, style, length, obstacles, slots) in enumerate(segs):
            address = f"{prefix}_{name}"
            if address not in built:
                assets += segment_template(look, address, style, length, obstacles, slots, zlib.crc32(address.encode()))
                built.add(address)
            refs.append(address)
        theme_zones.append(window({"length": zone_length, "prefabList": refs}, *zone[2:]))
    return assets, theme_zones


def window(zone, start=0, until=0):
    """A zone open from `start` until `until` units into the run (0: from the start, for ever)."""
    if start:
        zone["fromDistance"] = start
    if until:
        zone["untilDistance"] = until
    return zone


# How a run gets harder the further it goes. A theme's zones come in three
# tiers, each open over a stretch of the run's distance: the warm-up zones
# until WARM_UNTIL, the busy ones from BUSY_FROM until BUSY_UNTIL, the rush
# ones from RUSH_FROM for ever. The track moves on only to an open zone
# (ThemeZone::OpenAt), so when the zones wrap round the warm-up is skipped,
# and past BUSY_UNTIL the rush zones alone come round: no empty stretches,
# every segment at the closest fair spacing (a slot every 16.5 units), and
# most obstacles fences and bars across all lanes, which no lane change
# clears and which must be timed: runners who miss some obstacles miss
# those.
# A zone's length is run by the runner, and the track is laid about 300
# units ahead of it: with these lengths the runner meets the warm-up until
# about 600 units (the top speed comes at about 450), the busy zones until
# about 1400 and the rush from there on.
WARM_UNTIL, BUSY_FROM, BUSY_UNTIL, RUSH_FROM = 500, 250, 2000, 1000


def tiers(segs_warm_a, segs_warm_b, busy_a, busy_b, rush_a, rush_b):
    return [(150, segs_warm_a, 0, WARM_UNTIL), (150, segs_warm_b, 0, WARM_UNTIL),
            (400, busy_a, BUSY_FROM, BUSY_UNTIL), (400, busy_b, BUSY_FROM, BUSY_UNTIL),
            (500, rush_a, RUSH_FROM, 0), (500, rush_b, RUSH_FROM, 0)]


def street_picture(address, segment_assets, sky_top, sky_horizon):
    parts, z = [], 0.0
    for seg in [a for a in segment_assets if "template" in a][:2]:
        points = next(c for c in seg["template"]["children"] if c["name"] == "PathParent")["children"]
        parts += model_parts(seg["template"], offset=(0, 0, z))
        z += points[-1]["position"][2]
    return model_sprite(address, parts, viewFov=60, viewEye=[0, 2.4, -1.5], viewTarget=[0, 1.1, 12],
                        skyTop=sky_top, skyBottom=sky_horizon)


def themes():
    # Day: a town centre, then a park side. The spacing gives a runner half a
    # second between finishing the move for one obstacle and having to start
    # the next at the top speed (16 units/s, moves of half a second): slots
    # lie 16.5 units apart and 8.5 from either end of their segment, so
    # neighbouring segments keep the same distance. A missile flies towards
    # the runner from the moment the runner enters the segment before its
    # own and meets it well before its slot: it has a long segment of its
    # own, with its one slot near the end, so that where it meets the runner
    # stays clear of the obstacles of whatever segment came before.
    day_missile = ("Avenue52", "avenue", 52, BARRIERS + MISSILE, [43 / 52])
    day_assets, day_zones = segments_for(DAY, "Day", tiers(
        [("Street17", "street", 17, BARRIERS, [0.5]),
         ("Street20", "street", 20, BARRIERS + JUMP, [0.5]),
         ("Avenue34", "avenue", 34, BARRIERS + SLIDE + JUMP, [0.25, 0.75]),
         day_missile],
        [("Park17", "park", 17, BARRIERS + CRITTER, [0.5]),
         ("Park34", "park", 34, CRITTER + JUMP + SLIDE, [0.25, 0.75]),
         ("Park50", "park", 50, BARRIERS + CRITTER + JUMP, [0.17, 0.5, 0.83]),
         ("Lawn12", "park", 12, [], [])],
        [("Street50", "street", 50, BARRIERS + JUMP + SLIDE, [0.17, 0.5, 0.83]),
         ("Avenue34", "avenue", 34, BARRIERS + SLIDE + JUMP, [0.25, 0.75]),
         ("Street34", "street", 34, BARRIERS + JUMP, [0.25, 0.75]),
         day_missile],
        [("Park34", "park", 34, CRITTER + JUMP + SLIDE, [0.25, 0.75]),
         ("Park50", "park", 50, BARRIERS + CRITTER + JUMP, [0.17, 0.5, 0.83]),
         ("Meadow50", "park", 50, JUMP + SLIDE + BARRIERS, [0.17, 0.5, 0.83])],
        [("Rush50", "avenue", 50, JUMP + SLIDE, [0.17, 0.5, 0.83]),
         ("Rush34", "street", 34, JUMP + SLIDE, [0.25, 0.75]),
         ("Street50", "street", 50, BARRIERS + JUMP + SLIDE, [0.17, 0.5, 0.83]),
         day_missile],
        [("Meadow50", "park", 50, JUMP + SLIDE + BARRIERS, [0.17, 0.5, 0.83]),
         ("Thicket50", "park", 50, CRITTER + JUMP + SLIDE, [0.17, 0.5, 0.83]),
         ("Thicket34", "park", 34, JUMP + SLIDE + CRITTER, [0.25, 0.75])]))
    night_missile = ("Strip52", "street", 52, BARRIERS + MISSILE, [43 / 52])
    night_assets, night_zones = segments_for(NIGHT, "Night", tiers(
        [night_missile,
         ("Strip34", "avenue", 34, BARRIERS + SLIDE, [0.25, 0.75]),
         ("Strip50", "street", 50, BARRIERS + JUMP, [0.17, 0.5, 0.83])],
        [("Boulevard20", "park", 20, CRITTER + BARRIERS, [0.5]),
         ("Boulevard50", "park", 50, CRITTER + JUMP + SLIDE, [0.17, 0.5, 0.83]),
         ("Boulevard52", "park", 52, BARRIERS + CRITTER + MISSILE, [43 / 52])],
        [("Strip50", "street", 50, BARRIERS + JUMP, [0.17, 0.5, 0.83]),
         ("Arcade50", "avenue", 50, BARRIERS + SLIDE + JUMP, [0.17, 0.5, 0.83]),
         night_missile],
        [("Boulevard50", "park", 50, CRITTER + JUMP + SLIDE, [0.17, 0.5, 0.83]),
         ("Boulevard34", "park", 34, JUMP + SLIDE, [0.25, 0.75]),
         ("Boulevard52", "park", 52, BARRIERS + CRITTER + MISSILE, [43 / 52])],
        [("Arcade50", "avenue", 50, BARRIERS + SLIDE + JUMP, [0.17, 0.5, 0.83]),
         ("Rush50", "street", 50, JUMP + SLIDE, [0.17, 0.5, 0.83]),
         ("Rush34", "avenue", 34, JUMP + SLIDE, [0.25, 0.75]),
         night_missile],
        [("Boulevard50", "park", 50, CRITTER + JUMP + SLIDE, [0.17, 0.5, 0.83]),
         ("Alley50", "park", 50, JUMP + SLIDE + BARRIERS, [0.17, 0.5, 0.83]),
         ("Boulevard52", "park", 52, BARRIERS + CRITTER + MISSILE, [43 / 52])]))
    # The tutorial: one zone per lesson (lane change, jump, slide); each
    # segment has one obstacle of the lesson's kind.
    tut_assets, tut_zones = segments_for(TUTORIAL, "Tutorial", [
        (100, [("Lanes20", "street", 20, BARRIERS[:1], [0.6]),
             ("Lanes25", "avenue", 25, BARRIERS[:1], [0.55])]),
        (100, [("Jump20", "park", 20, JUMP, [0.6]),
             ("Jump25", "park", 25, JUMP, [0.55])]),
        (100, [("Slide20", "avenue", 20, SLIDE, [0.6]),
             ("Slide25", "street", 25, SLIDE, [0.55])]),
    ])
    write("track/day/segments.json", {"assets": day_assets})
    write("track/night/segments.json", {"assets": night_assets})
    write("track/tutorial/segments.json", {"assets": tut_assets})

    # Each dome closes below the horizon in its horizon colour, so the curved
    # world never shows past its edge.
    skies = [
        sky_dome("DaySkyMesh", [(-90, "#cfe8f7"), (-10, "#cfe8f7"), (0, "#d9eefa"), (12, "#a8d4f5"), (35, "#6fb3ea"), (90, "#3d8fdc")]),
        sky_dome("NightSkyMesh", [(-90, "#2a1838"), (-10, "#2a1838"), (0, "#3b1f4d"), (10, "#24184a"), (35, "#120f33"), (90, "#06061a")]),
        sky_dome("TutorialSkyMesh", [(-90, "#f7e7c9"), (-10, "#f7e7c9"), (0, "#fbeed6"), (15, "#bfe0f5"), (90, "#5fa8e6")]),
    ]
    grounds = [
        # The menu's ground reaches past the sides of a landscape window's preview.
        mesh_asset("DayGroundMesh", [part("Cylinder", (0, -0.05, 0), (60, 0.05, 60), DAY.ground),
                                     box((0, 0.005, 0), (3.6, 0.02, 60), DAY.road),
                                     box((-0.5, 0.02, 0), (0.06, 0.01, 60), DAY.lines),
                                     box((0.5, 0.02, 0), (0.06, 0.01, 60), DAY.lines)]),
        mesh_asset("NightGroundMesh", [part("Cylinder", (0, -0.05, 0), (60, 0.05, 60), NIGHT.ground),
                                       box((0, 0.005, 0), (3.6, 0.02, 60), NIGHT.road),
                                       box((-0.5, 0.02, 0), (0.06, 0.01, 60), NIGHT.lines),
                                       box((0.5, 0.02, 0), (0.06, 0.01, 60), NIGHT.lines)]),
    ]
    # The shop's picture of a theme: its first street seen from above the
    # runner's lane, under its sky's colours (the dome's top and horizon).
    icons = [street_picture("DayIcon", day_assets, "#3d8fdc", "#d9eefa"),
             street_picture("NightTimeIcon", night_assets, "#06061a", "#3b1f4d")]
    write("track/skies.json", {"assets": skies + grounds + icons})

    def theme(address, name, zones, sky, ground, fog, clouds, cost, premium, labels, cloud_min, cloud_spread, count):
        return data_asset(address, "ThemeData", {
            "themeName": name, "cost": cost, "premiumCost": premium, "themeIcon": "DayIcon" if name == "Tutorial" else name + "Icon", "zones": zones,
            "collectiblePrefab": "Fishbone", "premiumCollectible": "PremiumGem",
            "cloudPrefabs": clouds, "cloudMinimumDistance": cloud_min, "cloudSpread": cloud_spread,
            "cloudNumber": count, "skyMesh": sky, "UIGroundMesh": ground, "fogColor": fog,
            "musicStems": build_music.stems(name)}, labels)

    write("themes/day.json", theme("Day", "Day", day_zones, "DaySkyMesh", "DayGroundMesh", "#cfe3f2",
                                   ["DayCloud1", "DayCloud2", "DayCloud3"], 0, 0, ["themeData"],
                                   [0, 22, 18], [60, 8, 12], 12))
    write("themes/night.json", theme("NightTime", "NightTime", night_zones, "NightSkyMesh", "NightGroundMesh",
                                     "#2b1c3d", ["NightCloud1", "NightCloud2", "NightCloud3"], 5000, 20,
                                     ["themeData"], [0, 26, 22], [70, 6, 14], 8))
    # Not labelled: the shop does not sell it; the track manager's scene field points at it.
    write("themes/tutorial.json", theme("Tutorial", "Tutorial", tut_zones, "TutorialSkyMesh", "DayGroundMesh",
                                        "#e4edf2", ["DayCloud1", "DayCloud2"], 0, 0, None,
                                        [0, 22, 18], [50, 6, 12], 8))


# --- the themes that came later ----------------------------------------------
#
# Each has its own streets (colours, houses, trees and lamps), sky, clouds,
# obstacles (the same kinds, sizes and boxes as the first themes', so the
# same moves clear them, in a look of their own) and music (build_music.py).

class ThemeLook(Look):
    """A Look with the props that set the later themes apart."""

    def __init__(self, name, tree_kind, roof_kind, lamp_kind, **colours):
        Look.__init__(self, name, **colours)
        self.tree_kind, self.roof_kind, self.lamp_kind = tree_kind, roof_kind, lamp_kind


CANYON = ThemeLook("Canyon", "cactus", "flat", "lantern", road="#6b5446", lines="#ffe3a3", curb="#e0ad78",
                   ground="#d88a4a", buildings=["#e5b07a", "#c97b4a", "#efc898", "#b9673f", "#dd9a63"],
                   roofs=["#a35a34", "#8c4b2b", "#c98d5a"], windows="#4a2a1c", trunk="#6d8f3a",
                   crown=["#3f8f4f", "#4e9e55", "#357a43"], lamp_pole="#5b3a24", lamp_light="#ffcf6b",
                   fence="#8b5a35")
WINTER = ThemeLook("Winter", "pine", "pitched", "lantern", road="#6f7a88", lines="#ffffff", curb="#e8eef5",
                   ground="#f3f7fb", buildings=["#8d5a3b", "#a8683f", "#c98b5a", "#6d4c41", "#b5735a"],
                   roofs=["#ffffff", "#f1f6fb"], windows="#ffd27a", trunk="#5d4037",
                   crown=["#1f5e3a", "#23704a", "#2e7d50"], lamp_pole="#2f3440", lamp_light="#ffe2a0",
                   fence="#7b5236", neon=["#ffd27a"])
CANDY = ThemeLook("Candy", "lollipop", "pitched", "cane", road="#5d3a2a", lines="#ffffff", curb="#ffc2e0",
                  ground="#a8e6cf", buildings=["#c68642", "#ffb3d9", "#b3e5ff", "#fff0a8", "#e6a06a", "#d7b8ff"],
                  roofs=["#ffffff", "#ff8fc7", "#8fd3ff"], windows="#7a3f8f", trunk="#ffffff",
                  crown=["#ff4f9a", "#4fc3f7", "#ffd54f", "#9ccc65", "#ba68c8"], lamp_pole="#ffffff",
                  lamp_light="#ff4f9a", fence="#ff6fa8")
LATER_LOOKS = [CANYON, WINTER, CANDY]


def _cactus(look, rng, x, z):
    h = 1.4 + rng.random() * 1.2
    col = rng.choice(look.crown)
    parts = [part("Capsule", (x, h / 2, z), (0.36, h / 2, 0.36), col)]
    for side in (-1, 1):
        if rng.random() < 0.8:
            y = h * (0.35 + rng.random() * 0.25)
            parts += [part("Capsule", (x + side * 0.3, y, z), (0.2, 0.12, 0.2), col, (0, 0, 90)),
                      part("Capsule", (x + side * 0.42, y + 0.28, z), (0.2, 0.3, 0.2), col)]
    parts.append(part("Sphere", (x, h + 0.02, z), (0.14, 0.1, 0.14), "#ff6f91"))
    return parts


def _pine(look, rng, x, z):
    h = 1.8 + rng.random() * 1.4
    col = rng.choice(look.crown)
    parts = [part("Cylinder", (x, 0.3, z), (0.22, 0.3, 0.22), look.trunk)]
    for i in range(3):
        y = 0.6 + i * h * 0.28
        s = 1.5 - i * 0.38
        parts += [part("Cone", (x, y + 0.45, z), (s, 0.9, s), col),
                  part("Cone", (x, y + 0.75, z), (s * 0.55, 0.35, s * 0.55), "#ffffff")]
    return parts


def _lollipop(look, rng, x, z):
    h = 1.6 + rng.random() * 0.8
    col = rng.choice(look.crown)
    return [part("Cylinder", (x, h / 2, z), (0.1, h / 2, 0.1), "#ffffff"),
            part("Cylinder", (x, h + 0.45, z), (1.1, 0.12, 1.1), col, (90, 0, 0)),
            part("Cylinder", (x, h + 0.45, z), (0.7, 0.13, 0.7), "#ffffff", (90, 0, 0)),
            part("Cylinder", (x, h + 0.45, z), (0.35, 0.14, 0.35), col, (90, 0, 0))]


def later_tree(look, rng, x, z):
    return {"cactus": _cactus, "pine": _pine, "lollipop": _lollipop}[look.tree_kind](look, rng, x, z)


def later_lamp(look, x, z, side):
    if look.lamp_kind == "cane":
        # A candy cane: a striped pole with a hook over the pavement and a sweet hanging from it.
        parts = [part("Cylinder", (x, 0.35 + 0.7 * i, z), (0.12, 0.35, 0.12), "#ffffff" if i % 2 else "#e53950")
                 for i in range(4)]
        parts.append(part("Capsule", (x - side * 0.3, 2.85, z), (0.12, 0.32, 0.12), "#e53950", (0, 0, 90)))
        glow = [part("Sphere", (x - side * 0.6, 2.55, z), (0.3, 0.3, 0.3), look.lamp_light)]
        return parts, glow
    # A lantern on a wooden (or iron) post.
    parts = [box((x, 1.3, z), (0.14, 2.6, 0.14), look.lamp_pole),
             box((x - side * 0.3, 2.55, z), (0.65, 0.08, 0.08), look.lamp_pole),
             box((x - side * 0.58, 2.25, z), (0.24, 0.05, 0.24), look.lamp_pole)]
    glow = [box((x - side * 0.58, 2.05, z), (0.2, 0.32, 0.2), look.lamp_light)]
    return parts, glow


def later_building(look, rng, x_inner, z0, depth, side):
    parts, glow = building(look, rng, x_inner, z0, depth, side)
    if look.roof_kind == "pitched":
        # The flat roof slab becomes a ridge along the street: a square beam turned on its edge.
        slab = parts[1]
        width = slab["scale"][0] - 0.3
        s = width / math.sqrt(2)
        y = slab["position"][1] - 0.15
        parts[1] = part("Cube", (slab["position"][0], y, slab["position"][2]), (s, s, depth + 0.2), slab["color"],
                        (0, 0, 45))
    else:
        # Adobe: a parapet with beam ends poking out under it.
        slab = parts[1]
        cx, top, cz = slab["position"]
        parts.append(box((cx, top + 0.3, cz), (slab["scale"][0] - 0.2, 0.3, slab["scale"][2] - 0.2),
                         shade(slab["color"], 1.15)))
        face = side * x_inner - side * 0.1
        for k in range(int(depth // 1.2)):
            parts.append(part("Cylinder", (face, top - 0.5, z0 + 0.6 + k * 1.2), (0.12, 0.2, 0.12), "#6d4328",
                              (0, 0, 90)))
    return parts, glow


FIRST_KIT = SceneryKit(building, lamp, tree, 8, 2.45, 2.0, 3.6, 3.0, 7.5, True)
LATER_KIT = SceneryKit(later_building, later_lamp, later_tree, 9, 2.5, 2.5, 3.8, 3.5, 7.8, False)


def later_scenery(look, style, length, seed):
    """Parts (lit) and glowing parts of one segment's surroundings in a later theme."""
    return scenery(look, style, length, seed, LATER_KIT)


# Obstacle looks of the later themes: (barrier, roadworks, low, high, critter fur and belly, missile colours).
def later_obstacle_meshes(theme):
    if theme == "Canyon":
        plank, dark = "#b07a45", "#7a4e27"
        barrier = [box((0, 0.25, 0), (0.8, 0.5, 0.4), plank), box((0.05, 0.72, 0), (0.6, 0.44, 0.36), shade(plank, 1.1))]
        for y, w in ((0.25, 0.8), (0.72, 0.6)):
            barrier += [box((0, y, -0.205), (w, 0.06, 0.02), dark), box((0, y + 0.12, -0.205), (w, 0.04, 0.02), dark),
                        box((-w / 2 + 0.03, y, -0.205), (0.05, 0.44 if w > 0.7 else 0.4, 0.02), dark),
                        box((w / 2 - 0.03, y, -0.205), (0.05, 0.44 if w > 0.7 else 0.4, 0.02), dark)]
        works = [part("Cylinder", (0, 0.16, 0.1), (0.62, 0.16, 0.62), "#c0663a"),
                 part("Capsule", (0, 0.6, 0.1), (0.3, 0.36, 0.3), "#3f8f4f"),
                 part("Capsule", (-0.25, 0.62, 0.1), (0.14, 0.2, 0.14), "#3f8f4f", (0, 0, 50)),
                 part("Capsule", (0.25, 0.7, 0.1), (0.14, 0.2, 0.14), "#3f8f4f", (0, 0, -50)),
                 part("Sphere", (0, 0.95, 0.1), (0.12, 0.08, 0.12), "#ffd23f"),
                 box((0, 0.06, -0.3), (0.8, 0.12, 0.18), "#8c6a4a")]
        low = [part("Cylinder", (0, 0.22, 0), (0.42, 1.65, 0.42), "#8d5a32", (0, 0, 90)),
               part("Cylinder", (-1.66, 0.22, 0), (0.36, 0.02, 0.36), "#d8b07a", (0, 0, 90)),
               part("Cylinder", (1.66, 0.22, 0), (0.36, 0.02, 0.36), "#d8b07a", (0, 0, 90)),
               part("Sphere", (-0.8, 0.08, -0.2), (0.3, 0.18, 0.25), "#9e8a76"),
               part("Sphere", (0.9, 0.08, -0.2), (0.26, 0.16, 0.22), "#9e8a76")]
        high = [box((-1.75, 0.85, 0), (0.16, 1.7, 0.16), "#6d4328"), box((1.75, 0.85, 0), (0.16, 1.7, 0.16), "#6d4328"),
                box((0, 1.02, 0), (3.4, 0.62, 0.08), "#c98a4a"), box((0, 1.02, -0.045), (3.0, 0.4, 0.02), "#f3deb0"),
                box((0, 0.72, -0.045), (3.4, 0.05, 0.03), "#6d4328"), box((0, 1.32, -0.045), (3.4, 0.05, 0.03), "#6d4328"),
                part("Sphere", (-1.75, 1.75, 0), (0.18, 0.12, 0.18), "#d8b07a"),
                part("Sphere", (1.75, 1.75, 0), (0.18, 0.12, 0.18), "#d8b07a")]
        return barrier, works, low, high, ("#c2884d", "#f0d3a0"), ("#b87333", "#3a7d44", "#ffcf6b")
    if theme == "Winter":
        snow = "#fbfdff"
        barrier = [part("Sphere", (0, 0.24, 0), (0.62, 0.5, 0.6), snow), part("Sphere", (0, 0.62, 0), (0.44, 0.38, 0.42), snow),
                   part("Sphere", (0, 0.9, 0), (0.3, 0.28, 0.3), snow),
                   part("Cone", (0, 0.9, -0.2), (0.06, 0.16, 0.06), "#ff7a1a", (-90, 0, 0)),
                   part("Sphere", (-0.06, 0.95, -0.13), (0.04, 0.04, 0.03), "#111111"),
                   part("Sphere", (0.06, 0.95, -0.13), (0.04, 0.04, 0.03), "#111111"),
                   part("Cylinder", (0, 1.06, 0), (0.26, 0.02, 0.26), "#263238"),
                   part("Cylinder", (0, 1.14, 0), (0.17, 0.09, 0.17), "#263238"),
                   part("Cylinder", (0, 0.76, 0), (0.36, 0.04, 0.34), "#d62828"),
                   box((0.12, 0.66, -0.16), (0.07, 0.2, 0.02), "#d62828")]
        works = [box((-0.2, 0.2, 0.1), (0.4, 0.4, 0.4), "#a7d8f0"), box((0.22, 0.2, 0.05), (0.38, 0.4, 0.42), "#b9e2f5"),
                 box((0, 0.58, 0.1), (0.4, 0.36, 0.4), "#cdeaf8"),
                 box((0, 0.08, -0.3), (0.7, 0.05, 0.22), "#c0392b"), box((-0.3, 0.14, -0.3), (0.04, 0.12, 0.22), "#7b5236"),
                 box((0.3, 0.14, -0.3), (0.04, 0.12, 0.22), "#7b5236"), box((0, 0.9, 0.1), (0.46, 0.1, 0.46), snow)]
        low = [part("Capsule", (0, 0.12, 0.05), (0.5, 1.7, 0.5), snow, (0, 0, 90)),
               box((0, 0.36, 0), (3.3, 0.08, 0.08), "#7b5236")] + \
              [box((-1.5 + 0.6 * i, 0.25, 0), (0.08, 0.5, 0.08), "#7b5236") for i in range(6)]
        high = [box((-1.75, 0.85, 0), (0.14, 1.7, 0.14), "#7b5236"), box((1.75, 0.85, 0), (0.14, 1.7, 0.14), "#7b5236"),
                box((0, 1.25, 0), (3.6, 0.22, 0.16), "#7b5236"), box((0, 1.38, 0), (3.7, 0.08, 0.22), snow)] + \
               [part("Cone", (-1.55 + 0.2 * i, 0.98 + 0.08 * (i % 2), 0), (0.12, 0.5 - 0.16 * (i % 2), 0.12), "#d9f2ff",
                     (180, 0, 0)) for i in range(16)]
        return barrier, works, low, high, ("#eef6ff", "#9fc9ec"), ("#e3f2fd", "#1e88e5", "#b3e5fc")
    # Candy
    barrier = [part("Cylinder", (0, 0.22, 0), (0.7, 0.22, 0.6), "#ff8fc7"),
               part("Sphere", (0, 0.55, 0), (0.72, 0.5, 0.62), "#fff6fb"),
               part("Sphere", (0, 0.85, 0), (0.4, 0.3, 0.36), "#ff4f9a"),
               part("Sphere", (0, 1.0, 0), (0.13, 0.13, 0.13), "#e53935")] + \
              [box((0.3 * math.cos(a), 0.6, -0.28 + 0.05 * math.sin(a)), (0.08, 0.03, 0.03), c, (0, 0, 30))
               for a, c in ((0.3, "#4fc3f7"), (1.4, "#ffd54f"), (2.6, "#9ccc65"))]
    works = [part("Cylinder", (0, 0.1 + 0.2 * i, 0.1), (0.72, 0.09, 0.6), c)
             for i, c in enumerate(("#ffb3d9", "#b3e5ff", "#fff0a8", "#c5e1a5"))] + \
            [part("Cylinder", (0, 0.2 + 0.2 * i, 0.1), (0.66, 0.04, 0.55), "#fffdf7") for i in range(3)] + \
            [part("Sphere", (0, 0.92, 0.1), (0.2, 0.16, 0.2), "#e53935")]
    low = []
    for i in range(7):
        x = -1.5 + 0.5 * i
        low += [part("Cylinder", (x, 0.11, 0), (0.1, 0.11, 0.1), "#e53950"),
                part("Cylinder", (x, 0.33, 0), (0.1, 0.11, 0.1), "#ffffff")]
    low += [box((0, 0.36, 0), (3.3, 0.08, 0.08), "#e53950"), box((0, 0.16, 0), (3.3, 0.08, 0.08), "#ffffff"),
            box((0, 0.42, 0), (3.3, 0.04, 0.1), "#ffd1e8")]
    high = [part("Cylinder", (-1.75, 0.85, 0), (0.16, 0.85, 0.16), "#ffffff"),
            part("Cylinder", (1.75, 0.85, 0), (0.16, 0.85, 0.16), "#ffffff"),
            box((0, 1.02, 0), (3.4, 0.6, 0.1), "#6d3b1f")] + \
           [box((-1.4 + 0.4 * i, 1.02, -0.06), (0.34, 0.26, 0.03), "#8d5330") for i in range(8)] + \
           [box((0, 0.71, -0.05), (3.4, 0.05, 0.03), "#ff8fc7"),
            part("Sphere", (-1.75, 1.75, 0), (0.28, 0.28, 0.28), "#ff4f9a"),
            part("Sphere", (1.75, 1.75, 0), (0.28, 0.28, 0.28), "#4fc3f7")] + \
           [part("Cylinder", (x, 0.3 + 0.4 * i, 0), (0.17, 0.06, 0.17), "#e53950", (0, 0, 0))
            for x in (-1.75, 1.75) for i in range(4)]
    return barrier, works, low, high, ("#66d17a", "#c8f7c5"), ("#ff8fc7", "#ffffff", "#ffd54f")


def later_obstacles(theme):
    """The theme's five obstacles; the boxes are the first themes' (fair_obstacles_test checks them all)."""
    barrier, works, low, high, (fur, belly), (body, stripe, flame_col) = later_obstacle_meshes(theme)
    assets = [mesh_asset(theme + "BarricadeMesh", barrier), mesh_asset(theme + "RoadworksMesh", works),
              mesh_asset(theme + "LowFenceMesh", low), mesh_asset(theme + "HighBarMesh", high)]

    def barrier_kind(name, kind, box_size, centre, mesh):
        return template(name, obj(name, layer=OBSTACLE_LAYER, components=[
            {"type": kind, "impactedSound": SOUNDS["obstacle_hit"]}, collider(box_size, centre),
            {"type": "Animation", "clip": ANIMS["obstacle_knock"], "playAutomatically": False},
            {"type": "AudioSource", "volume": 0.6}, {"type": "AssignOutputChannel", "mixerGroup": "SFX"}],
            children=[obj("Model", components=drawn(mesh))]))

    assets += [barrier_kind(theme + "Barricade", "SimpleBarricade", (0.85, 1.0, 0.3), (0, 0.5, 0), theme + "BarricadeMesh"),
               barrier_kind(theme + "Roadworks", "SimpleBarricade", (0.85, 0.95, 0.8), (0, 0.47, 0), theme + "RoadworksMesh"),
               barrier_kind(theme + "LowFence", "AllLaneObstacle", (3.3, 0.45, 0.25), (0, 0.22, 0), theme + "LowFenceMesh"),
               barrier_kind(theme + "HighBar", "AllLaneObstacle", (3.4, 0.85, 0.25), (0, 1.1, 0), theme + "HighBarMesh")]

    # The walker: the critter's build (its clips move these children), in the theme's colours and ears.
    ears = {"Canyon": [part("Cone", (x * 0.2, 0.8, 0), (0.14, 0.32, 0.1), fur, (0, 0, -x * 10)) for x in (-1, 1)],
            "Winter": [part("Sphere", (x * 0.18, 0.78, 0), (0.14, 0.14, 0.14), belly) for x in (-1, 1)],
            "Candy": [part("Sphere", (x * 0.2, 0.76, 0), (0.16, 0.16, 0.12), fur) for x in (-1, 1)]}[theme]
    walker = [part("Sphere", (0, 0.42, 0), (0.62, 0.5, 0.7), fur),
              part("Sphere", (0, 0.38, -0.12), (0.45, 0.36, 0.5), belly),
              part("Sphere", (-0.14, 0.62, -0.28), (0.16, 0.16, 0.1), "#ffffff"),
              part("Sphere", (0.14, 0.62, -0.28), (0.16, 0.16, 0.1), "#ffffff"),
              part("Sphere", (-0.14, 0.62, -0.33), (0.07, 0.07, 0.05), "#111111"),
              part("Sphere", (0.14, 0.62, -0.33), (0.07, 0.07, 0.05), "#111111")] + ears
    assets += [mesh_asset(theme + "CritterBodyMesh", walker),
               mesh_asset(theme + "CritterLegMesh", [part("Capsule", (0, -0.1, 0), (0.1, 0.12, 0.1), shade(fur, 0.7))])]
    legs = [obj(n, position=(x, 0.22, z), components=drawn(theme + "CritterLegMesh"))
            for n, x, z in (("LegFL", -0.2, -0.18), ("LegFR", 0.2, -0.18), ("LegBL", -0.2, 0.18), ("LegBR", 0.2, 0.18))]
    assets.append(template(theme + "Critter", obj(theme + "Critter", layer=OBSTACLE_LAYER, components=[
        {"type": "PatrollingObstacle", "minTime": 2.5, "maxTime": 4.5, "animator": "/",
         "patrollingSound": [SOUNDS["critter_walk"]], "impactedSound": SOUNDS["critter_hit"]},
        collider((0.6, 0.75, 0.6), (0, 0.37, 0)),
        {"type": "Animator", "controller": ANIMS["critter_controller"]},
        {"type": "AudioSource", "volume": 0.35}, {"type": "AssignOutputChannel", "mixerGroup": "SFX"}],
        children=[obj("Model", children=[obj("Body", components=drawn(theme + "CritterBodyMesh"))] + legs)])))

    missile = [part("Cylinder", (0, 0, 0), (0.3, 0.4, 0.3), body, (90, 0, 0)),
               part("Cone", (0, 0, 0.56), (0.3, 0.32, 0.3), stripe, (90, 0, 0)),
               part("Cylinder", (0, 0, 0.18), (0.31, 0.04, 0.31), stripe, (90, 0, 0)),
               part("Cylinder", (0, 0, -0.18), (0.31, 0.04, 0.31), stripe, (90, 0, 0)),
               part("Cylinder", (0, 0, -0.44), (0.22, 0.06, 0.22), shade(body, 0.5), (90, 0, 0))] + \
              [box(p, s, stripe) for p, s in (((0, 0.2, -0.32), (0.03, 0.22, 0.2)), ((0, -0.2, -0.32), (0.03, 0.22, 0.2)),
                                              ((0.2, 0, -0.32), (0.22, 0.03, 0.2)), ((-0.2, 0, -0.32), (0.22, 0.03, 0.2)))]
    flame = [part("Cone", (0, 0, -0.62), (0.2, 0.3, 0.2), flame_col, (-90, 0, 0)),
             part("Cone", (0, 0, -0.58), (0.12, 0.2, 0.12), "#fff8d0", (-90, 0, 0))]
    assets += [mesh_asset(theme + "MissileMesh", missile), mesh_asset(theme + "MissileFlameMesh", flame)]
    assets.append(template(theme + "Missile", obj(theme + "Missile", layer=OBSTACLE_LAYER, components=[
        {"type": "Missile", "animator": "/", "movingSound": [SOUNDS["missile_fly"]], "impactedSound": SOUNDS["missile_hit"]},
        collider((0.45, 0.45, 1.1), (0, 0.55, 0)),
        {"type": "Animator", "controller": ANIMS["missile_controller"]},
        {"type": "AudioSource", "volume": 0.4}, {"type": "AssignOutputChannel", "mixerGroup": "SFX"}],
        children=[obj("Model", position=(0, 0.55, 0), children=[
            obj("Body", components=drawn(theme + "MissileMesh")),
            obj("Flame", components=drawn(theme + "MissileFlameMesh", material(unlit=True)))])])))
    return assets


# Segments of a later theme by tier; the kinds name the theme's own obstacles.
LB, LJ, LS, LC, LM = ["Barricade", "Roadworks"], ["LowFence"], ["HighBar"], ["Critter"], ["Missile"]


def later_zones():
    missile = ("Boulevard52", "avenue", 52, LB + LM, [43 / 52])
    return tiers(
        [("Lane17", "street", 17, LB, [0.5]), ("Lane20", "street", 20, LB + LJ, [0.5]),
         ("Square34", "avenue", 34, LB + LS + LJ, [0.25, 0.75]), missile],
        [("Edge17", "park", 17, LB + LC, [0.5]), ("Edge34", "park", 34, LC + LJ + LS, [0.25, 0.75]),
         ("Edge50", "park", 50, LB + LC + LJ, [0.17, 0.5, 0.83]), ("Green12", "park", 12, [], [])],
        [("Main50", "street", 50, LB + LJ + LS, [0.17, 0.5, 0.83]), ("Square34", "avenue", 34, LB + LS + LJ, [0.25, 0.75]),
         ("Lane34", "street", 34, LB + LJ, [0.25, 0.75]), missile],
        [("Edge34", "park", 34, LC + LJ + LS, [0.25, 0.75]), ("Edge50", "park", 50, LB + LC + LJ, [0.17, 0.5, 0.83]),
         ("Field50", "park", 50, LJ + LS + LB, [0.17, 0.5, 0.83])],
        [("Rush50", "avenue", 50, LJ + LS, [0.17, 0.5, 0.83]), ("Rush34", "street", 34, LJ + LS, [0.25, 0.75]),
         ("Main50", "street", 50, LB + LJ + LS, [0.17, 0.5, 0.83]), missile],
        [("Field50", "park", 50, LJ + LS + LB, [0.17, 0.5, 0.83]), ("Wild50", "park", 50, LC + LJ + LS, [0.17, 0.5, 0.83]),
         ("Wild34", "park", 34, LJ + LS + LC, [0.25, 0.75])])


def later_segments_built(look):
    """The theme's segments and zones; a segment named in two zones is built once."""
    assets, theme_zones, built = [], [], {}
    for zone_length, start, until, segs in [(z[0], z[2], z[3], z[1]) for z in later_zones()]:
        refs = []
        for name, style, length, kinds, slots in segs:
            address = f"{look.name}_{name}"
            if address not in built:
                parts, glow = later_scenery(look, style, length, zlib.crc32(address.encode()))
                assets += segment_from_parts(address, parts, glow, length, [look.name + k for k in kinds], slots)
                built[address] = True
            refs.append(address)
        theme_zones.append(window({"length": zone_length, "prefabList": refs}, start, until))
    return assets, theme_zones


# Skies (elevation, colour from the horizon up), fog, clouds (colour, height,
# spread), the theme icon's colours and the shop's starting prices.
LATER_THEMES = {
    "Canyon": dict(sky=[(-90, "#f6c98e"), (-10, "#f6c98e"), (0, "#ffd9a0"), (10, "#f7b27a"), (30, "#5aa0e0"), (90, "#1f5fbf")],
                   fog="#f3c99a", cloud="#fff0dc", icon=("#f7b27a", "#b9673f"), cost=14000, premium=5),
    "Winter": dict(sky=[(-90, "#e8eef6"), (-10, "#e8eef6"), (0, "#eef3f9"), (15, "#cddcec"), (40, "#9fb8d6"), (90, "#6f8fb8")],
                   fog="#e1e9f2", cloud="#f7f9fc", icon=("#cddcec", "#ffffff"), cost=18000, premium=10),
    "Candy": dict(sky=[(-90, "#ffe0f0"), (-10, "#ffe0f0"), (0, "#ffe6f3"), (12, "#ffc6e6"), (35, "#d9b8f2"), (90, "#9c8ce0")],
                  fog="#ffe0f0", cloud="#ffb8de", icon=("#ffc6e6", "#4fc3f7"), cost=25000, premium=15),
}


def later_themes():
    rng = random.Random(11)
    for look in LATER_LOOKS:
        t = LATER_THEMES[look.name]
        key = look.name.lower()
        seg_assets, zones = later_segments_built(look)
        write(f"track/{key}/segments.json", {"assets": seg_assets})
        write(f"track/{key}/obstacles.json", {"assets": later_obstacles(look.name)})
        extras = [sky_dome(look.name + "SkyMesh", t["sky"]),
                  mesh_asset(look.name + "GroundMesh", [part("Cylinder", (0, -0.05, 0), (60, 0.05, 60), look.ground),
                                                        box((0, 0.005, 0), (3.6, 0.02, 60), look.road),
                                                        box((-0.5, 0.02, 0), (0.06, 0.01, 60), look.lines),
                                                        box((0.5, 0.02, 0), (0.06, 0.01, 60), look.lines)]),
                  street_picture(look.name + "Icon", seg_assets, t["sky"][-1][1], t["sky"][2][1])]
        clouds = []
        for n in range(3):
            puffs = []
            count = 3 + n
            for i in range(count):
                x = (i - (count - 1) / 2) * 1.7
                sz = 2.2 + rng.random() * 1.4 - abs(x) * 0.25
                puffs.append(part("Sphere", (x, rng.random() * 0.6, rng.random() * 0.8), (sz * 1.3, sz, sz), t["cloud"]))
            puffs.append(part("Sphere", (0, -0.4, 0), ((count + 1) * 1.5, 1.2, 2.4), shade(t["cloud"], 0.92)))
            address = f"{look.name}Cloud{n + 1}"
            extras.append(mesh_asset(address + "Mesh", puffs))
            extras.append(template(address, obj(address, components=drawn(address + "Mesh", material(curved=False, unlit=True)))))
            clouds.append(address)
        write(f"track/{key}/sky.json", {"assets": extras})
        write(f"themes/{key}.json", data_asset(look.name, "ThemeData", {
            "themeName": look.name, "cost": t["cost"], "premiumCost": t["premium"], "themeIcon": look.name + "Icon",
            "zones": zones, "collectiblePrefab": "Fishbone", "premiumCollectible": "PremiumGem",
            "cloudPrefabs": clouds, "cloudMinimumDistance": [0, 24, 18], "cloudSpread": [60, 8, 12], "cloudNumber": 10,
            "skyMesh": look.name + "SkyMesh", "UIGroundMesh": look.name + "GroundMesh", "fogColor": t["fog"],
            "musicStems": build_music.stems(look.name)}, ["themeData"]))


def build():
    obstacle_templates()
    pickup_templates()
    cloud_templates()
    themes()
    later_themes()
