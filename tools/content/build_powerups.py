"""The four power-ups (pickup look, icon, duration, activation sound and
effect), their catalogue, and the icon template of the run screen's
power-up bar. Pickups are built from primitives, icons are procedural
sprites, effects are particle systems.

Pickups float about half a unit above the road, slowly turning, on the
power-up layer (10) with a trigger box the runner's body can reach in any
lane it stands in."""

import math

import build_animations
import build_sounds

from content import (box, data_asset, drawn, hexc, material, mesh_asset, obj, part, collider, template,
                     write)

POWERUP_LAYER = "Powerups"  # 10

# Sprite shapes, by their number in the engine's list (SpriteShape).
SHAPE_RING, SHAPE_HEART, SHAPE_COIN, SHAPE_STAR, SHAPE_MAGNET, SHAPE_SHIELD = 4, 5, 6, 7, 8, 16

# Sounds and animations the power-ups use.
SOUNDS = build_sounds.POWERUPS
ANIMS = build_animations.POWERUPS

# Addresses the rig and the scenes refer to.
DATABASE = "ConsumableDatabase"
ICON_TEMPLATE = "PowerupIcon"


def magnet_mesh():
    red, steel = "#e0312b", "#d9dde3"
    parts = []
    # A horseshoe: an arc of short blocks and two straight legs with steel tips.
    for i in range(7):
        a = 180 * i / 6
        r = math.radians(a)
        parts.append(box((0.2 * math.cos(r), 0.2 * math.sin(r), 0), (0.12, 0.12, 0.12), red, (0, 0, a)))
    parts += [box((-0.2, -0.12, 0), (0.12, 0.26, 0.12), red), box((0.2, -0.12, 0), (0.12, 0.26, 0.12), red),
              box((-0.2, -0.3, 0), (0.125, 0.1, 0.125), steel), box((0.2, -0.3, 0), (0.125, 0.1, 0.125), steel)]
    return parts


def multiplier_mesh():
    gold, light = "#ffbf1f", "#fff3b0"
    # A golden disc with a raised "x2" made of bars.
    parts = [part("Cylinder", (0, 0, 0), (0.55, 0.05, 0.55), gold, (90, 0, 0)),
             part("Cylinder", (0, 0, 0), (0.45, 0.06, 0.45), shade_hex(gold), (90, 0, 0))]
    # "x": two crossed bars on the left.
    parts += [box((-0.1, -0.03, 0.06), (0.04, 0.18, 0.03), light, (0, 0, 40)),
              box((-0.1, -0.03, 0.06), (0.04, 0.18, 0.03), light, (0, 0, -40))]
    # "2": three strokes and two joints on the right.
    parts += [box((0.09, 0.09, 0.06), (0.12, 0.035, 0.03), light),
              box((0.14, 0.045, 0.06), (0.035, 0.09, 0.03), light),
              box((0.09, 0.0, 0.06), (0.12, 0.035, 0.03), light),
              box((0.04, -0.045, 0.06), (0.035, 0.09, 0.03), light),
              box((0.09, -0.09, 0.06), (0.12, 0.035, 0.03), light)]
    # The same glyph on the back, mirrored, so it reads right all the way round the spin.
    # Seen from the runner, +x is on the left: the glyph is laid out mirrored.
    for p in parts[2:]:
        x, y, z = p["position"]
        p["position"] = [-x, y, z]
        if "rotation" in p:
            p["rotation"] = [0, 0, -p["rotation"][2]]
    back = []
    for p in parts[2:]:
        q = dict(p)
        x, y, z = p["position"]
        q["position"] = [-x, y, -z]
        back.append(q)
    return parts + back


def shade_hex(color):
    r, g, b = (int(color[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return hexc(r * 0.85, g * 0.85, b * 0.85)


def shield_mesh():
    blue, rim, star = "#2f7fe0", "#cfe6ff", "#fff6c2"
    parts = [part("Sphere", (0, 0, 0), (0.42, 0.5, 0.12), rim),
             part("Sphere", (0, 0, 0.01), (0.36, 0.44, 0.12), blue),
             part("Cone", (0, -0.25, 0), (0.3, 0.16, 0.1), rim, (180, 0, 0))]
    # A four-pointed star on the face.
    parts += [box((0, 0.02, 0.07), (0.06, 0.26, 0.03), star), box((0, 0.02, 0.07), (0.26, 0.06, 0.03), star),
              box((0, 0.02, 0.07), (0.1, 0.1, 0.03), star, (0, 0, 45))]
    return parts


def heart_mesh():
    red, light = "#ff3b5c", "#ffd0da"
    return [part("Sphere", (-0.11, 0.06, 0), (0.28, 0.28, 0.2), red),
            part("Sphere", (0.11, 0.06, 0), (0.28, 0.28, 0.2), red),
            box((0, -0.08, 0), (0.28, 0.28, 0.19), red, (0, 0, 45)),
            part("Sphere", (-0.13, 0.12, 0.07), (0.07, 0.07, 0.04), light)]


def effect(address, looping, duration, color, end_color, rate=0, bursts=None, speed=1.0, size=0.12,
           lifetime=0.6, shape=0, radius=0.45, gravity=0.0, position=(0, 0.5, 0)):
    """A particle effect template; its position is the offset from the body it is shown at."""
    ps = {"type": "ParticleSystem", "looping": looping, "duration": duration, "startLifetime": lifetime,
          "startLifetimeRandom": lifetime * 0.4, "startSpeed": speed, "startSpeedRandom": speed * 0.5,
          "startSize": size, "endSizeMultiplier": 0.2, "startColor": color, "endColor": end_color,
          "gravityModifier": gravity, "rateOverTime": rate, "shape": shape, "shapeRadius": radius,
          "maxParticles": 200, "material": material(color="#ffffff", unlit=True, transparent=True)}
    if bursts:
        ps["bursts"] = [{"time": t, "count": n} for t, n in bursts]
    return template(address, obj(address, position=position, components=[ps]))


def powerup(address, kind, mesh, duration, icon, sound, effect_address, spawnable=True):
    comp = {"type": kind, "duration": duration, "icon": icon, "canBeSpawned": spawnable,
            "ActivatedParticleReference": effect_address}
    comp["activatedSound"] = SOUNDS[sound]
    components = [comp, collider((0.8, 1.0, 0.8), (0, 0.5, 0))]
    model = obj("Model", position=(0, 0.6, 0), components=drawn(mesh, material(emission=hexc(0.15, 0.15, 0.15))))
    components.append({"type": "Animation", "clip": ANIMS["powerup_spin"]})
    return template(address, obj(address, layer=POWERUP_LAYER, components=components, children=[model]))


def icon_template():
    """One entry of the run screen's power-up bar: the picture over a slider of the time left."""
    def rect(min_, max_, size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
        return {"type": "RectTransform", "anchorMin": list(min_), "anchorMax": list(max_), "pivot": list(pivot),
                "sizeDelta": list(size), "anchoredPosition": list(pos)}

    # Picture on the left; the name and the seconds left beside it over the timer bar.
    frame = obj(ICON_TEMPLATE, components=[
        rect((0.5, 0.5), (0.5, 0.5), (300, 104)),
        {"type": "LayoutElement", "preferredWidth": 300, "preferredHeight": 104},
        {"type": "Image", "sprite": "ui/panel", "imageType": 1, "color": "#262d40d0", "raycastTarget": False},
        {"type": "PowerupIcon", "icon": "/Icon", "slider": "/Timer", "label": "/Label"}],
        children=[
            obj("Icon", components=[rect((0, 0.5), (0, 0.5), (72, 72), (46, 4)),
                                    {"type": "Image", "preserveAspect": True, "raycastTarget": False}]),
            obj("Label", components=[rect((0, 1), (1, 1), (-100, 56), (44, -8), (0.5, 1)),
                                     {"type": "Text", "text": "", "fontSize": 40, "alignment": 3,
                                      "color": "#ffffff", "wrap": False, "bestFit": True, "maxFontSize": 40,
                                      "minFontSize": 20}]),
            obj("Timer", components=[rect((0, 0), (1, 0), (-116, 14), (44, 16), (0.5, 0)),
                                     {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1,
                                      "value": 1, "fillRect": "/Timer/Fill Area/Fill"}],
                children=[
                    obj("Background", components=[rect((0, 0), (1, 1)),
                                                  {"type": "Image", "sprite": "ui/white", "color": "#00000066",
                                                   "raycastTarget": False}]),
                    obj("Fill Area", components=[rect((0, 0), (1, 1))], children=[
                        obj("Fill", components=[rect((0, 0), (1, 1)),
                                                {"type": "Image", "sprite": "ui/white", "color": "#ffd23f",
                                                 "raycastTarget": False}])]),
                ]),
        ])
    return template(ICON_TEMPLATE, frame)


def build():
    assets = [
        mesh_asset("MagnetPickupMesh", magnet_mesh()),
        mesh_asset("MultiplierPickupMesh", multiplier_mesh()),
        mesh_asset("InvincibilityPickupMesh", shield_mesh()),
        mesh_asset("ExtraLifePickupMesh", heart_mesh()),
        # Icons of the shop, the loadout and the power-up bar.
        data_asset("MagnetIcon", "Sprite", {"shape": SHAPE_MAGNET, "width": 128, "height": 128, "color": "#e0312b",
                                            "secondaryColor": "#d9dde3"}),
        data_asset("MultiplierIcon", "Sprite", {"shape": SHAPE_STAR, "width": 128, "height": 128, "color": "#ffbf1f"}),
        # Invincibility shows the shield its pickup is.
        data_asset("InvincibilityIcon", "Sprite", {"shape": SHAPE_SHIELD, "width": 128, "height": 128,
                                                   "color": "#2f7fe0", "secondaryColor": "#cfe6ff",
                                                   "outlineWidth": 12}),
        data_asset("ExtraLifeIcon", "Sprite", {"shape": SHAPE_HEART, "width": 128, "height": 128, "color": "#ff3b5c"}),
        # Effects shown on the runner while a power-up acts (the extra life's is a single burst).
        effect("MagnetEffect", True, 1.0, "#ff6b5e", "#ffd0cc00", rate=24, speed=0.6, radius=0.5),
        effect("MultiplierEffect", True, 1.0, "#ffd23f", "#fff3b000", rate=20, speed=1.2, shape=1, radius=0.3,
               position=(0, 0.2, 0)),
        effect("InvincibilityEffect", True, 1.0, "#7fc4ff", "#cfe6ff00", rate=40, speed=0.4, size=0.16,
               radius=0.55),
        effect("ExtraLifeEffect", False, 1.0, "#ff5c7a", "#ffd0da00", bursts=[(0, 24)], speed=2.0, size=0.14,
               lifetime=0.8, gravity=0.3, position=(0, 0.6, 0)),
    ]
    assets += [
        powerup("MagnetPowerup", "CoinMagnet", "MagnetPickupMesh", 15, "MagnetIcon", "magnet", "MagnetEffect"),
        powerup("MultiplierPowerup", "Score2Multiplier", "MultiplierPickupMesh", 15, "MultiplierIcon", "multiplier",
                "MultiplierEffect"),
        powerup("InvincibilityPowerup", "Invincibility", "InvincibilityPickupMesh", 10, "InvincibilityIcon",
                "invincibility", "InvincibilityEffect"),
        # An extra life acts at once; its short time only keeps its icon on the bar for a moment.
        powerup("ExtraLifePowerup", "ExtraLife", "ExtraLifePickupMesh", 1, "ExtraLifeIcon", "extra_life",
                "ExtraLifeEffect"),
    ]
    assets.append(data_asset(DATABASE, "ConsumableDatabase", {
        "consumbales": ["MagnetPowerup", "MultiplierPowerup", "InvincibilityPowerup", "ExtraLifePowerup"]}))
    assets.append(icon_template())
    write("characters/powerups.json", {"assets": assets})
