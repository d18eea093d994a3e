"""The playable characters, built from primitives, about one unit tall and
facing +z. Limbs are separate children with their pivots at the joints, so
the clips (build_animations.py) can swing them:

    <Name>                 Character, Animator
      Model                whole-body bob, lean and fall
        Hips               y = 0.42
          Torso            belly and chest
            Head           accessories on the head live here
          ArmL, ArmR       pivots at the shoulders
          LegL, LegR       pivots at the hips
          Tail             pivot at the back
"""

import math

import build_animations
import build_sounds

from content import (box, collider, drawn, material, mesh_asset, model_parts, model_sprite, obj, part, shade,
                     template, write)

# Animations and sounds of the characters and of the rig.
ANIMS = build_animations.CHARACTERS
RIG_SOUNDS = build_sounds.RIG

CHARACTER_MATERIAL = material(curved=True, blinking=True)


def limb_mesh(address, length, thickness, color, end_color, end_scale):
    return mesh_asset(address, [
        part("Capsule", (0, -length / 2, 0), (thickness, length / 2, thickness), color),
        part("Sphere", (0, -length, 0.02), end_scale, end_color),
    ])


def character(name, look):
    fur, belly, top, shoes, eyes = look["fur"], look["belly"], look["top"], look["shoes"], look["eyes"]
    meshes = []
    head = [
        part("Sphere", (0, 0, 0), (0.36, 0.32, 0.32), fur),
        part("Sphere", (0, -0.05, 0.12), (0.2, 0.14, 0.12), belly),            # muzzle
        part("Sphere", (0, -0.02, 0.18), (0.05, 0.04, 0.04), "#2b1d1d"),       # nose
        part("Sphere", (-0.08, 0.04, 0.13), (0.08, 0.09, 0.06), "#ffffff"),
        part("Sphere", (0.08, 0.04, 0.13), (0.08, 0.09, 0.06), "#ffffff"),
        part("Sphere", (-0.08, 0.04, 0.16), (0.04, 0.05, 0.03), eyes),
        part("Sphere", (0.08, 0.04, 0.16), (0.04, 0.05, 0.03), eyes),
        part("Cone", (-0.11, 0.17, -0.01), (0.11, 0.14, 0.07), fur, (0, 0, 18)),
        part("Cone", (0.11, 0.17, -0.01), (0.11, 0.14, 0.07), fur, (0, 0, -18)),
        part("Cone", (-0.11, 0.16, 0.01), (0.06, 0.09, 0.03), look["ear"], (0, 0, 18)),
        part("Cone", (0.11, 0.16, 0.01), (0.06, 0.09, 0.03), look["ear"], (0, 0, -18)),
    ] + look.get("head_extra", [])
    if "head" in look:
        head = look["head"] + look.get("head_extra", [])
    torso = [
        part("Capsule", (0, 0.12, 0), (0.28, 0.16, 0.22), top),
        part("Sphere", (0, 0.08, 0.07), (0.2, 0.2, 0.12), shade(top, 1.15)),
        part("Sphere", (0, 0.0, 0), (0.27, 0.16, 0.21), look["pants"]),
    ] + look.get("torso_extra", [])
    if "torso" in look:
        torso = look["torso"] + look.get("torso_extra", [])
    arm = look.get("arm", (0.22, 0.075, top, fur, (0.07, 0.07, 0.07)))
    leg = look.get("leg", (0.36, 0.09, shade(look["pants"], 1.0), shoes, (0.1, 0.07, 0.16)))
    meshes += [mesh_asset(f"{name}HeadMesh", head), mesh_asset(f"{name}TorsoMesh", torso),
               limb_mesh(f"{name}ArmMesh", *arm), limb_mesh(f"{name}LegMesh", *leg),
               mesh_asset(f"{name}TailMesh", look["tail"])]
    accessories = []
    for acc in look["accessories"]:
        meshes.append(mesh_asset(f"{name}{acc['id']}Mesh", acc["parts"]))
        accessories.append((acc["parent"], obj(acc["id"], active=False, components=[
            {"type": "CharacterAccessories", "accessoryName": acc["name"], "cost": acc["cost"],
             "premiumCost": acc["premium"], "accessoryIcon": f"{name}{acc['id']}Icon"}]
            + drawn(f"{name}{acc['id']}Mesh", CHARACTER_MATERIAL))))

    def with_acc(where, children):
        return children + [o for p, o in accessories if p == where]

    def d(mesh):
        return drawn(mesh, CHARACTER_MATERIAL)

    head_obj = obj("Head", position=(0, 0.36, 0.01), children=with_acc("Head", [
        obj("HeadModel", components=d(f"{name}HeadMesh"))]))
    torso_obj = obj("Torso", position=(0, 0.0, 0), children=with_acc("Torso", [
        obj("TorsoModel", components=d(f"{name}TorsoMesh")), head_obj]))
    hips = obj("Hips", position=(0, 0.42, 0), children=[
        torso_obj,
        obj("ArmL", position=(-0.17, 0.26, 0), rotation=(0, 0, -8), components=d(f"{name}ArmMesh")),
        obj("ArmR", position=(0.17, 0.26, 0), rotation=(0, 0, 8), components=d(f"{name}ArmMesh")),
        obj("LegL", position=(-0.08, 0.02, 0), components=d(f"{name}LegMesh")),
        obj("LegR", position=(0.08, 0.02, 0), components=d(f"{name}LegMesh")),
        obj("Tail", position=(0, 0.05, -0.11), rotation=(35, 0, 0), components=d(f"{name}TailMesh")),
    ])
    paths = {"Head": "/Model/Hips/Torso/Head", "Torso": "/Model/Hips/Torso"}
    comp = {"type": "Character", "characterName": name, "cost": look["cost"], "premiumCost": look["premiumCost"],
            "icon": f"{name}Icon",
            "accessories": [f"{paths[p]}/{o['name']}" for p, o in accessories]}
    components = [comp]
    components.append({"type": "Animator", "controller": ANIMS.get(name, ANIMS["controller"]), "applyRootMotion": False})
    comp["animator"] = "/"
    sounds = build_sounds.character(name)
    comp.update({"jumpSound": sounds["jump"], "hitSound": sounds["hit"], "deathSound": sounds["death"]})
    root = obj(name, components=components, children=[obj("Model", children=[hips])])
    # Shop and loadout pictures, drawn from the model itself: the character
    # turned a little towards the light, and each accessory worn, framed on
    # the part it sits on and seen from where it shows (a backpack from behind).
    pictures = [model_sprite(f"{name}Icon", model_parts(root, frame=paths["Torso"]), viewYaw=-25, viewPitch=8,
                             viewMargin=0.04)]
    for (where, o), acc in zip(accessories, look["accessories"]):
        path = f"{paths[where]}/{o['name']}"
        pictures.append(model_sprite(f"{name}{acc['id']}Icon", model_parts(root, show=[path], frame=paths[where]),
                                     size=96, viewYaw=acc.get("view_yaw", -25), viewPitch=8, viewMargin=0.04))
    return meshes + pictures + [template(name, root, ["characters"])]


def ring_tail(fur, ring):
    parts = []
    for i in range(6):
        parts.append(part("Sphere", (0, 0, -0.06 - i * 0.075), (0.11 - i * 0.006, 0.11 - i * 0.006, 0.1),
                          fur if i % 2 == 0 else ring))
    return parts


def rig():
    """The character rig of the game scene. The track manager places the rig on
    the track and the chosen character model under Body; the scene sets the
    collider's gameState and parents the camera (the track manager does at
    run start).

        CharacterRig       CharacterInputController, AudioSource (jump, slide), HitFeedback,
                           MagnetTrail
          Body             BoxCollider, KinematicBody, AudioSource, CharacterCollider
            KOParticle     knock-out stars, hidden until the character dies
          PowerupSource    AudioSource looping the active power-ups' sounds
          BlobShadow       dark disc kept on the ground under the body
    """
    ctrl = {"type": "CharacterInputController", "characterCollider": "/Body", "blobShadow": "/BlobShadow",
            "powerupSource": "/PowerupSource",
            # A jump and a slide last half a second at every speed (the track
            # doubles their length from the lowest speed to the top one, which
            # is twice the lowest), room for a person to time them; the body
            # follows the jump arc (about 8.8 units per second at its steepest)
            # and crosses a lane in a twelfth of a second.
            "laneChangeSpeed": 12.0, "maxLife": 3, "jumpLength": 4.0, "jumpHeight": 1.4, "slideLength": 4.0}
    body = {"type": "CharacterCollider", "controller": "/", "koParticle": "/Body/KOParticle"}
    ctrl["slideSound"] = RIG_SOUNDS["slide"]
    ctrl["jumpWhooshSound"] = "jump_whoosh"  # written by hand (assets/audio/jump_whoosh.json)
    ctrl["laneChangeSound"] = RIG_SOUNDS["lane"]
    ctrl["powerUpUseSound"] = RIG_SOUNDS["powerup_use"]
    body["coinSound"] = RIG_SOUNDS["coin"]
    body["premiumSound"] = RIG_SOUNDS["premium"]
    ko = {"type": "ParticleSystem", "looping": True, "duration": 1.0, "startLifetime": 0.9, "startSpeed": 0.5,
          "startSize": 0.14, "endSizeMultiplier": 0.6, "startColor": "#ffe14f", "endColor": "#ffffff00",
          "rateOverTime": 14, "shape": 0, "shapeRadius": 0.3, "maxParticles": 60,
          "material": material(unlit=True, transparent=True)}
    assets = [mesh_asset("BlobShadowMesh", [part("Cylinder", (0, 0, 0), (0.7, 0.005, 0.55), "#ffffff")])]
    # Every emitter plays into the mixer's sound-effects group, so the
    # settings' sound slider governs it.
    sfx = {"type": "AssignOutputChannel", "mixerGroup": "SFX"}
    root = obj("CharacterRig", components=[ctrl, {"type": "AudioSource", "playOnAwake": False}, sfx, {"type": "HitFeedback"},
                                            {"type": "MagnetTrail"}], children=[
        obj("Body", layer="Character", components=[
            collider((0.5, 1.0, 0.5), (0, 0.5, 0)), {"type": "KinematicBody"},
            {"type": "AudioSource", "playOnAwake": False}, dict(sfx), body],
            children=[obj("KOParticle", position=(0, 1.1, 0), active=False, components=[ko])]),
        obj("PowerupSource", components=[{"type": "AudioSource", "playOnAwake": False, "loop": True}, dict(sfx)]),
        obj("BlobShadow", components=drawn("BlobShadowMesh", material("#0000006b", transparent=True))),
    ])
    return assets + [template("CharacterRig", root)]


def build():
    write("characters/rig.json", {"assets": rig()})
    zudaza = {
        "fur": "#f28c28", "belly": "#fff1de", "top": "#2fa66a", "pants": "#2f4f8a", "shoes": "#f4f4f4",
        "eyes": "#1e6b2f", "ear": "#ffb3a7", "cost": 0, "premiumCost": 0,
        "tail": [part("Capsule", (0, 0, -0.16), (0.07, 0.16, 0.07), "#f28c28", (90, 0, 0)),
                 part("Sphere", (0, 0, -0.33), (0.08, 0.08, 0.08), "#fff1de")],
        "head_extra": [box((x * 0.17, -0.04 + dy, 0.11), (0.13, 0.01, 0.01), "#5a2e0c", (0, 0, x * dy * 150))
                       for x in (-1, 1) for dy in (-0.02, 0.02)],
        "accessories": [
            {"id": "PartyHat", "name": "Party Hat", "cost": 500, "premium": 0, "parent": "Head",
             "parts": [part("Cone", (0, 0.26, 0), (0.16, 0.24, 0.16), "#ff4f9a", (-8, 0, 0)),
                       part("Sphere", (0, 0.4, -0.02), (0.06, 0.06, 0.06), "#ffe14f"),
                       part("Cylinder", (0, 0.15, 0.005), (0.165, 0.01, 0.165), "#ffe14f")]},
            {"id": "Headphones", "name": "Headphones", "cost": 1500, "premium": 5, "parent": "Head",
             "parts": [box((0.19 * math.cos(math.radians(a)), 0.01 + 0.17 * math.sin(math.radians(a)), 0),
                           (0.05, 0.035, 0.05), "#222222", (0, 0, a - 90)) for a in range(15, 170, 22)] + [
                       part("Cylinder", (-0.18, 0.02, 0), (0.12, 0.03, 0.12), "#e53935", (0, 0, 90)),
                       part("Cylinder", (0.18, 0.02, 0), (0.12, 0.03, 0.12), "#e53935", (0, 0, 90))]},
            {"id": "Scarf", "name": "Winter Scarf", "cost": 800, "premium": 0, "parent": "Torso",
             "parts": [part("Cylinder", (0, 0.3, 0), (0.22, 0.03, 0.2), "#d62828"),
                       box((0.06, 0.2, 0.1), (0.06, 0.18, 0.02), "#d62828")]},
        ],
    }
    raccoon = {
        "fur": "#8d8f99", "belly": "#e6e4df", "top": "#f2c230", "pants": "#3b3b46", "shoes": "#d63a3a",
        "eyes": "#1b1b1b", "ear": "#3a3a40", "cost": 2000, "premiumCost": 0,
        "tail": ring_tail("#8d8f99", "#33343b"),
        "head_extra": [box((0, 0.04, 0.14), (0.27, 0.06, 0.05), "#2a2a30")],  # the mask
        "accessories": [
            {"id": "Sunglasses", "name": "Sunglasses", "cost": 750, "premium": 0, "parent": "Head",
             "parts": [box((-0.08, 0.04, 0.17), (0.1, 0.06, 0.02), "#111111"),
                       box((0.08, 0.04, 0.17), (0.1, 0.06, 0.02), "#111111"),
                       box((0, 0.05, 0.17), (0.08, 0.015, 0.015), "#c0c0c0")]},
            {"id": "Backpack", "name": "Loot Backpack", "cost": 1200, "premium": 3, "parent": "Torso", "view_yaw": 215,
             "parts": [box((0, 0.13, -0.14), (0.24, 0.26, 0.12), "#3f7fd9"),
                       box((0, 0.06, -0.2), (0.18, 0.1, 0.02), "#2c5fa8"),
                       box((-0.09, 0.2, -0.05), (0.03, 0.03, 0.16), "#2c5fa8"),
                       box((0.09, 0.2, -0.05), (0.03, 0.03, 0.16), "#2c5fa8")]},
            {"id": "Cap", "name": "Baseball Cap", "cost": 600, "premium": 0, "parent": "Head",
             "parts": [part("Sphere", (0, 0.13, -0.01), (0.35, 0.18, 0.33), "#2a9d8f"),
                       box((0, 0.11, 0.18), (0.22, 0.02, 0.12), "#238b7e", (-10, 0, 0))]},
        ],
    }
    write("characters/zudaza.json", {"assets": character("Zudaza", zudaza)})
    write("characters/raccoon.json", {"assets": character("Raccoon", raccoon)})
    for name, look in NEW_CHARACTERS.items():
        write(f"characters/{name.lower()}.json", {"assets": character(name, look)})


def _ring(y, radius, thickness, colour, count=10, z=0.0):
    """A ring of small boxes round the y axis (a hat band, a crown)."""
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        out.append(box((radius * math.sin(a), y, z + radius * math.cos(a)), (2 * math.pi * radius / count, thickness,
                                                                              thickness * 0.6), colour,
                       (0, math.degrees(a), 0)))
    return out


# The characters with a silhouette and a gait of their own (their clips are
# build_animations.CHARACTER_GAITS). Prices are the shop's starting points.
NEW_CHARACTERS = {
    # A rabbit: tall ears, a round puff of a tail, dungarees; hops.
    "Hopper": {
        "fur": "#f4efe8", "belly": "#ffffff", "top": "#5b8def", "pants": "#3b62b8", "shoes": "#f29bb2",
        "eyes": "#3e2723", "ear": "#ffb6c8", "cost": 6000, "premiumCost": 0,
        "head": [
            part("Sphere", (0, 0, 0), (0.34, 0.31, 0.31), "#f4efe8"),
            part("Sphere", (0, -0.06, 0.12), (0.17, 0.12, 0.1), "#ffffff"),
            part("Sphere", (0, -0.02, 0.17), (0.05, 0.035, 0.03), "#ff7aa2"),
            box((0, -0.1, 0.15), (0.06, 0.05, 0.01), "#ffffff"),                   # teeth
            part("Sphere", (-0.08, 0.04, 0.13), (0.08, 0.09, 0.06), "#ffffff"),
            part("Sphere", (0.08, 0.04, 0.13), (0.08, 0.09, 0.06), "#ffffff"),
            part("Sphere", (-0.08, 0.04, 0.16), (0.04, 0.05, 0.03), "#3e2723"),
            part("Sphere", (0.08, 0.04, 0.16), (0.04, 0.05, 0.03), "#3e2723"),
            part("Capsule", (-0.07, 0.3, -0.02), (0.075, 0.19, 0.04), "#f4efe8", (0, 0, 8)),
            part("Capsule", (0.07, 0.3, -0.02), (0.075, 0.19, 0.04), "#f4efe8", (0, 0, -8)),
            part("Capsule", (-0.07, 0.3, 0.0), (0.04, 0.15, 0.02), "#ffb6c8", (0, 0, 8)),
            part("Capsule", (0.07, 0.3, 0.0), (0.04, 0.15, 0.02), "#ffb6c8", (0, 0, -8)),
        ],
        "torso_extra": [box((x, 0.2, 0.1), (0.05, 0.2, 0.02), "#3b62b8") for x in (-0.09, 0.09)] +
                       [part("Sphere", (x, 0.27, 0.115), (0.04, 0.04, 0.02), "#ffd54f") for x in (-0.09, 0.09)],
        "leg": (0.36, 0.09, "#3b62b8", "#f4efe8", (0.12, 0.07, 0.2)),
        "tail": [part("Sphere", (0, 0, -0.08), (0.16, 0.16, 0.16), "#ffffff")],
        "accessories": [
            {"id": "FlowerCrown", "name": "Flower Crown", "cost": 3200, "premium": 0, "parent": "Head",
             "parts": _ring(0.15, 0.17, 0.04, "#7cb342", 12) +
                      [part("Sphere", (0.17 * math.sin(a), 0.17, 0.17 * math.cos(a)), (0.07, 0.07, 0.07), c)
                       for a, c in ((-1.2, "#ff5c8a"), (-0.4, "#ffd54f"), (0.4, "#ff5c8a"), (1.2, "#b388ff"))]},
            {"id": "Satchel", "name": "Carrot Satchel", "cost": 3800, "premium": 0, "parent": "Torso",
             "parts": [box((0.2, 0.02, 0.02), (0.06, 0.16, 0.18), "#a1662f"),
                       box((0, 0.15, 0.0), (0.3, 0.025, 0.24), "#7b4a1e", (0, 0, -40)),
                       part("Cone", (0.2, 0.15, 0.06), (0.04, 0.1, 0.04), "#ff8f00"),
                       part("Sphere", (0.2, 0.26, 0.06), (0.05, 0.04, 0.05), "#43a047")]},
        ],
    },
    # A penguin: an egg of a body that hides the legs, flippers, a beak; waddles.
    "Waddles": {
        "fur": "#1f2430", "belly": "#f5f5f2", "top": "#1f2430", "pants": "#1f2430", "shoes": "#ff9f1c",
        "eyes": "#101010", "ear": "#1f2430", "cost": 8000, "premiumCost": 0,
        "head": [
            part("Sphere", (0, 0, 0), (0.34, 0.32, 0.32), "#1f2430"),
            part("Sphere", (0, -0.02, 0.09), (0.26, 0.22, 0.16), "#f5f5f2"),
            part("Cone", (0, -0.04, 0.2), (0.07, 0.12, 0.05), "#ff9f1c", (90, 0, 0)),
            part("Sphere", (-0.07, 0.05, 0.15), (0.06, 0.07, 0.04), "#ffffff"),
            part("Sphere", (0.07, 0.05, 0.15), (0.06, 0.07, 0.04), "#ffffff"),
            part("Sphere", (-0.07, 0.05, 0.17), (0.03, 0.04, 0.02), "#101010"),
            part("Sphere", (0.07, 0.05, 0.17), (0.03, 0.04, 0.02), "#101010"),
            part("Sphere", (-0.12, -0.03, 0.13), (0.05, 0.03, 0.02), "#ff8fa3"),
            part("Sphere", (0.12, -0.03, 0.13), (0.05, 0.03, 0.02), "#ff8fa3"),
        ],
        "torso": [
            part("Sphere", (0, 0.08, 0), (0.44, 0.52, 0.38), "#1f2430"),
            part("Sphere", (0, 0.06, 0.07), (0.34, 0.44, 0.27), "#f5f5f2"),
        ],
        "arm": (0.24, 0.065, "#1f2430", "#1f2430", (0.08, 0.1, 0.035)),
        "leg": (0.36, 0.06, "#ff9f1c", "#ff9f1c", (0.16, 0.04, 0.2)),
        "tail": [part("Cone", (0, -0.08, -0.06), (0.14, 0.12, 0.05), "#1f2430", (-120, 0, 0))],
        "accessories": [
            {"id": "TopHat", "name": "Top Hat", "cost": 4000, "premium": 0, "parent": "Head",
             "parts": [part("Cylinder", (0, 0.3, -0.01), (0.18, 0.13, 0.18), "#111111"),
                       part("Cylinder", (0, 0.18, -0.01), (0.3, 0.012, 0.3), "#111111"),
                       part("Cylinder", (0, 0.22, -0.01), (0.185, 0.03, 0.185), "#c62828")]},
            {"id": "BowTie", "name": "Bow Tie", "cost": 3400, "premium": 0, "parent": "Torso",
             "parts": [part("Cone", (-0.05, 0.33, 0.17), (0.06, 0.06, 0.03), "#e53935", (0, 0, 90)),
                       part("Cone", (0.05, 0.33, 0.17), (0.06, 0.06, 0.03), "#e53935", (0, 0, -90)),
                       part("Sphere", (0, 0.33, 0.18), (0.035, 0.035, 0.03), "#b71c1c")]},
        ],
    },
    # A robot: a boxy head with a visor and an antenna, a square body, metal limbs; marches.
    "Bolt": {
        "fur": "#b0bec5", "belly": "#eceff1", "top": "#90a4ae", "pants": "#546e7a", "shoes": "#37474f",
        "eyes": "#00e5ff", "ear": "#ffab00", "cost": 11000, "premiumCost": 0,
        "head": [
            box((0, 0, 0), (0.34, 0.28, 0.3), "#b0bec5"),
            box((0, 0.03, 0.15), (0.28, 0.1, 0.02), "#102027"),
            box((-0.07, 0.03, 0.162), (0.07, 0.04, 0.01), "#00e5ff"),
            box((0.07, 0.03, 0.162), (0.07, 0.04, 0.01), "#00e5ff"),
            box((0, -0.08, 0.155), (0.14, 0.025, 0.01), "#37474f"),
            part("Cylinder", (-0.18, 0, 0), (0.08, 0.02, 0.08), "#ffab00", (0, 0, 90)),
            part("Cylinder", (0.18, 0, 0), (0.08, 0.02, 0.08), "#ffab00", (0, 0, 90)),
            part("Cylinder", (0, 0.22, 0), (0.02, 0.08, 0.02), "#546e7a"),
            part("Sphere", (0, 0.31, 0), (0.07, 0.07, 0.07), "#ff1744"),
        ],
        "torso": [
            box((0, 0.12, 0), (0.34, 0.32, 0.24), "#90a4ae"),
            box((0, 0.14, 0.121), (0.2, 0.14, 0.01), "#263238"),
            box((-0.05, 0.16, 0.127), (0.04, 0.04, 0.01), "#76ff03"),
            box((0.03, 0.16, 0.127), (0.04, 0.04, 0.01), "#ffab00"),
            box((0, 0.1, 0.127), (0.12, 0.02, 0.01), "#00e5ff"),
            box((0, -0.02, 0), (0.28, 0.1, 0.2), "#546e7a"),
        ],
        "arm": (0.22, 0.06, "#78909c", "#37474f", (0.08, 0.06, 0.08)),
        "leg": (0.36, 0.075, "#607d8b", "#37474f", (0.12, 0.06, 0.18)),
        "tail": [part("Cylinder", (0, 0, -0.04), (0.06, 0.05, 0.06), "#37474f", (90, 0, 0)),
                 part("Sphere", (0, 0, -0.09), (0.04, 0.04, 0.04), "#ff6d00")],
        "accessories": [
            {"id": "JetPack", "name": "Jet Pack", "cost": 5500, "premium": 3, "parent": "Torso",
             "parts": [part("Cylinder", (-0.07, 0.14, -0.17), (0.1, 0.13, 0.1), "#eceff1"),
                       part("Cylinder", (0.07, 0.14, -0.17), (0.1, 0.13, 0.1), "#eceff1"),
                       part("Cone", (-0.07, 0.32, -0.17), (0.1, 0.08, 0.1), "#e53935"),
                       part("Cone", (0.07, 0.32, -0.17), (0.1, 0.08, 0.1), "#e53935"),
                       part("Cone", (-0.07, -0.03, -0.17), (0.07, 0.07, 0.07), "#ffab00", (180, 0, 0)),
                       part("Cone", (0.07, -0.03, -0.17), (0.07, 0.07, 0.07), "#ffab00", (180, 0, 0))]},
            {"id": "RadarDish", "name": "Radar Dish", "cost": 4400, "premium": 0, "parent": "Head",
             "parts": [part("Cylinder", (0.12, 0.2, 0), (0.025, 0.07, 0.025), "#546e7a"),
                       part("Cone", (0.12, 0.3, 0), (0.2, 0.06, 0.2), "#eceff1", (180, 0, 20)),
                       part("Sphere", (0.12, 0.3, 0), (0.04, 0.04, 0.04), "#ff1744")]},
        ],
    },
    # A fox: big pointed ears, a long snout, a great brush of a tail, dark socks; sprints.
    "Ember": {
        "fur": "#d9541e", "belly": "#fff3e6", "top": "#4a3b8f", "pants": "#2d2d3a", "shoes": "#1d1d22",
        "eyes": "#ffb300", "ear": "#2b1b14", "cost": 15000, "premiumCost": 0,
        "head": [
            part("Sphere", (0, 0, 0), (0.34, 0.29, 0.3), "#d9541e"),
            part("Cone", (0, -0.05, 0.17), (0.16, 0.2, 0.12), "#fff3e6", (90, 0, 0)),
            part("Sphere", (0, -0.04, 0.27), (0.05, 0.04, 0.04), "#1d1d22"),
            part("Sphere", (-0.14, -0.06, 0.07), (0.12, 0.1, 0.1), "#fff3e6"),
            part("Sphere", (0.14, -0.06, 0.07), (0.12, 0.1, 0.1), "#fff3e6"),
            part("Sphere", (-0.08, 0.05, 0.13), (0.07, 0.07, 0.05), "#ffffff"),
            part("Sphere", (0.08, 0.05, 0.13), (0.07, 0.07, 0.05), "#ffffff"),
            part("Sphere", (-0.08, 0.05, 0.155), (0.035, 0.045, 0.02), "#ffb300"),
            part("Sphere", (0.08, 0.05, 0.155), (0.035, 0.045, 0.02), "#ffb300"),
            part("Cone", (-0.11, 0.22, -0.01), (0.14, 0.24, 0.06), "#d9541e", (0, 0, 16)),
            part("Cone", (0.11, 0.22, -0.01), (0.14, 0.24, 0.06), "#d9541e", (0, 0, -16)),
            part("Cone", (-0.112, 0.3, 0.0), (0.07, 0.1, 0.04), "#2b1b14", (0, 0, 16)),
            part("Cone", (0.112, 0.3, 0.0), (0.07, 0.1, 0.04), "#2b1b14", (0, 0, -16)),
        ],
        "leg": (0.36, 0.085, "#2d2d3a", "#1d1d22", (0.1, 0.07, 0.17)),
        "tail": [part("Capsule", (0, 0, -0.22), (0.16, 0.24, 0.16), "#d9541e", (90, 0, 0)),
                 part("Sphere", (0, 0, -0.47), (0.14, 0.14, 0.14), "#fff3e6")],
        "accessories": [
            {"id": "Goggles", "name": "Aviator Goggles", "cost": 4200, "premium": 0, "parent": "Head",
             "parts": [part("Cylinder", (-0.08, 0.09, 0.14), (0.1, 0.03, 0.1), "#8d6e63", (90, 0, 0)),
                       part("Cylinder", (0.08, 0.09, 0.14), (0.1, 0.03, 0.1), "#8d6e63", (90, 0, 0)),
                       part("Cylinder", (-0.08, 0.09, 0.155), (0.075, 0.01, 0.075), "#80deea", (90, 0, 0)),
                       part("Cylinder", (0.08, 0.09, 0.155), (0.075, 0.01, 0.075), "#80deea", (90, 0, 0))] +
                      _ring(0.09, 0.165, 0.03, "#5d4037", 14)},
            {"id": "Cape", "name": "Hero Cape", "cost": 6000, "premium": 5, "parent": "Torso",
             "parts": [box((0, 0.06, -0.16), (0.34, 0.42, 0.02), "#e53935", (-12, 0, 0)),
                       box((0, 0.27, -0.1), (0.3, 0.04, 0.12), "#b71c1c"),
                       part("Sphere", (0, 0.28, 0.1), (0.05, 0.05, 0.03), "#ffd54f")]},
        ],
    },
}
