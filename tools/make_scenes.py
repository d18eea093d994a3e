#!/usr/bin/env python3
"""Writes the game's scenes, scenes/start.json, scenes/main.json and
scenes/shop.json, and the shop's entry templates, ui/shop_templates.json,
into the assets folder (assets/ by default, or the folder given with --out),
and the C++ header of the paths the game's code and tests find widgets by,
src/autopilot/scene_paths.h (or the file given with --header).

The screens are laid out here rather than by hand in JSON: every widget is a
Node, references between widgets are Node objects that become "/Path" strings,
and the portrait phone layout (reference 1080x1920, matched on height so that
a landscape window keeps the same sizes with more room at the sides) is
written once with anchors.

Everything described here is written: the game's content reader rejects a
component type, field or asset address the code does not know when the scene
loads (and the scene tests load both scenes). What only this script can know
is checked here, and the script fails, writing nothing, when a reference
points at a node that is not part of the scene, or a button calls an
operation on a node that lacks the component named for it.

    python3 tools/make_scenes.py [--out DIR] [--header FILE]
"""
import argparse
import json
import os
import re
import sys
import types

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class SceneError(Exception):
    """Something the scene describes that cannot be placed in the file."""

# ------------------------------------------------------------------ nodes


class Node:
    def __init__(self, name, parent=None, active=True, **kw):
        self.name, self.parent, self.active = name, parent, active
        self.components, self.children = [], []
        self.extra = kw
        if parent is not None:
            if any(c.name == name for c in parent.children):
                raise SceneError("two children named %r under %s" % (name, parent.path()))
            parent.children.append(self)

    def path(self):
        return (self.parent.path() if self.parent else "") + "/" + self.name

    def add(self, type_, **fields):
        self.components.append(dict(type=type_, **fields))
        return self

    def has(self, type_):
        return any(c["type"] == type_ for c in self.components)

    def json(self, placed):
        j = {"name": self.name}
        if not self.active:
            j["active"] = False
        j.update({k: v for k, v in self.extra.items() if k != "bleed"})
        comps = []
        for c in self.components:
            where = "%s (%s)" % (self.path(), c["type"])
            comps.append({k: ref(v, placed, where + "." + k) for k, v in c.items()})
        if comps:
            j["components"] = comps
        if self.children:
            j["children"] = [c.json(placed) for c in self.children]
        return j


class Call:
    """A bound operation: `method` of the `type_` component on `target`."""

    def __init__(self, target, type_, method, arg):
        self.target, self.type_, self.method, self.arg = target, type_, method, arg

    def json(self, placed, where):
        if not self.target.has(self.type_):
            raise SceneError("%s: calls %s.%s on %s, which has no %s component"
                             % (where, self.type_, self.method, self.target.path(), self.type_))
        c = {"target": ref(self.target, placed, where), "method": self.method}
        c.update(self.arg)
        return c


class TemplateRoot(Node):
    """The root of a template: "/" in references, its children "/Child"."""

    def path(self):
        return ""


def ref(v, placed, where):
    """The JSON of a field value; nodes become their paths in the scene."""
    if isinstance(v, Node):
        if id(v) not in placed:
            raise SceneError("%s: refers to %s, which is not part of the scene" % (where, v.path()))
        return v.path() or "/"
    if isinstance(v, Call):
        return v.json(placed, where)
    if isinstance(v, (list, tuple)):
        return [ref(x, placed, where) for x in v]
    if isinstance(v, dict):
        return {k: ref(x, placed, where) for k, x in v.items()}
    if v is None or isinstance(v, (bool, int, float, str)):
        return v
    raise SceneError("%s: cannot write a %s" % (where, type(v).__name__))


def call(target, type_, method, **arg):
    """A bound operation, checked when the scene is written."""
    return Call(target, type_, method, arg)


def calls(*cs):
    return list(cs)


# ------------------------------------------------------------ the look

INK = "#1b2238"          # dark text on light surfaces
WHITE = "#ffffff"
GOLD = "#ffd23f"
SHADE = "#0b0f1ab8"      # the dimmed backdrop behind a popup
PANEL = "#262d40"        # opaque panels
ACCENT = "#ff7a2f"       # the run button, the main call to action
GREEN = "#3bb273"
BLUE = "#3a86ff"
PURPLE = "#8e5cf7"
RED = "#e8344e"
GREY = "#8a8f99"


def rect(node, amin, amax, size=(0, 0), pos=(0, 0), pivot=None):
    if pivot is None:
        pivot = [(amin[0] + amax[0]) / 2, (amin[1] + amax[1]) / 2]
    placement = dict(type="RectTransform", anchorMin=list(amin), anchorMax=list(amax), pivot=list(pivot),
                     sizeDelta=list(size), anchoredPosition=list(pos))
    # Placing a node again replaces its placement (one RectTransform per widget).
    for i, c in enumerate(node.components):
        if c["type"] == "RectTransform":
            node.components[i] = placement
            return node
    node.components.append(placement)
    return node


def fill(node, margin=0):
    return rect(node, (0, 0), (1, 1), (-2 * margin, -2 * margin))


def at(node, anchor, size, pos=(0, 0)):
    return rect(node, anchor, anchor, size, pos)


def image(node, sprite="ui/panel", color=None, sliced=True, raycast=True, preserve=False):
    f = {"sprite": sprite}
    if color:
        f["color"] = color
    # Rounded 64-pixel sprites keep their corners when drawn sliced (Image's "imageType"
    # 1); a stretched simple image would smear them across a wide panel.
    if sliced:
        f["imageType"] = 1
    if not raycast:
        f["raycastTarget"] = False
    if preserve:
        f["preserveAspect"] = True
    node.add("Image", **f)
    return node


def label(parent, name, text, size=48, align=4, color=WHITE, anchor=None, box=None, pos=(0, 0), stretch=False,
          active=True, bold_fit=False, outline=False, ellipsis=False):
    n = Node(name, parent, active=active)
    if stretch:
        fill(n)
    else:
        at(n, anchor or (0.5, 0.5), box or (600, size * 1.6), pos)
    f = dict(text=text, fontSize=size, alignment=align, color=color, wrap=True)
    if bold_fit:
        f.update(bestFit=True, maxFontSize=size, minFontSize=max(12, size // 2))
    if outline:
        # Labels drawn straight over the world read on the sky, the road and the buildings alike.
        f.update(outlineColor="#0b0f1acc", outlineWidth=max(2, size // 16))
    if ellipsis:
        f.update(wrap=False, overflowEllipsis=True)
    n.add("Text", **f)
    return n


# The shop's tab labels' widths in DejaVu Sans, in ems (its advance widths
# over 2048 units a font size).
SHOP_TAB_EMS = {"Power-ups": 5.21, "Characters": 5.46, "Accessories": 5.88, "Themes": 3.97, "Upgrades": 4.80}

# The smallest side of anything a finger presses, canvas units: 44 CSS pixels on
# the narrowest phone (360 px across 1080 units: 132), with a little to spare.
MIN_TOUCH = 136


def touch_size(size):
    """`size` grown to a finger's reach on each side."""
    return (max(size[0], MIN_TOUCH), max(size[1], MIN_TOUCH))


def button(parent, name, text, anchor, size, pos=(0, 0), color=BLUE, on=(), text_size=52, icon=None,
           icon_color=WHITE, sprite="ui/button", active=True, interactable=True):
    n = Node(name, parent, active=active)
    size = touch_size(size)
    at(n, anchor, size, pos)
    image(n, sprite, color)
    # A button that cannot be used reads as such: greyed, and its label and icon faded.
    f = dict(onClickCalls=calls(*on), disabledColor="#5c606acc")
    if not interactable:
        f["interactable"] = False
    n.add("Button", **f)
    h = size[1]
    if icon:
        ic = Node("Icon", n)
        if text:
            # Centred in the square at the button's left end; the label starts right of it.
            rect(ic, (0, 0.5), (0, 0.5), (h * 0.6, h * 0.6), (h * 0.5, 0), pivot=(0.5, 0.5))
        else:
            fill(ic, h * 0.2)
        image(ic, icon, icon_color, sliced=False, raycast=False, preserve=True)
    if text:
        t = Node("Label", n)
        if icon:
            rect(t, (0, 0), (1, 1), (-h * 1.1, -16), (h * 0.35, 0))
        else:
            fill(t, 8)
        t.add("Text", text=text, fontSize=text_size, alignment=4, color=WHITE, wrap=False, bestFit=True,
              maxFontSize=text_size, minFontSize=max(14, text_size // 2))
    return n


def icon(parent, name, sprite, anchor, size, pos=(0, 0), color=WHITE, pivot=None):
    n = Node(name, parent)
    rect(n, anchor, anchor, size, pos, pivot or list(anchor))
    image(n, sprite, color, sliced=False, raycast=False, preserve=True)
    return n


# Screens wider than tall (a phone held sideways, a desktop window) lay every canvas
# out in a 1920x1080 reference instead, where a widget with a wide placement goes
# elsewhere (`wide()`); one without keeps its anchors and offsets. Wide placements
# keep clear of these margins themselves (units of the wide reference).
WIDE_REFERENCE = [1920, 1080]
WIDE_TOP = 40
WIDE_BOTTOM = 30
SHADOWS = {}  # id of a panel -> its shadow, which follows it to a wide placement


def wide(node, amin, amax, size, pos=(0, 0), pivot=None):
    """Where `node` goes on a wide screen (same meaning as rect())."""
    if pivot is None:
        pivot = [(amin[0] + amax[0]) / 2, (amin[1] + amax[1]) / 2]
    node.components = [c for c in node.components if c["type"] != "WidePlacement"]
    node.add("WidePlacement", anchorMin=list(amin), anchorMax=list(amax), pivot=list(pivot), sizeDelta=list(size),
             anchoredPosition=list(pos))
    sh = SHADOWS.get(id(node))
    if sh is not None:
        wide(sh, amin, amax, (size[0] + 28, size[1] + 28),
             (pos[0] - 14 + 28 * pivot[0], pos[1] - 14 + 28 * pivot[1] - 18), pivot)
    return node


def wide_at(node, anchor, size, pos=(0, 0)):
    """A fixed-size wide placement; between the edges it is placed by its middle."""
    return wide(node, anchor, anchor, size, pos, [a if a in (0, 1) else 0.5 for a in anchor])


def shadow(parent, anchor, size, pos=(0, 0), name="Shadow"):
    """A soft dark copy of a panel's shape, a little larger and lower, drawn before it:
    the panel then stands off what lies behind it."""
    n = Node(name, parent)
    # The pivot sits at the anchor: move by half the growth so it spreads evenly on every side.
    at(n, anchor, (size[0] + 28, size[1] + 28), (pos[0] - 14 + 28 * anchor[0], pos[1] - 14 + 28 * anchor[1] - 18))
    image(n, "ui/panel", "#05081259", raycast=False)
    return n


def panel(parent, name, anchor, size, pos=(0, 0), color=PANEL, active=True, sprite="ui/panel", shade=False):
    sh = shadow(parent, anchor, size, pos, name + "Shadow") if shade else None
    n = Node(name, parent, active=active)
    if sh is not None:
        SHADOWS[id(n)] = sh
    at(n, anchor, size, pos)
    image(n, sprite, color)
    return n


# Share of the screen's height kept clear at the top (notches, cameras, the status
# bar) and at the bottom (rounded corners, the home indicator). As fractions they
# grow with the taller phones that have the deeper notches.
SAFE_TOP = 0.035
SAFE_BOTTOM = 0.025


def canvas(parent_list, name, sort, active=True):
    # Expand: the 1080x1920 reference always fits, so a taller phone, a tablet or a
    # landscape window only adds room around a layout that is known not to overlap.
    n = Node(name, None, active=active)
    n.add("Canvas", referenceResolution=[1080, 1920], wideReferenceResolution=WIDE_REFERENCE, screenMatchMode=1,
          sortOrder=sort)
    parent_list.append(n)
    CANVASES.append(n)
    return n


CANVASES = []


def keep_safe(canvas_node):
    """Moves the canvas's top- and bottom-anchored widgets inside the safe margins.

    Widgets marked `bleed` (backdrops, shades, backgrounds) still reach the edges."""
    for child in canvas_node.children:
        if child.extra.get("bleed"):
            continue
        for c in child.components:
            if c["type"] != "RectTransform":
                continue
            lo, hi = c["anchorMin"], c["anchorMax"]
            if lo[1] == 1 and hi[1] == 1:
                lo[1] = hi[1] = 1 - SAFE_TOP
            elif lo[1] == 0 and hi[1] == 0:
                lo[1] = hi[1] = SAFE_BOTTOM
            elif lo[1] == 0 and hi[1] == 1:
                lo[1], hi[1] = SAFE_BOTTOM, 1 - SAFE_TOP


def navigable(node, first=None):
    """Lets the arrow keys and Return (a pad's D-pad and A) drive the menu `node`
    is the root of, starting at the button `first` (else the one nearest its middle)."""
    fields = {"firstSelected": first} if first is not None else {}
    node.add("MenuNavigation", **fields)
    return node


def escape_closes(b):
    """Escape (a pad's B) presses `b`, the button that closes its popup or screen."""
    b.add("KeyShortcut", key="Escape")
    return b


def focus_first(node, first):
    """Sets the button the menu `node` focuses first."""
    next(c for c in node.components if c["type"] == "MenuNavigation")["firstSelected"] = first


def focus_top(node):
    """Lets the menu `node` focus its top-left button first (its buttons are made by the game)."""
    menu = next(c for c in node.components if c["type"] == "MenuNavigation")
    menu.pop("firstSelected", None)
    menu["firstFromTop"] = True


def blocker(parent, name, color="#0b0f1acc", active=True):
    """A full-screen shade that also swallows touches meant for what lies below."""
    n = Node(name, parent, active=active, bleed=True)
    fill(n)
    image(n, "ui/white", color, sliced=False)
    return n

# --------------------------------------------------- paths the code looks up

# The C++ header of the paths below, written beside the scenes (see header_text).
HEADER = "src/autopilot/scene_paths.h"
# (namespace, what the screen is, [(name, widget)]) in the order the screens are laid out.
SCREEN_PATHS = []


class PartPath:
    """A path into the objects of tools/scene_parts, which are not Nodes."""

    def __init__(self, path):
        self.path = path


def part_path(parts, path):
    """The object at `path` ("Root/Child/...") among the hand-written `parts`; fails when there is none."""
    names = path.split("/")
    objs = [p.obj for p in parts]
    for name in names:
        obj = next((o for o in objs if o["name"] == name), None)
        if obj is None:
            raise SceneError("the scene parts have no %s" % path)
        objs = obj.get("children", [])
    return PartPath(path)


def child(node, path):
    """The widget at `path` ("Panel/Close") under `node`; fails when there is none."""
    for name in path.split("/"):
        found = next((c for c in node.children if c.name == name), None)
        if found is None:
            raise SceneError("%s has no %s" % (node.path(), path))
        node = found
    return node


def name_paths(namespace, about, **widgets):
    """Names widgets of a screen for the game's code and tests, which find them by path:
    each becomes `k_Name`, its path, in namespace game::scene_paths::`namespace` of HEADER.
    A widget is a Node, a part_path() or a list of them (an array). Name what code looks up
    and the screen's root and buttons, not every label: the header is read by people."""
    SCREEN_PATHS.append((namespace, about, list(widgets.items())))

# ---------------------------------------------------------------- scenes


class Raw:
    """Objects written by hand in tools/scene_parts, added to a scene as they stand."""

    def __init__(self, obj):
        self.obj = obj

    def json(self, placed):
        return self.obj


def scene_parts(file_name):
    with open(os.path.join(ROOT, "tools", "scene_parts", file_name), encoding="utf-8") as f:
        return [Raw(o) for o in json.load(f)["objects"]]


def with_privacy_url(obj):
    """Sets every PrivacyUrl under `obj` to PRIVACY_URL and hides the buttons that open it while it is empty."""
    for comp in obj.get("components", []):
        if "PrivacyUrl" in comp:
            comp["PrivacyUrl"] = PRIVACY_URL
        if comp.get("type") == "Button" and any(c.get("method") == "PrivacyPolicy"
                                                for c in comp.get("onClickCalls", [])):
            if PRIVACY_URL:
                obj.pop("active", None)
            else:
                obj["active"] = False
    for child in obj.get("children", []):
        with_privacy_url(child)


def music_player():
    # The one music player of the process: the first scene that has it keeps it.
    return Raw({"name": "MusicPlayer", "template": "MusicPlayer"})


def skyline(parent):
    """The town the runner runs through, in silhouette on the title's horizon: a
    far row of pale towers and a near row of darker houses with lit windows,
    spread over the whole width whatever the screen's shape (the same town
    every time: the builder's own sequence, not chance)."""
    seed = [7]

    def next_fraction():
        seed[0] = (seed[0] * 1103515245 + 12345) % (1 << 31)
        return seed[0] / float(1 << 31)

    town = Node("Skyline", parent, bleed=True)
    rect(town, (0, 0.42), (1, 0.56))
    for row, (count, colour, lowest, window) in enumerate(((15, "#2591e6", 0.45, None),
                                                           (11, "#1b6fc0", 0.25, "#ffe08a"))):
        for i in range(count):
            x = (i + 0.2 + 0.6 * next_fraction()) / count
            height = lowest + (1 - lowest) * next_fraction() * (0.75 if row else 1)
            width = 70 + 60 * next_fraction() + (20 if row else 0)
            house = Node("%s%d" % ("Far" if row == 0 else "Near", i), town)
            rect(house, (x, 0), (x, height), (width, 0), (0, 0), pivot=(0.5, 0))
            image(house, "ui/white", colour, sliced=False, raycast=False)
            if not window:
                continue
            # Two columns of windows, some lit: the town is waking up.
            floors = max(1, int(height * 4))
            for f in range(floors):
                for c in (0, 1):
                    if next_fraction() < 0.45:
                        continue
                    w = Node("Window%d_%d" % (f, c), house)
                    y = (f + 0.55) / (floors + 0.4)
                    rect(w, (0.3 + 0.4 * c, y), (0.3 + 0.4 * c, y), (16, 20), pivot=(0.5, 0.5))
                    image(w, "ui/white", window + "b0", sliced=False, raycast=False)


def start_scene():
    roots = [music_player()]
    cam = Node("Main Camera")
    cam.add("Camera", clearFlags=1, backgroundColor="#2a9df4")
    roots.append(cam)
    start = Node("Start")
    start.add("StartButton", GdprShow="/Consent")
    roots.append(start)
    ui = canvas(roots, "StartCanvas", 0)
    bg = Node("Background", ui, bleed=True)
    fill(bg)
    image(bg, "ui/white", "#2a9df4", sliced=False, raycast=False)
    # The logo: a sun rising behind the town and the name, set in gold with a deep
    # outline, and the tagline on a ribbon under it, well inside the sun's disc.
    glow = Node("Sun", ui)
    at(glow, (0.5, 0.7), (900, 900))
    image(glow, "ui/circle", "#ffe08a40", sliced=False, raycast=False)
    core = Node("SunCore", ui)
    at(core, (0.5, 0.7), (620, 620))
    image(core, "ui/circle", "#ffe08a66", sliced=False, raycast=False)
    skyline(ui)
    # The ground in front of the town hides the sun's lower half: it is rising.
    horizon = Node("Horizon", ui, bleed=True)
    rect(horizon, (0, 0), (1, 0.42))
    image(horizon, "ui/white", "#1f7fd1", sliced=False, raycast=False)
    label(ui, "Title", "RUNNER", 200, 4, GOLD, (0.5, 0.72), (960, 260), outline=True)
    title = next(n for n in ui.children if n.name == "Title")
    title.components[-1].update(outlineColor="#7a2e0ee6", outlineWidth=14)
    ribbon = panel(ui, "Ribbon", (0.5, 0.615), (700, 100), color=ACCENT, sprite="ui/button", shade=True)
    label(ribbon, "Subtitle", "Run. Dodge. Collect fishbones.", 46, 4, WHITE, stretch=True, bold_fit=True)
    # On a wide screen the coin sits beside the tagline, clear of the Start button.
    wide_at(icon(ui, "Coin", "ui/coin", (0.5, 0.45), (200, 200)), (0.5, 0.56), (120, 120), (-430, 0))
    wide_at(title, (0.5, 0.76), (960, 260))
    wide_at(ribbon, (0.5, 0.56), (700, 100))
    start_button = button(ui, "StartButton", "Start", (0.5, 0.22), (640, 200), color=ACCENT, text_size=90,
                          on=[call(start, "StartButton", "StartGame")])
    navigable(ui, start_button)
    label(ui, "Hint", "Swipe to change lane, jump and slide", 40, 4, "#d6ecff", (0.5, 0.1), (840, 70))
    name_paths("start", "The first screen, scene \"start\".", Canvas=ui, StartButton=start_button)
    # The advertising wrapper and the consent screen, kept as written by hand,
    # with the privacy address of this file (its link hidden while there is none).
    consent = scene_parts("start_consent.json")
    agree = part_path(consent, "ConsentCanvas/ConsentPanel/Card/Agree")
    for part in consent:
        with_privacy_url(part.obj)
        if part.obj["name"] == "ConsentCanvas":
            part.obj["components"].append({"type": "MenuNavigation", "firstSelected": "/" + agree.path})
            # Laid out for wide screens as the other canvases are: a wider, lower card.
            next(c for c in part.obj["components"] if c["type"] == "Canvas")["wideReferenceResolution"] = \
                WIDE_REFERENCE
            card = next(c for c in part.obj["children"][0]["children"] if c["name"] == "Card")
            # The card in the look of every other popup: rounded corners, not a cut-out sheet.
            card_image = next(c for c in card["components"] if c["type"] == "Image")
            card_image.update(sprite="ui/panel", imageType=1, color="#f4f7fb")
            card["components"].append({"type": "WidePlacement", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                       "pivot": [0.5, 0.5], "sizeDelta": [1500, 980], "anchoredPosition": [0, -5]})
            # The wide card is lower: its two answers sit side by side, as easy to reach as each other.
            for name, x in (("Agree", -340), ("Refuse", 340)):
                answer = next(c for c in card["children"] if c["name"] == name)
                answer["components"].append({"type": "WidePlacement", "anchorMin": [0.5, 0.15],
                                             "anchorMax": [0.5, 0.15], "pivot": [0.5, 0.5],
                                             "sizeDelta": [640, 150], "anchoredPosition": [x, 0]})
    roots.extend(consent)
    # The privacy text its "How your data is used" button opens, over the card.
    privacy = privacy_popup(canvas(roots, "PrivacyCanvas", 12))
    name_paths("consent", "The consent screen over it, written by hand in tools/scene_parts/start_consent.json.",
               Canvas=part_path(consent, "ConsentCanvas"), Panel=part_path(consent, "ConsentCanvas/ConsentPanel"),
               Agree=agree, Refuse=part_path(consent, "ConsentCanvas/ConsentPanel/Card/Refuse"),
               Privacy=part_path(consent, "ConsentCanvas/ConsentPanel/Card/Privacy"),
               PrivacyPopup=privacy, PrivacyClose=child(privacy, "Panel/Close"))
    return roots


def pop_centre(node, anchor, size, pos):
    """Re-places a widget about its middle (same place), so a TextPop grows it from there."""
    centre = (pos[0] + (0.5 - anchor[0]) * size[0], pos[1] + (0.5 - anchor[1]) * size[1])
    rect(node, anchor, anchor, size, centre, pivot=(0.5, 0.5))


def hud_counter(parent, name, sprite, anchor, pos, text_name, color=WHITE, width=300, height=110, pop=False):
    box = panel(parent, name, anchor, (width, height), pos, "#00000066")
    side = height * 0.76
    icon(box, "Icon", sprite, (0, 0.5), (side, side), (18 + side / 2, 0), pivot=(0.5, 0.5))
    # The value sits inside the box, right of the icon (the pivot is the box's left edge).
    t = label(box, text_name, "0", 60, 3, color, (0, 0.5), (width - side - 50, height - 10), (side + 34, 0),
              bold_fit=True)
    if pop:
        # Every pickup counted makes the counter pop.
        pop_centre(box, anchor, (width, height), pos)
        box.add("TextPop", text=t)
    return box, t


def popup_panel(parent, name, size, active=False):
    """A popup: a dimmed backdrop over the whole screen that takes every touch, with an
    opaque panel in its middle. Returns both; the popup's component goes on the
    backdrop (showing it shows the whole popup), its widgets into the panel."""
    n = Node(name, parent, active=active, bleed=True)
    fill(n)
    image(n, "ui/white", SHADE, sliced=False)
    navigable(n)
    return n, panel(n, "Panel", (0.5, 0.5), size, shade=True)


def leaderboard_panel(parent, name, anchor, size, pos, rows, with_input, active, title=None, close_target=None,
                      popup=False):
    """A Leaderboard: `rows` ordinary rows plus the player's row, all children of Entries."""
    host, p = popup_panel(parent, name, size, active) if popup else (None, None)
    if not popup:
        host = p = panel(parent, name, anchor, size, pos, active=active)
    top = 0
    if title:
        label(p, "Title", title, 64, 4, GOLD, (0.5, 1), (size[0] - 40, 100), (0, -70))
        top = 130
    entries = Node("Entries", p)
    rect(entries, (0, 0), (1, 1), (-60, -top - 60 - (130 if close_target else 0)),
         (0, -top / 2 + (65 if close_target else 0)))
    if popup:
        # One column on a tall screen, two side by side on a wide one.
        entries.add("GridLayoutGroup", cellSize=[800, 86], spacing=[40, 8], childAlignment=1)
    else:
        entries.add("VerticalLayoutGroup", spacing=8, childControlWidth=True, childControlHeight=False,
                    childForceExpandWidth=True)
    player = None
    for i in range(rows + 1):
        is_player = i == rows
        # The row a name is typed into is a finger tall.
        row_h = MIN_TOUCH + 14 if is_player and with_input else 86
        r = Node("Player" if is_player else "Row%d" % (i + 1), entries)
        at(r, (0, 1), (800 if popup else size[0] - 60, row_h))
        image(r, "ui/button", "#ffd23f40" if is_player else "#ffffff18", raycast=is_player)
        n = label(r, "Number", str(i + 1), 44, 4, GOLD, (0, 0.5), (90, row_h), (55, 0))
        # Number, name and score side by side: each is placed from its own edge (pivot = anchor).
        name_w = (800 if popup else size[0] - 60) - 460
        nm = label(r, "Name", "", 44, 3, WHITE, (0, 0.5), (name_w, row_h), (150, 0), ellipsis=True)
        sc = label(r, "Score", "0", 44, 5, WHITE, (1, 0.5), (220, row_h), (-20, 0))
        fields = dict(number=n, playerName=nm, score=sc)
        if is_player and with_input:
            field = Node("Input", r)
            rect(field, (0, 0.5), (0, 0.5), (name_w, row_h - 14), (150, 0))
            image(field, "ui/button", "#ffffffe6")
            ft = label(field, "Text", "", 44, 3, INK, stretch=True)
            rect(ft, (0, 0), (1, 1), (-30, 0))
            # A long name scrolls inside the field: its end (where the caret is) stays in view.
            ft.components[-1].update(wrap=False, keepEndVisible=True)
            field.add("RectMask")
            ph = label(field, "Placeholder", "Your name", 40, 3, "#1b223880", stretch=True)
            field.add("InputField", characterLimit=12, textComponent=ft, placeholder=ph)
            nm.active = False
            fields["inputName"] = field
        r.add("HighscoreUI", **fields)
        if is_player:
            player = r
    board = dict(entriesRoot=entries, entriesCount=rows, playerEntry=player, forcePlayerDisplay=with_input,
                 displayPlayer=True)
    if not with_input:
        # A board with no run yet says what will fill it.
        board["emptyMessage"] = label(p, "Empty", "No runs yet \u2014 your best runs will appear here", 50, 4,
                                      "#c9d3ea", (0.5, 0.5), (size[0] - 160, 200), (0, 40), active=False)
    else:
        # The game-over board after a first run holds the player's row alone: the rest says what comes.
        board["emptyMessage"] = label(p, "Empty", "Your first score on the board — beat it on the next run!",
                                      46, 4, "#c9d3ea", (0.5, 0), (size[0] - 160, 200), (0, 90), active=False)
    host.add("Leaderboard", **board)
    if close_target:
        close = button(p, "Close", "Close", (0.5, 0), (420, 120), (0, 60), GREY,
                       on=[call(host, "Leaderboard", "Close")], text_size=52)
        focus_first(host, escape_closes(close))
    if popup:
        wide_at(p, (0.5, 0.5), (1760, 980))
    return host


BOARD_ROWS = 5  # the week's top entries the board shows (the game asks the server for as many)


def challenge_menu(loadout, popups, open_button):
    """The challenge list and the result panel of a challenge run, over the loadout."""
    list_popup, p = popup_panel(popups, "ChallengePopup", (900, 1400))
    wide_at(p, (0.5, 0.5), (1700, 990))
    wide_at(label(p, "Title", "Challenges", 84, 4, GOLD, (0.5, 1), (800, 120), (0, -60)), (0.5, 1), (800, 120),
            (0, -10))
    # The weekly track's days left and the sprint's distance are written by the game.
    rows = [("Weekly", "Weekly track", None, 0), ("Sprint", "Sprint", None, 1),
            ("OneLife", "One life", "The first hit ends the run", 2)]
    texts = {}
    for i, (name, title, info, value) in enumerate(rows):
        r = panel(p, name, (0.5, 1), (820, 300), (0, -220 - i * 320), "#ffffff18", sprite="ui/button")
        wide_at(r, (0.5, 1), (1600, 210), (0, -135 - i * 224))
        label(r, "Title", title, 60, 3, WHITE, (0, 1), (480, 80), (30, -30))
        texts[name + "Info"] = label(r, "Info", info or "", 38, 0, "#e8f4ff", (0, 1), (500, 100), (30, -105))
        wide(texts[name + "Info"], (0, 1), (0, 1), (860, 90), (30, -105), (0, 1))
        texts[name + "Best"] = label(r, "Best", "Best: none yet", 44, 3, GOLD, (0, 0), (500, 70), (30, 20))
        wide(texts[name + "Best"], (1, 0.5), (1, 0.5), (440, 70), (-300, 0), (1, 0.5))
        button(r, "Play", "Play", (1, 0.5), (230, 130), (-30, 0), ACCENT, text_size=56,
               on=[call(loadout, "ChallengeMenu", "PlayChallenge", intArgument=value)])
    # Board and Close side by side in the middle; Close alone there while Board is hidden
    # (a hidden button takes no room in the row).
    pair = Node("Buttons", p)
    at(pair, (0.5, 0), (840, MIN_TOUCH), (0, 70))
    wide_at(pair, (0.5, 0), (900, MIN_TOUCH), (0, 30))
    pair.add("HorizontalLayoutGroup", spacing=40, childAlignment=4)
    # Shown by the game only when an online board is set: without one the list stays as it was.
    board_button = button(pair, "Board", "Board", (0.5, 0.5), (380, 120), (0, 0), BLUE, active=False,
                          on=[call(loadout, "ChallengeMenu", "OpenBoard")])
    close = escape_closes(button(pair, "Close", "Close", (0.5, 0.5), (380, 120), (0, 0), GREY,
                                 on=[call(loadout, "ChallengeMenu", "CloseChallenges")]))
    focus_top(list_popup)  # the first challenge's Play
    name_paths("challenges", "The challenge list, opened from the loadout.", Popup=list_popup,
               WeeklyInfo=texts["WeeklyInfo"], WeeklyBest=texts["WeeklyBest"], SprintInfo=texts["SprintInfo"],
               OneLifeBest=texts["OneLifeBest"], WeeklyPlay=child(p, "Weekly/Play"),
               OneLifePlay=child(p, "OneLife/Play"), Board=board_button, Close=close)

    result, rp = popup_panel(popups, "ChallengeResult", (840, 760))
    r_title = label(rp, "Title", "", 84, 4, GOLD, (0.5, 1), (760, 120), (0, -90))
    r_dist = label(rp, "Distance", "", 56, 4, WHITE, (0.5, 1), (760, 80), (0, -220))
    r_time = label(rp, "Time", "", 56, 4, WHITE, (0.5, 1), (760, 80), (0, -310))
    r_best = label(rp, "Best", "", 56, 4, "#ffe9a0", (0.5, 1), (760, 80), (0, -400))
    ok = button(rp, "Ok", "OK", (0.5, 0), (420, 130), (0, 70), ACCENT,
                on=[call(loadout, "ChallengeMenu", "DismissResult")])
    focus_first(result, escape_closes(ok))
    name_paths("challenge_result", "A challenge run's result, over the loadout it returns to.", Popup=result,
               Title=r_title, Distance=r_dist, Time=r_time, Best=r_best, Ok=ok)

    # The weekly track's online board, over the challenge list: the player's rank, the
    # week's best runs and one line when the board cannot be reached, all written by the game.
    board, bp = popup_panel(popups, "WeeklyBoard", (900, 1240))
    wide_at(bp, (0.5, 0.5), (1300, 960))
    label(bp, "Title", "This week's board", 72, 4, GOLD, (0.5, 1), (820, 110), (0, -50))
    b_rank = label(bp, "Rank", "", 52, 4, WHITE, (0.5, 1), (820, 80), (0, -180))
    # The week's best runs, a row each: rank, name, score and distance, on backgrounds
    # that alternate so the eye follows a row across; the player's own run in gold.
    b_rows = Node("Entries", bp)
    at(b_rows, (0.5, 1), (820, BOARD_ROWS * 100), (0, -290))
    wide_at(b_rows, (0.5, 1), (1160, BOARD_ROWS * 84), (0, -270))
    for i in range(BOARD_ROWS):
        r = Node("Row%d" % (i + 1), b_rows)
        # Each row a fifth of the list, less a gap: rows follow the list to its wide size.
        rect(r, (0, 1 - (i + 1) / BOARD_ROWS), (1, 1 - i / BOARD_ROWS), (0, -10))
        plain = "#ffffff1e" if i % 2 == 0 else "#ffffff0c"
        image(r, "ui/button", plain, raycast=False)
        rk = label(r, "Rank", str(i + 1), 44, 4, GOLD, (0, 0.5), (100, 70), (10, 0))
        nm = label(r, "Name", "", 42, 3, WHITE, (0, 0.5), (0, 70), (120, 0), ellipsis=True)
        # The name takes what the numbers leave, on any width of the list.
        rect(nm, (0, 0), (1, 1), (-(120 + 420), -10), (120, 0), pivot=(0, 0.5))
        sc = label(r, "Score", "", 42, 5, WHITE, (1, 0.5), (240, 70), (-170, 0))
        ds = label(r, "Distance", "", 34, 5, "#c9d3ea", (1, 0.5), (150, 70), (-20, 0))
        r.add("BoardRow", background=r, rank=rk, playerName=nm, score=sc, distance=ds, plainColor=plain,
              ownColor="#ffd23f59")
        r.active = False
    b_empty = label(bp, "Empty", "No runs this week yet — be the first!", 50, 4, "#c9d3ea", (0.5, 1),
                    (760, 200), (0, -420), active=False)
    wide_at(b_empty, (0.5, 1), (1100, 160), (0, -340))
    b_status = label(bp, "Status", "", 40, 4, "#ffe9a0", (0.5, 0), (820, 110), (0, 220))
    wide_at(b_status, (0.5, 0), (1200, 80), (0, 180))
    b_close = button(bp, "Close", "Close", (0.5, 0), (420, 120), (0, 70), GREY,
                     on=[call(loadout, "ChallengeMenu", "CloseBoard")])
    wide_at(b_close, (0.5, 0), (420, 136), (0, 30))
    focus_first(board, escape_closes(b_close))
    name_paths("weekly_board", "The weekly track's online board, over the challenge list.", Popup=board,
               Rank=b_rank, Entries=b_rows, Rows=list(b_rows.children), Empty=b_empty, Status=b_status,
               Close=b_close)

    loadout.add("ChallengeMenu", loadout=loadout, challengePopup=list_popup, weeklyInfo=texts["WeeklyInfo"],
                weeklyBest=texts["WeeklyBest"], sprintInfo=texts["SprintInfo"], sprintBest=texts["SprintBest"],
                oneLifeBest=texts["OneLifeBest"], boardButton=board_button, boardPopup=board, boardRank=b_rank,
                boardRows=b_rows, boardEmpty=b_empty, boardStatus=b_status,
                resultPanel=result, resultTitle=r_title, resultDistance=r_dist, resultTime=r_time, resultBest=r_best)
    open_button.components[-1]["onClickCalls"] = calls(call(loadout, "ChallengeMenu", "OpenChallenges"))

# Web addresses of the link buttons (the privacy policy, the project's page).
# A link whose address is empty hides its button: fill these in once the
# pages are online rather than shipping a placeholder.
PRIVACY_URL = ""
PROJECT_URL = ""
# Canvas sort orders of the screens over the game's own (0 to 10): the licence
# over the menu, under the shared popups (20: the save notice must stay
# readable over it), and the shop scene over everything.
LICENCE_ORDER = 15
SHOP_ORDER = 30

UI_LAYER = 5          # the engine's "UI" layer
ALL_LAYERS = -1
# On a wide screen the menu stands in columns at the sides (WIDE_SIDE of the width
# each) with the character between them, over the accessory selector and the run button.
WIDE_SIDE = 0.28
WIDE_CHAR_NAME_Y = 0.9
CHAR_NAME_Y = 0.77      # the name's middle, between the top bar and the preview


def main_scene():
    """The game scene: the world, the three states of the game and their screens, laid
    out screen by screen below. A screen's widgets call operations on its state."""
    roots = [music_player()]
    world = world_objects(roots)
    game = Node("Game")
    roots.append(game)
    loadout = Node("Loadout", game)
    run = Node("Run", game)
    over = Node("GameOver", game)
    manager = Node("GameManager", game)
    shared = shared_popups(roots, loadout, world)
    loadout_screen(roots, loadout, world, shared)
    licence_popup(roots)
    run_screen(roots, run, world)
    game_over_screen(roots, over, world, shared)
    manager.add("GameManager", PrivacyUrl=PRIVACY_URL, states=[loadout, run, over],
                m_ConsumableDatabase="ConsumableDatabase")
    return roots


def world_objects(roots):
    """The 3D world: cameras, light, the character rig, the track and the loadout's preview.
    Returns the objects the screens refer to."""
    cam = Node("Main Camera", position=[0, 2.2, -4.5], rotation=[12, 0, 0])
    # The main camera leaves the UI layer (the loadout's preview) to the preview camera:
    # seen from here, 200 units away, the preview would be a thin line across the menu.
    cam.add("Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=400, clearFlags=1,
            backgroundColor="#8fd3ff", cullingMask=ALL_LAYERS & ~(1 << UI_LAYER))
    # A few degrees wider at top speed, unless the player asked for less motion.
    cam.add("SpeedKick")
    roots.append(cam)
    light = Node("Sun", rotation=[50, -30, 0])
    light.add("Light", color="#fff4e0", intensity=1.1)
    roots.append(light)
    curver = Node("WorldCurver")
    curver.add("WorldCurver", curveStrength=0.01)
    roots.append(curver)
    # The rig: placed on the track by the track manager; the body carries the collider.
    # It is the shipped rig template; the scene only tells its collider which run
    # state to pause before an interstitial.
    rig = Node("CharacterRig", template="CharacterRig")
    roots.append(rig)
    parallax = Node("Parallax")
    roots.append(parallax)
    # The loadout's preview: the character stands in the chosen theme's street, under
    # its sky. It is drawn in the UI layer by its own camera over the whole screen,
    # under every menu; the camera stands in front of the character (which the loadout
    # turns to face it) and looks back at it and down the street, framed so that the
    # character stands between the name and the cards (on a wide screen, between the
    # menu's columns).
    preview = Node("LoadoutPreview", position=[0, 0, 200], layer=UI_LAYER)
    sky = Node("Sky", preview, layer=UI_LAYER)
    sky.add("MeshFilter").add("MeshRenderer")
    ground = Node("Ground", preview, position=[0, -0.1, 0], layer=UI_LAYER)
    ground.add("MeshFilter").add("MeshRenderer")
    street = Node("Street", preview, layer=UI_LAYER)
    street.add("LoadoutStreet", pieces=5, startZ=-8)
    char_pos = Node("CharPosition", preview, layer=UI_LAYER)
    preview_cam = Node("PreviewCamera", preview, position=[0, 1.2, -3.8], rotation=[15, 0, 0], layer=UI_LAYER)
    # Off until the loadout shows it: over a run (the tutorial comes before any loadout)
    # the preview's street would cover the whole track.
    preview_cam.add("Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=90, clearFlags=2,
                    cullingMask=1 << UI_LAYER, depth=10, overlay=True, overlayBelowCanvasOrder=0, enabled=False)
    roots.append(preview)
    track = Node("TrackManager", active=False)
    # From 8 to 16 units/s: the rig's moves last half a second at every speed
    # and the track's spacing leaves half a second between them at the top.
    track.add("TrackManager", characterController=rig, parallaxRoot=parallax, tutorialThemeData="Tutorial",
              minSpeed=8, maxSpeed=16, speedStep=4, laneOffset=1.0, consumableDatabase="ConsumableDatabase")
    roots.append(track)
    # The street behind the start of the track (the camera sees past the first segment's edge).
    apron = Node("TrackApron")
    apron.add("MeshFilter").add("MeshRenderer").add("TrackApron", trackManager=track)
    roots.append(apron)
    return types.SimpleNamespace(rig=rig, track=track, sky=sky, ground=ground, char_pos=char_pos,
                                 preview_cam=preview_cam)


def shared_popups(roots, loadout, world):
    """The popups above every screen of the game scene: the full leaderboard, the
    missions, the settings and the save notice. Returns them and their canvas."""
    popups = canvas(roots, "PopupCanvas", 20)
    full_board = leaderboard_panel(popups, "Leaderboard", (0.5, 0.5), (900, 1400), (0, 0), 10, False, False,
                                   "Best runs", close_target=True, popup=True)
    name_paths("leaderboard", "The best runs, opened from the loadout and game over.", Popup=full_board,
               FirstName=child(full_board, "Panel/Entries/Row1/Name"),
               FirstScore=child(full_board, "Panel/Entries/Row1/Score"),
               SecondRow=child(full_board, "Panel/Entries/Row2"), PlayerRow=child(full_board, "Panel/Entries/Player"),
               Close=child(full_board, "Panel/Close"))
    missions = mission_popup(popups)
    settings_popup = settings_popups(popups, loadout)
    save_notice(popups, world.preview_cam)
    return types.SimpleNamespace(canvas=popups, leaderboard=full_board, missions=missions, settings=settings_popup)


def mission_popup(popups):
    """The mission list with its close button."""
    missions, mission_panel = popup_panel(popups, "MissionPopup", (900, 1600))
    wide_at(mission_panel, (0.5, 0.5), (1760, 1000))
    label(mission_panel, "Title", "Missions", 72, 4, GOLD, (0.5, 1), (800, 110), (0, -50))
    place = Node("MissionPlace", mission_panel)
    rect(place, (0, 0), (1, 1), (-60, -400), (0, 20))
    wide(place, (0, 0), (1, 1), (-60, -380), (0, 10))
    # One column on a tall screen, two side by side on a wide one.
    place.add("GridLayoutGroup", cellSize=[800, 280], spacing=[40, 24], childAlignment=1)
    missions.add("MissionUI", missionPlace=place, missionEntryPrefab="MissionEntry",
                 addMissionButtonPrefab="AddMissionButton")
    mission_close = button(mission_panel, "Close", "Close", (0.5, 0), (420, 120), (0, 60), GREY,
                           on=[call(missions, "MissionUI", "Close")])
    escape_closes(mission_close)
    focus_top(missions)  # the first mission's button, not Close
    name_paths("missions", "The missions, opened from the loadout.", Popup=missions, Place=place, Close=mission_close)
    return missions


def save_notice(popups, preview_cam):
    """The one-time notice that progress cannot be saved (a data folder that
    cannot be written): shown over everything until the player taps OK."""
    notice = Node("SaveNotice", popups, bleed=True)
    fill(notice)
    notice_shade = blocker(notice, "Panel", active=False)
    notice_box = panel(notice_shade, "Box", (0.5, 0.5), (880, 760), color="#1c2438", sprite="ui/button")
    label(notice_box, "Title", "Progress cannot be saved", 64, 4, GOLD, (0.5, 1), (820, 110), (0, -90),
          bold_fit=True)
    notice_reason = label(notice_box, "Reason", "", 44, 4, WHITE, (0.5, 0.5), (780, 380), (0, 10))
    notice_ok = button(notice_box, "OK", "OK", (0.5, 0), (360, 130), (0, 100), BLUE,
                       on=[call(notice, "SaveProblemNotice", "Close")])
    navigable(notice_shade, escape_closes(notice_ok))
    notice.add("SaveProblemNotice", panel=notice_shade, reason=notice_reason, hiddenWhileShown=[preview_cam])
    name_paths("save_notice", "The notice that progress cannot be saved.", Panel=notice_shade,
               Title=child(notice_box, "Title"), Reason=notice_reason, Ok=notice_ok)


def loadout_screen(roots, loadout, world, shared):
    """The menu before a run, and the challenge list and result over it."""
    char_pos, sky, ground = world.char_pos, world.sky, world.ground
    popups, full_board, missions, settings_popup = shared.canvas, shared.leaderboard, shared.missions, shared.settings
    # From the top: balances, the three menu buttons, the character's name over the
    # preview band; from the bottom: the run button, the theme and power-up cards and
    # the accessory selector. The 1080x1920 reference holds both stacks with room
    # between them; other shapes only add room.
    inv = canvas(roots, "LoadoutCanvas", 0)
    # The bar keeps the reference width, centred, so a landscape window does not spread it out.
    top = Node("TopBar", inv)
    rect(top, (0.5, 1), (0.5, 1), (1080, 300), (0, 0), pivot=(0.5, 1))
    # On a wide screen the bar is the left column: balances and the gear, then the three buttons.
    wide(top, (0, 0), (WIDE_SIDE, 1), (0, -WIDE_TOP - WIDE_BOTTOM), (0, (WIDE_BOTTOM - WIDE_TOP) / 2))
    _, coin_total = hud_counter(top, "Coins", "ui/coin", (0, 1), (40, -10), "Value", GOLD, width=320, height=100)
    prem_box, prem_total = hud_counter(top, "Premium", "ui/star", (1, 1), (-40, -10), "Value", "#ffe9a0",
                                       width=260, height=100)
    wide(prem_box, (0, 1), (0, 1), (260, 100), (40, -130), (0, 1))
    # A change's sign draws over the popups, so a claim's "+5" shows over the mission list.
    top.add("BalanceDisplay", coinText=coin_total, premiumText=prem_total, signsOver=popups)
    # A claimed reward flies from its claim button to this balance.
    mission_ui = next(c for c in missions.components if c["type"] == "MissionUI")
    mission_ui.update(rewardCounter=prem_total, rewardIcon="ui/star")
    gear = button(top, "Settings", None, (0.5, 1), (100, 100), (0, -10), GREY, icon="ui/gear",
                  on=[call(settings_popup, "SettingPopup", "Open")])
    wide(gear, (0, 1), (0, 1), (MIN_TOUCH, MIN_TOUCH), (380, -10), (0, 1))
    for i, b in enumerate((
            button(top, "Leaderboard", "Leaderboard", (0, 1), (380, 136), (40, -160), PURPLE, icon="ui/star",
                   on=[call(loadout, "LoadoutState", "Openleaderboard")], text_size=46),
            button(top, "Missions", "Missions", (0, 1), (290, 136), (450, -160), GREEN,
                   on=[call(missions, "MissionUI", "CallOpen")], text_size=48),
            button(top, "Store", "Store", (1, 1), (260, 136), (-40, -160), BLUE,
                   on=[call(loadout, "LoadoutState", "GoToStore")], text_size=48))):
        wide(b, (0, 1), (0, 1), (460, MIN_TOUCH), (40, -270 - i * 160), (0, 1))

    # Character: name and arrows above the preview, accessory below it.
    char_name = label(inv, "CharName", "", 80, 4, WHITE, (0.5, CHAR_NAME_Y), (640, 120), bold_fit=True,
                      outline=True)
    wide_at(char_name, (0.5, WIDE_CHAR_NAME_Y), (560, 120))
    char_sel = Node("CharSelect", inv)
    at(char_sel, (0.5, CHAR_NAME_Y), (900, 140))
    wide_at(char_sel, (0.5, WIDE_CHAR_NAME_Y), (820, 140))
    button(char_sel, "Prev", None, (0, 0.5), (130, 130), (65, 0), "#00000055", icon="ui/arrow_left",
           on=[call(loadout, "LoadoutState", "ChangeCharacter", intArgument=-1)])
    button(char_sel, "Next", None, (1, 0.5), (130, 130), (-65, 0), "#00000055", icon="ui/arrow_right",
           on=[call(loadout, "LoadoutState", "ChangeCharacter", intArgument=1)])
    # Arrows at the ends; the accessory's picture and name between them, clear of both.
    acc = panel(inv, "AccessorySelector", (0.5, 0), (820, 150), (0, 600), active=False, color="#00000066")
    wide_at(acc, (0.5, 0), (820, 150), (0, 250))
    button(acc, "Prev", None, (0, 0.5), (136, 136), (7, 0), "#ffffff22", icon="ui/arrow_left",
           on=[call(loadout, "LoadoutState", "ChangeAccessory", intArgument=-1)])
    button(acc, "Next", None, (1, 0.5), (136, 136), (-7, 0), "#ffffff22", icon="ui/arrow_right",
           on=[call(loadout, "LoadoutState", "ChangeAccessory", intArgument=1)])
    acc_icon = icon(acc, "Icon", "ui/circle", (0.5, 0.5), (100, 100), (-200, 0))
    acc_name = label(acc, "Name", "None", 50, 3, WHITE, (0.5, 0.5), (370, 110), (62, 0), ellipsis=True)

    # Theme and power-up cards side by side, each: caption, picture, name, arrows at the sides.
    cards = Node("Cards", inv)
    rect(cards, (0.5, 0), (0.5, 0), (900, 300), (0, 290), pivot=(0.5, 0))
    # On a wide screen the cards are the right column, one over the other.
    wide(cards, (1 - WIDE_SIDE, 0), (1, 1), (0, -WIDE_TOP - WIDE_BOTTOM), (0, (WIDE_BOTTOM - WIDE_TOP) / 2))

    def card(name, caption, anchor):
        c = panel(cards, name, anchor, (440, 300), shade=True)
        label(c, "Caption", caption, 40, 4, "#ffffffc0", (0.5, 1), (400, 56), (0, -12))
        return c
    # The pivot follows the anchor, so each card sits flush with its own edge.
    theme_card = wide_at(card("Theme", "Theme", (0, 0.5)), (0.5, 1), (440, 300), (0, -170))
    theme_icon = icon(theme_card, "Icon", "ui/circle", (0.5, 0.5), (120, 120), (0, 8), pivot=(0.5, 0.5))
    theme_name = label(theme_card, "Name", "", 46, 4, WHITE, (0.5, 0), (260, 64), (0, 14), ellipsis=True)
    theme_sel = Node("ThemeSelect", theme_card)
    fill(theme_sel)
    button(theme_sel, "Prev", None, (0, 0.5), (136, 136), (10, 0), "#ffffff30", icon="ui/arrow_left",
           on=[call(loadout, "LoadoutState", "ChangeTheme", intArgument=-1)])
    button(theme_sel, "Next", None, (1, 0.5), (136, 136), (-10, 0), "#ffffff30", icon="ui/arrow_right",
           on=[call(loadout, "LoadoutState", "ChangeTheme", intArgument=1)])
    power_card = wide_at(card("Powerup", "Power-up", (1, 0.5)), (0.5, 1), (440, 300), (0, -510))
    no_power = label(power_card, "None", "None yet.\nGet one in the Store", 38, 4, "#ffffffb0", (0.5, 0.5),
                     (380, 130), (0, -20), active=False)
    power_sel = Node("PowerupSelect", power_card)
    fill(power_sel)
    power_icon = icon(power_sel, "Icon", "ui/circle", (0.5, 0.5), (120, 120), (0, 8), pivot=(0.5, 0.5))
    power_count = label(power_sel, "Count", "", 46, 4, GOLD, (0.5, 0), (260, 64), (0, 14), ellipsis=True)
    button(power_sel, "Prev", None, (0, 0.5), (136, 136), (10, 0), "#ffffff30", icon="ui/arrow_left",
           on=[call(loadout, "LoadoutState", "ChangeConsumable", intArgument=-1)])
    button(power_sel, "Next", None, (1, 0.5), (136, 136), (-10, 0), "#ffffff30", icon="ui/arrow_right",
           on=[call(loadout, "LoadoutState", "ChangeConsumable", intArgument=1)])

    # The challenges share the run button's row; until the tutorial is done they are
    # hidden and the loadout centres the run button.
    challenges_button = button(inv, "Challenges", "Challenges", (0.5, 0), (350, 180), (325, 20), PURPLE,
                               text_size=52)

    # While the tutorial is not done a shade covers the menu; only the run button stays above it.
    tut_blocker = blocker(inv, "TutorialBlocker", "#0b0f1af2", active=False)
    # The welcome sits where the cards are, below the character preview (drawn over the menus).
    wide_at(label(tut_blocker, "Welcome", "Welcome, runner!", 80, 4, GOLD, (0.5, 0), (900, 120), (0, 500),
                  bold_fit=True), (WIDE_SIDE / 2, 0.62), (480, 120))
    wide_at(label(tut_blocker, "Text", "Your first run teaches you the three moves.", 50, 4, WHITE,
                  (0.5, 0), (860, 150), (0, 330)), (WIDE_SIDE / 2, 0.45), (480, 220))
    tut_prompt = label(inv, "TutorialPrompt", "Tap Run! to start the tutorial", 46, 4, WHITE, (0.5, 0),
                       (840, 70), (0, 215), active=False)
    run_button = button(inv, "RunButton", "Loading...", (0.5, 0), (620, 180), (-190, 20), ACCENT,
                        on=[call(loadout, "LoadoutState", "StartGame")], text_size=90, interactable=False)

    navigable(inv, run_button)
    loadout.add("LoadoutState", inventoryCanvas=inv, charNameDisplay=char_name, charSelect=char_sel,
                charPosition=char_pos, themeNameDisplay=theme_name, themeSelect=theme_sel, themeIcon=theme_icon,
                powerupSelect=power_sel, powerupIcon=power_icon, powerupCount=power_count, noItemIcon="ui/no_item",
                noPowerupText=no_power,
                accessoriesSelector=acc, accesoryNameDisplay=acc_name, accessoryIconDisplay=acc_icon,
                leaderboard=full_board, missionPopup=missions, runButton=run_button,
                tutorialBlocker=tut_blocker, challengesButton=challenges_button, tutorialPrompt=tut_prompt,
                skyMeshFilter=sky, UIGroundFilter=ground, previewCamera=world.preview_cam,
                menuTheme="music_menu_lead")
    name_paths("loadout", "The menu before a run.", Canvas=inv, Settings=child(top, "Settings"),
               Leaderboard=child(top, "Leaderboard"), Missions=child(top, "Missions"), Store=child(top, "Store"),
               CharName=char_name, CharSelect=char_sel, CharPrev=child(char_sel, "Prev"),
               CharNext=child(char_sel, "Next"), AccessorySelector=acc, AccessoryName=acc_name,
               AccessoryPrev=child(acc, "Prev"), AccessoryNext=child(acc, "Next"), Cards=cards,
               ThemeName=theme_name, ThemeSelect=theme_sel, ThemePrev=child(theme_sel, "Prev"),
               ThemeNext=child(theme_sel, "Next"), PowerupSelect=power_sel, PowerupCount=power_count,
               PowerupPrev=child(power_sel, "Prev"), PowerupNext=child(power_sel, "Next"),
               TutorialBlocker=tut_blocker, TutorialPrompt=tut_prompt, Challenges=challenges_button,
               RunButton=run_button, RunButtonLabel=child(run_button, "Label"))
    challenge_menu(loadout, popups, challenges_button)
    daily_reward(loadout, popups, top)


def daily_reward(loadout, popups, top):
    """The daily reward: its button in the loadout's top bar and the seven-day calendar over the loadout."""
    # In the balances' row, between the gear and the premium counter; on a wide screen just right of the column's top.
    open_button = button(top, "DailyReward", "Daily", (0.5, 1), (150, 100), (140, -10), "#d98e04", text_size=40,
                         active=False)
    wide(open_button, (1, 1), (1, 1), (150, MIN_TOUCH), (16, -10), (0, 1))
    # 1000 high: it fits the height of a landscape window as it does a phone's.
    popup, p = popup_panel(popups, "DailyRewardPopup", (900, 1000))
    label(p, "Title", "Daily reward", 76, 4, GOLD, (0.5, 1), (800, 100), (0, -30))
    label(p, "Info", "Come back every day: each day in a row pays more. Miss one and it starts again.", 34, 4,
          "#e8f4ff", (0.5, 1), (800, 80), (0, -135))
    cells = []
    # Four days on the first row, three on the second; the seventh is the wide one with the stars.
    for day in range(1, 8):
        row, col = (0, day - 1) if day <= 4 else (1, day - 5)
        width = 195 if day < 7 else 405
        x = 37.5 + col * 210
        cell = Node("Day%d" % day, p)
        rect(cell, (0, 1), (0, 1), (width, 220), (x + width / 2, -335 - row * 235), pivot=(0.5, 0.5))
        image(cell, "ui/button", "#262d40")
        label(cell, "Day", "Day %d" % day, 40, 4, WHITE, (0.5, 1), (180, 60), (0, -25))
        reward = label(cell, "Reward", "", 34, 4, "#fff6d8", (0.5, 0), (width - 20, 120), (0, 10))
        cell.add("TextPop", text=reward, scale=1.4, duration=0.6)
        cells.append(cell)
    status = label(p, "Status", "", 44, 4, GOLD, (0.5, 0), (820, 110), (0, 170))
    status.add("TextPop", text=status, scale=1.3, duration=0.6)
    claim = button(p, "Claim", "Claim", (0.5, 0), (380, 130), (-200, 30), ACCENT, text_size=56,
                   on=[call(loadout, "DailyRewardMenu", "Claim")])
    close = escape_closes(button(p, "Close", "Close", (0.5, 0), (340, 130), (210, 30), GREY,
                                 on=[call(loadout, "DailyRewardMenu", "Close")]))
    focus_first(popup, claim)
    next(c for c in open_button.components if c["type"] == "Button")["onClickCalls"] = calls(
        call(loadout, "DailyRewardMenu", "Open"))
    loadout.add("DailyRewardMenu", openButton=open_button, openLabel=child(open_button, "Label"), popup=popup,
                days=cells, claimButton=claim, statusText=status, wonPop=status)
    name_paths("daily_reward", "The daily reward's button on the loadout and its calendar.", Open=open_button,
               OpenLabel=child(open_button, "Label"), Popup=popup, Claim=claim, Close=close, Status=status,
               Day1=cells[0], Day7=cells[6])


def run_screen(roots, run, world):
    """The run's canvas: the head-up display, the tutorial's lessons, the pause menu and the
    second chance, each laid out below; the run state points at their widgets."""
    rc = canvas(roots, "RunCanvas", 5, active=False)
    hud = run_hud(rc, run, world.rig)
    tutorial = tutorial_panels(rc, run)
    pause = pause_menu_pages(rc, run)
    chance = second_chance(rc, run)
    run_fields = dict(canvas=rc, trackManager=world.track, gameTheme="music_run_lead", coinText=hud.coins,
                      premiumText=hud.premium, scoreText=hud.score, distanceText=hud.distance,
                      multiplierText=hud.multiplier, countdownText=hud.countdown, powerupZone=hud.powerup_zone,
                      lifeRectTransform=hud.lives, pauseMenu=pause, wholeUI=hud.whole, pauseButton=hud.pause_button,
                      inventoryIcon=hud.inventory_icon, gameOverPopup=chance.popup,
                      premiumForLifeButton=chance.premium_button, adForLifeButton=chance.ad_button,
                      premiumCurrencyOwned=chance.premium_owned, PowerupIconPrefab="PowerupIcon",
                      tutorialValidatedObstacles=tutorial.counter, sideSlideTuto=tutorial.side,
                      upSlideTuto=tutorial.up, downSlideTuto=tutorial.down, finishTuto=tutorial.finish)
    run.add("GameState", **run_fields)


def run_hud(rc, run, rig):
    """The head-up display along the top: counters on the left, score and distance in
    the middle, multiplier and pause on the right with the hearts below them; the
    reserve power-up at the bottom and the countdown in the middle."""
    whole = Node("WholeUI", rc)
    fill(whole)
    _, coin_text = hud_counter(whole, "Coins", "ui/coin", (0, 1), (30, -10), "Value", GOLD, width=290, pop=True)
    _, prem_text = hud_counter(whole, "Premium", "ui/star", (0, 1), (30, -135), "Value", "#ffe9a0", width=290,
                               pop=True)
    score_box = Node("ScoreBox", whole)
    at(score_box, (0.5, 1), (400, 220), (0, -10))
    score_text = label(score_box, "Score", "0", 96, 4, WHITE, (0.5, 1), (400, 120), (0, 0), bold_fit=True,
                       outline=True)
    dist_text = label(score_box, "Distance", "0m", 50, 4, "#e8f4ff", (0.5, 1), (400, 70), (0, -125),
                      bold_fit=True, outline=True)
    mult_box = panel(whole, "Multiplier", (1, 1), (150, 100), (-180, -25), ACCENT)
    mult_text = label(mult_box, "Value", "x 1", 56, 4, WHITE, stretch=True, bold_fit=True)
    # A rising multiplier pops bigger than a pickup: it is rarer and worth more.
    pop_centre(mult_box, (1, 1), (150, 100), (-180, -25))
    mult_box.add("TextPop", text=mult_text, scale=1.6, duration=0.4)
    # "Score x3!" across the road when the multiplier rises; the game shows and fades it.
    banner = label(whole, "MultiplierBanner", "", 84, 4, GOLD, (0.5, 0.72), (900, 130), bold_fit=True,
                   outline=True, active=False)
    whole.add("MultiplierBanner", text=banner)
    lives = Node("Lives", whole)
    at(lives, (1, 1), (290, 90), (-30, -150))
    lives.add("HorizontalLayoutGroup", spacing=10, childAlignment=5)
    for i in range(3):
        h = Node("Heart%d" % (i + 1), lives)
        at(h, (0, 1), (84, 84))
        image(h, "ui/heart", WHITE, sliced=False, raycast=False, preserve=True)
    power_zone = Node("PowerupZone", whole)
    rect(power_zone, (1, 0.5), (1, 0.5), (300, 700), (-20, 0), pivot=(1, 0.5))
    power_zone.add("VerticalLayoutGroup", spacing=16, childAlignment=2)
    # The power-up held in reserve: a tap on it uses it. (The rig's components
    # come from its template, so the call is written as it stands.)
    inv_frame = panel(whole, "InventoryFrame", (0, 0), (170, 170), (40, 30), "#00000066", active=False)
    inv_frame.add("Button", onClickCalls=[{"target": rig.path(), "method": "UseInventory"}])
    inv_icon = icon(inv_frame, "Icon", "ui/circle", (0.5, 0.5), (120, 120), pivot=(0.5, 0.5))
    # The run state switches the countdown on when a countdown begins; its
    # beeps then play once and it switches itself off after them (so it is
    # off until the next countdown).
    countdown = label(rc, "Countdown", "", 320, 4, WHITE, (0.5, 0.6), (600, 420), outline=True, active=False)
    countdown.add("AudioSource", clip="countdown_beeps", playOnAwake=False)
    countdown.add("AssignOutputChannel", mixerGroup="SFX")
    countdown.add("CountdownSound")
    pause_button = button(rc, "PauseButton", None, (1, 1), (130, 130), (-30, -10), "#00000066",
                          icon="ui/pause", on=[call(run, "GameState", "Pause", boolArgument=True)])
    # Escape pauses on the desktop; the same key resumes from the pause menu (one press
    # clicks one button, so the press that pauses does not resume at once).
    pause_button.add("KeyShortcut", key="Escape")
    name_paths("run", "The run's head-up display.", Canvas=rc, WholeUI=whole, PremiumValue=prem_text,
               MultiplierBanner=banner,
               Distance=dist_text, Hearts=list(lives.children), InventoryFrame=inv_frame, PauseButton=pause_button)
    return types.SimpleNamespace(whole=whole, coins=coin_text, premium=prem_text, score=score_text,
                                 distance=dist_text, multiplier=mult_text, lives=lives, powerup_zone=power_zone,
                                 inventory_icon=inv_icon, countdown=countdown, pause_button=pause_button)


def tutorial_panels(rc, run):
    """The tutorial's move counter, its three lessons and the panel that ends it."""
    # In the sky under the head-up display, clear of the runner and of the obstacle
    # the lesson is about, which come up the road below.
    tut_count = label(rc, "TutorialCounter", "0/3", 64, 4, GOLD, (0.5, 1), (760, 90), (0, -260), active=False,
                      bold_fit=True, outline=True)

    def lesson(name, title, text, sprite):
        # Icon on the left; title and instruction to its right.
        p = panel(rc, name, (0.5, 1), (900, 250), (0, -370), active=False)
        icon(p, "Icon", sprite, (0, 0.5), (130, 130), (110, 0), pivot=(0.5, 0.5))
        label(p, "Title", title, 72, 3, GOLD, (0, 1), (660, 100), (210, -25), bold_fit=True)
        label(p, "Text", text, 48, 3, WHITE, (0, 0), (660, 100), (210, 25), bold_fit=True)
        return p
    side = lesson("SideSlideTuto", "Change lane", "Swipe left or right", "ui/arrow_right")
    up = lesson("UpSlideTuto", "Jump", "Swipe up to jump over", "ui/arrow_up")
    down = lesson("DownSlideTuto", "Slide", "Swipe down to slide under", "ui/arrow_down")
    finish = panel(rc, "FinishTuto", (0.5, 0.5), (860, 640), active=False)
    icon(finish, "Icon", "ui/star", (0.5, 1), (120, 120), (0, -30))
    label(finish, "Title", "Well done!", 84, 4, GOLD, (0.5, 1), (800, 110), (0, -160), bold_fit=True)
    label(finish, "Text", "You know every move. Your next run is a real one.", 46, 4, WHITE, (0.5, 1),
          (780, 130), (0, -280))
    # It ends the tutorial and goes back to the menu, so it says so.
    done = button(finish, "Done", "Back to menu", (0.5, 0), (560, 150), (0, 50), ACCENT,
                  on=[call(run, "GameState", "FinishTutorial")], text_size=64)
    # The panel, the pause menu's two pages and the second chance are driven by
    # keys; the rest of the run's canvas is not, so the arrows keep swiping in a run.
    navigable(finish, done)
    name_paths("tutorial", "The tutorial's lessons, over the run.", Counter=tut_count, SideSlideLesson=side,
               UpSlideLesson=up, DownSlideLesson=down, Finish=finish, FinishDone=done)
    return types.SimpleNamespace(counter=tut_count, side=side, up=up, down=down, finish=finish)


def pause_menu_pages(rc, run):
    """The pause menu, with a confirmation before a run is thrown away."""
    pause_menu = Node("PauseMenu", rc, active=False, bleed=True)
    fill(pause_menu)
    image(pause_menu, "ui/white", SHADE, sliced=False)
    pm = panel(pause_menu, "Panel", (0.5, 0.5), (800, 700), shade=True)
    label(pm, "Title", "Paused", 96, 4, WHITE, (0.5, 1), (700, 140), (0, -60))
    resume = button(pm, "Resume", "Resume", (0.5, 0.5), (560, 160), (0, -30), GREEN,
                    on=[call(run, "GameState", "Resume")], text_size=70)
    resume.add("KeyShortcut", key="Escape")
    navigable(pm, resume)
    confirm = panel(pause_menu, "QuitConfirm", (0.5, 0.5), (800, 700), active=False)
    quit_ = button(pm, "Quit", "Quit", (0.5, 0), (560, 140), (0, 70), RED,
                   on=[call(pause_menu, "ScreenSwitch", "ShowOnly", intArgument=1)], text_size=60)
    label(confirm, "Title", "Quit the run?", 80, 4, WHITE, (0.5, 1), (720, 120), (0, -60), bold_fit=True)
    label(confirm, "Text", "This run's score will not count.", 46, 4, "#e8f4ff", (0.5, 1), (720, 80),
          (0, -190), bold_fit=True)
    keep = button(confirm, "KeepPlaying", "Keep playing", (0.5, 0.5), (560, 150), (0, -50), GREEN,
                  on=[call(pause_menu, "ScreenSwitch", "ShowOnly", intArgument=0)], text_size=60)
    keep.add("KeyShortcut", key="Escape")
    navigable(confirm, keep)
    confirmed = button(confirm, "Quit", "Quit", (0.5, 0), (560, 140), (0, 70), RED,
                       on=[call(run, "GameState", "QuitToLoadout")], text_size=60)
    pause_menu.add("ScreenSwitch", screens=[pm, confirm])
    name_paths("pause", "The pause menu and its question before quitting the run.", Menu=pause_menu, Panel=pm,
               Resume=resume, Quit=quit_, QuitConfirm=confirm, KeepPlaying=keep, ConfirmQuit=confirmed)
    return pause_menu


def second_chance(rc, run):
    """The game-over popup: the second chance. Three buttons of one width, one under the other."""
    popup = Node("GameOverPopup", rc, active=False, bleed=True)
    fill(popup)
    image(popup, "ui/white", SHADE, sliced=False)
    # No shadow: the panel fits the buttons shown, a shadow of fixed size would not.
    gp = panel(popup, "Panel", (0.5, 0.5), (840, 960))
    # The buttons stack under the balance; one that is hidden (no advertising) leaves no gap.
    gp.add("VerticalLayoutGroup", padding=dict(left=100, right=100, top=370, bottom=50), spacing=24,
           childAlignment=1, childControlWidth=False, childControlHeight=False)
    gp.add("ContentSizeFitter", verticalFit=1)  # as tall as the buttons shown need
    navigable(popup)
    for n in (label(gp, "Title", "Out of lives!", 84, 4, WHITE, (0.5, 1), (760, 110), (0, -40), bold_fit=True),
              label(gp, "Question", "Keep running?", 54, 4, "#e8f4ff", (0.5, 1), (760, 80), (0, -150))):
        n.add("LayoutElement", ignoreLayout=True)
    owned = panel(gp, "Owned", (0.5, 1), (360, 100), (0, -245), "#00000066")
    owned.add("LayoutElement", ignoreLayout=True)
    icon(owned, "Icon", "ui/star", (0, 0.5), (76, 76), (58, 0), pivot=(0.5, 0.5))
    prem_owned = label(owned, "Value", "0", 60, 3, "#ffe9a0", (0, 0.5), (230, 90), (110, 0), bold_fit=True)
    prem_button = button(gp, "PremiumForLife", "Continue for 3", (0.5, 1), (640, 150), (0, -370), PURPLE,
                         icon="ui/star", on=[call(run, "GameState", "PremiumForLife")], text_size=60)
    ad_button = button(gp, "AdForLife", "Watch an ad", (0.5, 1), (640, 150), (0, -544), BLUE,
                       on=[call(run, "GameState", "ShowRewardedAd")], text_size=60)
    give_up = button(gp, "GiveUp", "Give up", (0.5, 1), (640, 150), (0, -718), GREY,
                     on=[call(run, "GameState", "GameOver")], text_size=60)
    name_paths("second_chance", "The second chance when the last life is lost.", Popup=popup,
               PremiumOwned=prem_owned, PremiumForLife=prem_button, AdForLife=ad_button, GiveUp=give_up)
    return types.SimpleNamespace(popup=popup, premium_owned=prem_owned, premium_button=prem_button,
                                 ad_button=ad_button)


def game_over_screen(roots, over, world, shared):
    """The screen after a run."""
    track, missions, full_board = world.track, shared.missions, shared.leaderboard
    # From the top: title, the run's distance, coins and score, the short leaderboard;
    # from the bottom: the run-again button over the smaller ones.
    oc = canvas(roots, "GameOverCanvas", 10, active=False)
    bg = Node("Shade", oc, bleed=True)
    fill(bg)
    image(bg, "ui/white", "#0b0f1a99", sliced=False)
    label(oc, "Title", "Game Over", 120, 4, WHITE, (0.5, 1), (900, 150), (0, -30), bold_fit=True, outline=True)
    # The run in three numbers, and a cheer when it beat the best score.
    summary = panel(oc, "Summary", (0.5, 1), (900, 230), (0, -190))
    stats = {}
    for i, (key, caption) in enumerate((("Distance", "Distance"), ("Coins", "Coins"), ("Score", "Score"))):
        x = (i - 1) * 290
        label(summary, key + "Caption", caption, 40, 4, "#c9d3ea", (0.5, 1), (270, 56), (x, -20))
        stats[key] = label(summary, key, "0", 64, 4, GOLD if key == "Coins" else WHITE, (0.5, 1), (270, 84),
                           (x, -80), bold_fit=True)
    best = label(summary, "NewBest", "New best!", 44, 4, GOLD, (0.5, 0), (600, 56), (0, 8), active=False,
                 bold_fit=True)
    summary.add("RunSummary", trackManager=track, distanceText=stats["Distance"], coinsText=stats["Coins"],
                scoreText=stats["Score"], newBest=best)
    mini = leaderboard_panel(oc, "MiniLeaderboard", (0.5, 1), (900, 780), (0, -440), 4, True, True,
                             "Your score")
    # On a wide screen: the run's numbers and the buttons on the left, the board on the right.
    wide_at(summary, (0.26, 1), (900, 230), (0, -200))
    wide_at(mini, (0.74, 1), (900, 780), (0, -200))
    run_again = button(oc, "RunAgain", "Run again", (0.5, 0), (700, 170), (0, 440), ACCENT,
                       on=[call(over, "GameOverState", "RunAgain")], text_size=80)
    wide_at(run_again, (0.26, 0), (700, 170), (0, 340))
    navigable(oc, run_again)
    wide_at(button(oc, "Loadout", "Menu", (0.5, 0), (340, 140), (-180, 270), BLUE,
                   on=[call(over, "GameOverState", "GoToLoadout")], text_size=56), (0.26, 0), (340, 140), (-180, 185))
    wide_at(button(oc, "Store", "Store", (0.5, 0), (340, 140), (180, 270), GREEN,
                   on=[call(over, "GameOverState", "GoToStore")], text_size=56), (0.26, 0), (340, 140), (180, 185))
    wide_at(button(oc, "OpenLeaderboard", "Leaderboard", (0.5, 0), (700, 130), (0, 110), PURPLE, icon="ui/star",
                   on=[call(over, "GameOverState", "OpenLeaderboard")], text_size=54), (0.26, 0), (700, 136),
            (0, 35))
    over_fields = dict(trackManager=track, canvas=oc, missionPopup=missions, gameOverTheme="music_gameover_lead",
                       miniLeaderboard=mini, fullLeaderboard=full_board)
    over.add("GameOverState", **over_fields)
    name_paths("game_over", "The screen after a run.", Canvas=oc, PlayerScore=child(mini, "Entries/Player/Score"),
               NameInput=child(mini, "Entries/Player/Input"), RunAgain=run_again, Loadout=child(oc, "Loadout"),
               Store=child(oc, "Store"), OpenLeaderboard=child(oc, "OpenLeaderboard"))


def place(node, amin, amax, size, pos, pivot):
    """Moves a widget made by one of the helpers above: new anchors, size, position and pivot."""
    rt = next(c for c in node.components if c["type"] == "RectTransform")
    rt.update(anchorMin=list(amin), anchorMax=list(amax), sizeDelta=list(size), anchoredPosition=list(pos),
              pivot=list(pivot))
    return node


def link_button(parent, name, text, anchor, size, pos, address, color=BLUE):
    """A button opening `address` in the browser; hidden while the address is empty."""
    b = button(parent, name, text, anchor, size, pos, color, text_size=46)
    b.components[-1]["onClickCalls"] = [call(b, "OpenURL", "OpenURLOnClick")]
    b.add("OpenURL", websiteAddress=address)
    return b


def volume_slider(parent, name, caption, y, wide_y):
    """A caption over a slider whose track is the Fill Area and the Handle Slide Area; on a
    wide screen they go to the left of the panel, at `wide_y`. The slider is a finger
    tall; its track and handle are drawn thinner in its middle."""
    cap = label(parent, name + "Caption", caption, 46, 3, WHITE, (0.5, 1), (680, 70), (0, y))
    sl = Node(name, parent)
    at(sl, (0.5, 1), (680, MIN_TOUCH), (0, y - 70))
    wide_at(cap, (0.27, 1), (680, 70), (0, wide_y))
    wide_at(sl, (0.27, 1), (680, MIN_TOUCH), (0, wide_y - 70))
    track = Node("Background", sl)
    rect(track, (0, 0.36), (1, 0.64))
    image(track, "ui/button", "#ffffff33", raycast=True)
    fill_area = Node("Fill Area", sl)
    rect(fill_area, (0, 0.36), (1, 0.64), (-20, 0))
    fill_rect = Node("Fill", fill_area)
    rect(fill_rect, (0, 0), (0, 1))
    image(fill_rect, "ui/button", ACCENT, raycast=False)
    handle_area = Node("Handle Slide Area", sl)
    rect(handle_area, (0, 0), (1, 1), (-84, 0))
    # The slider stretches its handle over its height; the round knob sits in its middle.
    handle = Node("Handle", handle_area)
    rect(handle, (0, 0), (0, 1), (84, 0))
    knob = Node("Knob", handle)
    at(knob, (0.5, 0.5), (84, 84))
    image(knob, "ui/circle", WHITE, sliced=False, raycast=False)
    sl.add("Slider", minValue=0, maxValue=1, value=1, fillRect=fill_rect, handleRect=handle)
    return sl


def settings_popups(popups, loadout):
    """The settings popup (three volumes, links, data deletion) and the deletion's
    confirmation, over it; returns the settings popup."""
    popup, p = popup_panel(popups, "SettingPopup", (900, 1840))
    title = label(p, "Title", "Settings", 80, 4, GOLD, (0.5, 1), (760, 120), (0, -90))
    # On a wide screen: the title over both columns, the volumes and the vibration
    # on the left, the switches, links and buttons on the right.
    wide_at(p, (0.5, 0.5), (1700, 1000))
    wide_at(title, (0.5, 1), (760, 110), (0, -30))
    master = volume_slider(p, "MasterSlider", "Master volume", -190, -170)
    focus_first(popup, master)
    music = volume_slider(p, "MusicSlider", "Music", -400, -380)
    sfx = volume_slider(p, "MasterSFXSlider", "Sound effects", -610, -590)
    ads = button(p, "Advertising", "Advertisements: off", (0.5, 1), (560, 136), (0, -840), BLUE,
                 on=[call(popup, "SettingPopup", "ToggleAdvertising")], text_size=46)
    wide_at(ads, (0.73, 1), (560, 136), (0, -170))
    # Every switch in the same blue: grey is the colour of Close, and read as "unavailable".
    vibration = button(p, "Vibration", "Vibration: on", (0.5, 1), (560, 136), (0, -990), BLUE,
                       on=[call(popup, "SettingPopup", "ToggleVibration")], text_size=46)
    # On a wide screen the right column is full: under the volumes.
    wide_at(vibration, (0.27, 1), (560, 136), (0, -830))
    motion = button(p, "ReduceMotion", "Reduce motion: off", (0.5, 1), (560, 136), (0, -1140), BLUE,
                    on=[call(popup, "SettingPopup", "ToggleReduceMotion")], text_size=46)
    wide_at(motion, (0.73, 1), (560, 136), (0, -320))
    privacy = privacy_popup(popups)
    privacy_button = button(p, "Privacy", "Privacy", (0.5, 1), (560, 136), (0, -1290), PURPLE,
                            on=[call(privacy, "PrivacyPopup", "Open")], text_size=46)
    wide_at(privacy_button, (0.73, 1), (560, 136), (0, -470))
    # Hidden while it has no address; last, so that nothing moves when it shows.
    project = link_button(p, "ProjectPage", "Project page", (0.5, 1), (560, 136), (0, -1440), PROJECT_URL, PURPLE)
    wide_at(project, (0.73, 1), (560, 136), (0, -620))
    # Deleting and closing side by side at the bottom.
    delete = button(p, "DeleteData", "Delete data", (0.5, 0), (410, 136), (-215, 80), RED,
                    on=[call(popup, "SettingPopup", "DeleteData")], text_size=52)
    wide_at(delete, (0.73, 0), (410, 136), (-215, 40))
    close = escape_closes(button(p, "Close", "Close", (0.5, 0), (410, 136), (215, 80), GREY,
                                 on=[call(popup, "SettingPopup", "Close")], text_size=52))
    wide_at(close, (0.73, 0), (410, 136), (215, 40))
    name_paths("settings", "The settings, opened from the loadout.", Popup=popup, MasterSlider=master,
               MusicSlider=music, SfxSlider=sfx, Advertising=ads, AdvertisingLabel=child(ads, "Label"),
               Privacy=privacy_button, PrivacyPopup=privacy, PrivacyClose=child(privacy, "Panel/Close"),
               Vibration=vibration, ReduceMotion=motion, DeleteData=delete, Close=close)

    confirm, c = popup_panel(popups, "DataDeleteConfirmation", (900, 760))
    escape_closes(button(c, "Close", None, (1, 1), (100, 100), (-30, -30), "#ffffff22", icon="ui/close",
                         on=[call(confirm, "DataDeleteConfirmation", "Close")]))
    label(c, "Title", "Delete your data?", 66, 4, GOLD, (0.5, 1), (620, 110), (0, -140))
    label(c, "Text", "Your coins, premium, characters, themes, accessories, power-ups and missions "
          "will be gone. Your best runs stay on the leaderboard.", 42, 4, WHITE, (0.5, 1), (740, 220), (0, -270))
    yes = button(c, "Confirm", "Delete", (0.5, 0), (340, 130), (-185, 90), RED,
                 on=[call(confirm, "DataDeleteConfirmation", "Confirm")], text_size=54)
    deny = button(c, "Deny", "Keep", (0.5, 0), (340, 130), (185, 90), GREEN,
                  on=[call(confirm, "DataDeleteConfirmation", "Deny")], text_size=54)
    focus_first(confirm, deny)  # the safe answer
    name_paths("data_deletion", "The question before the settings delete the player's data.", Popup=confirm,
               Confirm=yes, Deny=deny)
    confirm.add("DataDeleteConfirmation")
    popup.add("SettingPopup", mixer="GameMixer", masterSlider=master, musicSlider=music, masterSFXSlider=sfx,
              confirmationPopup=confirm, advertisingLabel=child(ads, "Label"),
              vibrationLabel=child(vibration, "Label"), reduceMotionLabel=child(motion, "Label"))
    return popup


LICENCE_TEXT = (
    "Runner is free to play. You may play it as often as you like and share pictures of your runs; "
    "you may not sell it or pass its characters, music or pictures off as your own.\n\n"
    "Your progress is kept on this device only. Advertisements, if you agree to them, "
    "come from an advertising partner.\n\n"
    "The game is provided as it is, without warranty of any kind.")


PRIVACY_TEXT = (
    "Your progress, your scores, the name you type for the leaderboard and your settings are kept "
    "on this device only (in a browser, in this site's storage). The game sends none of it anywhere.\n\n"
    "Advertisements come only if you agree to them. An advertising partner then processes data about "
    "your device, such as its model, its language and an advertising identifier, to choose and count "
    "the advertisements. If you refuse, no advertising starts and the game plays the same.\n\n"
    "You can change your answer at any time in the settings. Deleting your data there removes your "
    "progress from this device.")


def privacy_popup(parent):
    """The game's own privacy text over `parent`'s screens; returns the popup."""
    popup, p = popup_panel(parent, "PrivacyPopup", (900, 1360))
    # On a wide screen a wide, lower card, as the licence's.
    wide_at(p, (0.5, 0.5), (1700, 990))
    wide_at(label(p, "Title", "Privacy", 84, 4, GOLD, (0.5, 1), (760, 120), (0, -100)), (0.5, 1), (760, 110),
            (0, -30))
    wide_at(label(p, "Text", PRIVACY_TEXT, 38, 0, WHITE, (0.5, 1), (760, 860), (0, -230)), (0.5, 1), (1500, 640),
            (0, -150))
    popup.add("PrivacyPopup")
    close = escape_closes(button(p, "Close", "Close", (0.5, 0), (420, 136), (0, 100), GREY,
                                 on=[call(popup, "PrivacyPopup", "Close")], text_size=56))
    wide_at(close, (0.5, 0), (420, 136), (0, 50))
    focus_first(popup, close)
    return popup


def licence_popup(roots):
    """Shown over the menu until the player accepts the licence."""
    lc = canvas(roots, "LicenceCanvas", LICENCE_ORDER)
    popup, p = popup_panel(lc, "LicencePopup", (900, 1360), active=True)
    wide_at(p, (0.5, 0.5), (1700, 990))
    wide_at(label(p, "Title", "Licence", 84, 4, GOLD, (0.5, 1), (760, 120), (0, -100)), (0.5, 1), (760, 110),
            (0, -30))
    wide_at(label(p, "Text", LICENCE_TEXT, 42, 0, WHITE, (0.5, 1), (760, 760), (0, -240)), (0.5, 1), (1500, 540),
            (0, -150))
    full = link_button(p, "FullLicence", "Read the full licence", (0.5, 0), (600, 110), (0, 300), PROJECT_URL,
                       PURPLE)
    wide_at(full, (0.5, 0), (600, 136), (0, 220))
    accept = button(p, "Accept", "Accept", (0.5, 0), (360, 140), (-190, 110), GREEN,
                    on=[call(popup, "LicenceDisplayer", "Accepted")], text_size=60)
    wide_at(accept, (0.5, 0), (360, 140), (-190, 50))
    focus_first(popup, accept)
    refuse = button(p, "Refuse", "Refuse", (0.5, 0), (360, 140), (190, 110), GREY,
                    on=[call(popup, "LicenceDisplayer", "Refuse")], text_size=60)
    wide_at(refuse, (0.5, 0), (360, 140), (190, 50))
    # Where the game cannot quit (the browser), refusing leads here instead: a
    # plain answer over the menu, and the way back to the licence.
    refused, r = popup_panel(lc, "LicenceRefused", (900, 820))
    label(r, "Title", "Runner needs the licence", 60, 4, GOLD, (0.5, 1), (800, 110), (0, -100))
    label(r, "Text", "The game can only be played once its licence is accepted. "
          "You can read it again and accept it, or close this page.", 44, 4, WHITE,
          (0.5, 1), (760, 300), (0, -260))
    again = button(r, "ReadAgain", "Read the licence", (0.5, 0), (560, 140), (0, 100), BLUE,
                   on=[call(popup, "LicenceDisplayer", "ReadAgain")], text_size=56)
    focus_first(refused, again)
    popup.add("LicenceDisplayer", refusedScreen=refused)
    name_paths("licence", "The licence, over the menu until the player accepts it.", Canvas=lc, Popup=popup,
               Accept=accept, Refuse=refuse, Refused=refused, RefusedTitle=child(refused, "Panel/Title"),
               ReadAgain=again)


# ------------------------------------------------------------------- shop

# Tall enough that the four power-ups fill a phone's list rather than its top third.
ENTRY_H = 290
SHOP_WIDE_WIDTH = 1400  # units the tabs and lists keep on a wide screen


def shop_templates():
    """The shop's list entry and the header above a character's accessories."""
    e = TemplateRoot("ShopEntry")
    rect(e, (0, 1), (1, 1), (0, ENTRY_H), pivot=(0.5, 1))
    e.add("LayoutElement", preferredHeight=ENTRY_H)
    image(e, "ui/button", "#f4f6fb")
    ic = icon(e, "Icon", "ui/circle", (0, 0.5), (190, 190), (30, 0))
    # How many are owned (power-ups only): "2 owned" in the upper right corner, over the button.
    count = place(label(e, "Count", "0", 50, 5, PURPLE, active=False), (1, 1), (1, 1), (90, 60), (-160, -24),
                  (1, 1))
    place(label(count, "Caption", "owned", 36, 3, GREY), (1, 0.5), (1, 0.5), (130, 64), (10, 0), (0, 0.5))
    # Name on the upper row; coin and premium prices side by side below it (each placed from its left edge).
    name = place(label(e, "Name", "", 58, 3, INK, bold_fit=True), (0, 1), (1, 1), (-520, 90), (250, -75), (0, 0.5))
    price = Node("Price", e)
    rect(price, (0, 0), (0, 0), (260, 80), (250, 75), pivot=(0, 0.5))
    icon(price, "Icon", "ui/coin", (0, 0.5), (60, 60), (0, 0))
    pt = place(label(price, "Value", "0", 48, 3, INK), (0, 0.5), (0, 0.5), (190, 70), (70, 0), (0, 0.5))
    premium = Node("Premium", e)
    rect(premium, (0, 0), (0, 0), (200, 80), (510, 75), pivot=(0, 0.5))
    icon(premium, "Icon", "ui/star", (0, 0.5), (60, 60), (0, 0))
    prt = place(label(premium, "Value", "0", 48, 3, INK), (0, 0.5), (0, 0.5), (130, 70), (70, 0), (0, 0.5))
    buy = Node("Buy", e)
    rect(buy, (1, 0), (1, 0), touch_size((220, 100)), (-25, 30), pivot=(1, 0))
    image(buy, "ui/button_buy")
    buy.add("Button")
    bl = Node("Label", buy)
    fill(bl, 8)
    bl.add("Text", text="Buy", fontSize=50, alignment=4, color=WHITE, wrap=False, bestFit=True, maxFontSize=50,
           minFontSize=24)
    e.add("ShopItemListItem", icon=ic, nameText=name, pricetext=pt, premiumText=prt, buyButton=buy, countText=count,
          buyButtonSprite="ui/button_buy", disabledButtonSprite="ui/button_disabled")

    h = TemplateRoot("ShopHeader")
    rect(h, (0, 1), (1, 1), (0, 100), pivot=(0.5, 1))
    h.add("LayoutElement", preferredHeight=100)
    hn = label(h, "Name", "", 56, 3, GOLD, stretch=True)
    rect(hn, (0, 0), (1, 1), (-40, 0))
    h.add("ShopItemListItem", nameText=hn)
    return [e, h]


def shop_list_panel(parent, name, type_, **fields):
    """One tab: a scrolling list of entries under the tab row."""
    p = Node(name, parent)
    rect(p, (0, 0), (1, 1), (-60, -560), (0, -250))
    # The list's top is 100 units under its tab line, which lies along the tabs' lower edge.
    wide(p, (0.5, 0), (0.5, 1), (SHOP_WIDE_WIDTH, -446 - WIDE_BOTTOM), (0, (WIDE_BOTTOM - 446) / 2))
    view = Node("Viewport", p)
    fill(view)
    view.add("RectMask")
    image(view, "ui/white", "#00000001", sliced=False)
    content = Node("Content", view)
    rect(content, (0, 1), (1, 1), (0, 0), pivot=(0.5, 1))
    content.add("VerticalLayoutGroup", spacing=20, childControlWidth=True, childControlHeight=False,
                childForceExpandWidth=True, padding=dict(top=10, bottom=40))
    content.add("ContentSizeFitter", verticalFit=1)
    p.add("ScrollRect", content=content, viewport=view, horizontal=False, vertical=True)
    p.add(type_, prefabItem="ShopEntry", listRoot=content, **fields)
    return p


def shop_scene():
    roots = []
    shop = Node("Shop")
    roots.append(shop)
    ui = canvas(roots, "ShopCanvas", SHOP_ORDER)
    bg = Node("Background", ui, bleed=True)
    fill(bg)
    image(bg, "ui/white", "#24304f", sliced=False)
    top = Node("TopBar", ui)
    rect(top, (0, 1), (1, 1), (0, 200), (0, -100))
    wide(top, (0, 1), (1, 1), (0, 200), (0, -WIDE_TOP))
    label(top, "Title", "Shop", 96, 4, GOLD, (0.5, 0.5), (500, 150))
    close = escape_closes(button(top, "Close", None, (1, 0.5), (130, 130), (-90, 0), "#ffffff22", icon="ui/close",
                                 on=[call(shop, "ShopUI", "CloseScene")]))
    counters = Node("Counters", ui)
    rect(counters, (0, 1), (1, 1), (0, 120), (0, -260))
    # On a wide screen the balances share the title's row; tabs and lists keep a readable width.
    wide(counters, (0, 1), (1, 1), (0, 120), (0, -WIDE_TOP - 40))
    _, coins = hud_counter(counters, "Coins", "ui/coin", (0, 0.5), (30, 0), "Value", GOLD)
    _, prem = hud_counter(counters, "Premium", "ui/star", (0, 0.5), (350, 0), "Value", "#ffe9a0")
    tabs = Node("Tabs", ui)
    rect(tabs, (0, 1), (1, 1), (-40, MIN_TOUCH), (0, -400))
    wide(tabs, (0.5, 1), (0.5, 1), (SHOP_WIDE_WIDTH, MIN_TOUCH), (0, -230))
    tabs.add("HorizontalLayoutGroup", spacing=14, childControlWidth=True, childControlHeight=True,
             childForceExpandWidth=True, childForceExpandHeight=True)
    for tab, text, method in (("PowerupsTab", "Power-ups", "OpenItemList"),
                              ("CharactersTab", "Characters", "OpenCharacterList"),
                              ("AccessoriesTab", "Accessories", "OpenAccessoriesList"),
                              ("ThemesTab", "Themes", "OpenThemeList"),
                              ("UpgradesTab", "Upgrades", "OpenUpgradeList")):
        b = button(tabs, tab, text, (0, 0.5), (200, 110), (0, 0), BLUE, on=[call(shop, "ShopUI", method)],
                   text_size=40)
        # Each tab's share of the row past its label's margins follows its label's
        # width, so the five labels come out at one size instead of the long ones
        # shrinking alone.
        b.add("LayoutElement", preferredWidth=16, flexibleWidth=SHOP_TAB_EMS[text])
        if tab == "PowerupsTab":
            navigable(ui, b)
    lists = Node("Lists", ui)
    fill(lists)
    items = shop_list_panel(lists, "Powerups", "ShopItemList")
    chars = shop_list_panel(lists, "Characters", "ShopCharacterList")
    accs = shop_list_panel(lists, "Accessories", "ShopAccessoriesList", headerPrefab="ShopHeader")
    empty = label(accs, "Empty", "No accessories for sale yet.", 50, 4, WHITE, (0.5, 1), (800, 100), (0, -120),
                  active=False)
    accs.components[-1]["emptyMessage"] = empty
    themes = shop_list_panel(lists, "Themes", "ShopThemeList")
    upgrades = shop_list_panel(lists, "Upgrades", "ShopUpgradeList")
    # The open tab is underlined: each list carries the line under its own tab button
    # (the tabs' shares of the row as their labels' widths and margins make them).
    tab_lists = (items, chars, accs, themes, upgrades)
    shares = [em + 0.45 for em in SHOP_TAB_EMS.values()]
    edges = [sum(shares[:i]) / sum(shares) for i in range(len(shares) + 1)]
    for i, panel_node in enumerate(tab_lists):
        line = Node("TabLine", panel_node)
        rect(line, (edges[i], 1), (edges[i + 1], 1), (-30, 12), (0, 100))
        image(line, "ui/white", GOLD, sliced=False, raycast=False)
    shop.add("ShopUI", consumableDatabase="ConsumableDatabase", itemList=items, characterList=chars,
             accessoriesList=accs, themeList=themes, upgradeList=upgrades, coinCounter=coins, premiumCounter=prem)
    # The entries of each list are laid out under its content (shop_list_panel).
    name_paths("shop", "The shop, scene \"shop\", loaded over the game.", Canvas=ui, Close=close, CoinsValue=coins,
               PremiumValue=prem, PowerupsTab=child(tabs, "PowerupsTab"), CharactersTab=child(tabs, "CharactersTab"),
               AccessoriesTab=child(tabs, "AccessoriesTab"), ThemesTab=child(tabs, "ThemesTab"), PowerupsList=items,
               PowerupsContent=child(items, "Viewport/Content"), CharactersList=chars,
               CharactersContent=child(chars, "Viewport/Content"), AccessoriesList=accs,
               AccessoriesContent=child(accs, "Viewport/Content"), AccessoriesEmpty=empty, ThemesList=themes,
               ThemesContent=child(themes, "Viewport/Content"), UpgradesTab=child(tabs, "UpgradesTab"),
               UpgradesList=upgrades, UpgradesContent=child(upgrades, "Viewport/Content"))
    return roots


def placed_nodes(roots):
    """Ids of every node written into the scene: the roots and their descendants."""
    out, todo = set(), [r for r in roots if isinstance(r, Node)]
    while todo:
        n = todo.pop()
        out.add(id(n))
        todo.extend(n.children)
    return out


def scene_text(roots):
    for c in CANVASES:
        keep_safe(c)
    del CANVASES[:]
    names = [r.name if isinstance(r, Node) else r.obj["name"] for r in roots]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise SceneError("two root objects named %s" % ", ".join(twice))
    placed = placed_nodes(roots)
    WRITTEN.extend(r for r in roots if isinstance(r, Node))
    return json.dumps({"objects": [r.json(placed) for r in roots]}, indent=1) + "\n"


# The root nodes of the scenes written so far: the header names only what they hold.
WRITTEN = []


def templates_text(roots):
    """An asset file of templates, one per root, addressed by the root's name."""
    placed = placed_nodes(roots)
    return json.dumps({"assets": [{"address": r.name, "template": r.json(placed)} for r in roots]}, indent=1) + "\n"


HEADER_BANNER = """\
// Written by tools/make_scenes.py, which lays out the scenes these paths lead
// into. Do not edit: change the generator and run it (assets/README.md).
//
// Paths of the shipped scenes' widgets that the game's code and its tests look
// up, one namespace a screen: from a root object of a loaded scene, without the
// leading "/", as platform::FindObject takes them. A widget the generator
// renames or moves changes its path here, and a name it no longer lays out
// disappears, so code that looked it up stops compiling instead of finding
// nothing when it runs.
#pragma once

namespace game::scene_paths {
"""


def cpp_path(widget, written, where):
    """The C++ string of a named widget's path."""
    if isinstance(widget, PartPath):
        return json.dumps(widget.path)
    if isinstance(widget, Node) and id(widget) in written:
        return json.dumps(widget.path()[1:])
    raise SceneError("%s: names %s, which is not part of a scene"
                     % (where, widget.path() if isinstance(widget, Node) else repr(widget)))


def header_text():
    """The C++ header of every name_paths(), in the order the screens were laid out."""
    out, namespaces, written = [HEADER_BANNER], set(), placed_nodes(WRITTEN)
    for namespace, about, widgets in SCREEN_PATHS:
        if not re.fullmatch(r"[a-z][a-z_]*", namespace) or namespace in namespaces:
            raise SceneError("scene_paths::%s: not a new lower-case namespace" % namespace)
        namespaces.add(namespace)
        out.append("\n// %s\nnamespace %s {\n" % (about, namespace))
        for name, widget in widgets:
            where = "scene_paths::%s::k_%s" % (namespace, name)
            if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
                raise SceneError("%s: names are capitalised words" % where)
            if isinstance(widget, list):
                items = "".join("    %s,\n" % cpp_path(w, written, where) for w in widget)
                out.append("inline constexpr const char* k_%s[] = {\n%s};\n" % (name, items))
            else:
                out.append("inline constexpr const char* k_%s = %s;\n" % (name, cpp_path(widget, written, where)))
        out.append("}  // namespace %s\n" % namespace)
    out.append("\n}  // namespace game::scene_paths\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets"),
                        help="assets folder to write scenes/ into (default: the repository's assets/)")
    parser.add_argument("--header", default=os.path.join(ROOT, HEADER),
                        help="file to write the C++ header of the scenes' paths to (default: %s)" % HEADER)
    args = parser.parse_args()
    del SCREEN_PATHS[:], WRITTEN[:]
    try:
        texts = {"scenes/start.json": scene_text(start_scene()), "scenes/main.json": scene_text(main_scene()),
                 "scenes/shop.json": scene_text(shop_scene()),
                 "ui/shop_templates.json": templates_text(shop_templates())}
        header = header_text()
    except SceneError as e:
        print("make_scenes: %s" % e, file=sys.stderr)
        return 1
    files = {os.path.join(args.out, rel): text for rel, text in texts.items()}
    files[args.header] = header
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
