#!/usr/bin/env python3
"""Writes the excavator ladder: its menu, level list, vehicle shop and dig-and-dump levels.

    python3 tools/levelgen/excavator.py          # rewrite scenes/ladder_excavator.json, scenes/excavator/
    python3 tools/levelgen/excavator.py --check  # exit 1 if a committed file differs

In a level the excavator digs one bucket of sand into the dumper at the tap of the dig button;
then the dumper is driven with the touch-pad car (gas, brake and gear pads in front of the HUD
camera) and the on-screen steering wheel to the volume named "Destination". Level k sits at
scene index k + 2, as the level list and the result dialogs count; the shop takes index 4, where
a level 2 would be, so that it stands between the first level's Next and the level it opens.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelgen import (ROOT, with_ladder_buttons, menu_button, comp, obj, place, box, wheel, vec,  # noqa: E402
                      own_story, yaw_of, smooth, write_or_check)

SCENES = os.path.join(ROOT, "scenes")
OUT = os.path.join(SCENES, "excavator")
CYCLE = os.path.join(SCENES, "templates", "level_cycle.json")

# The HUD camera: orthographic, 3.6 units half-height, at (0, 1000, 0) looking along +z; at
# 1280 x 720 a point (x, y) in front of it shows at pixel (640 + 100 x, 360 + 100 y).
HUD_Y = 1000
PAD_Z = 9.5

# One bucket is enough in every level (the excavator's table asks one load at these indices).
DIG_SECONDS = 2.5


def hud(x, y):
    return (x, HUD_Y + y, PAD_Z)


def dialog_host():
    """The level cycle's dialog host, with the excavator's VehicleController beside its dialogs
    (a placement cannot add components, so the template is copied here)."""
    with open(CYCLE, encoding="utf-8") as f:
        host = copy.deepcopy(json.load(f)["templates"]["DialogHost"])
    host["position"] = vec(0, 140, -120)
    host["rotation"] = vec(45, 0, 0)
    for c in host["components"]:
        if c["type"] == "Camera":
            c["enabled"] = False
        if c["type"] == "TimeController":
            c["fields"]["cam"] = "hud camera"
    host["components"].append(comp("VehicleController", {
        "exc": ["dumper"], "dumper": "dumper", "excavator1": "excavator"}))
    return host


# The tip each level's HINT button types.
HINTS = {
    1: "One tap on DIG fills the dumper:\nwait for the arm to swing back.",
    3: "Watch the sheds' corners: the dumper\nis long behind its cab.",
    4: "Tap the gear pad for reverse, back\nout, then tap it again for forward.",
}


def level_cycle(level, story):
    return own_story([
        dialog_host(),
        obj("hud camera", position=(0, HUD_Y, 0), components=[
            comp("Camera", {"orthographic": True, "orthographicSize": 3.6, "depth": 5,
                            "nearClipPlane": 0.3, "farClipPlane": 30})]),
        place("Intro", position=(0, 1100, 0), overrides={
            ".": {"Camera": {"fields": {"depth": 10, "farClipPlane": 30}}},
            "./mission/title": {"TextMesh": {"fields": {"text": f"LEVEL {level}"}}}}),
        place("Controllers", position=(0, HUD_Y, 9.8)),
        place("Hud", position=(0, HUD_Y, 10)),
        place("Music"),
    ], story, HINTS.get(level))


# The pads' places are given for a 16:9 screen; MultiResSceneItem moves them in or out with the
# screen's shape (its x positions are for the 800 x 480 reference: x times 480 / 800 x w / h).
WIDE = 480 / 800 * 16 / 9


def pad_place(x, y):
    return [round(x / WIDE, 5), y, 0], comp("MultiResSceneItem", {"MultiresScale": False})


def sprite_pad(name, at, size, sprite, label=None):
    kids = None
    if label:
        kids = [obj("label", position=(0, -size[1] / 2 - 0.3, -0.05), components=[
            comp("TextMesh", {"text": label, "characterSize": 0.3, "anchor": "middleCenter",
                              "alignment": "center", "color": "#ffd23f"})])]
    position, multires = pad_place(*at)
    return obj(name, position=position, children=kids, components=[
        comp("BoxCollider", {"size": [size[0], size[1], 0.2]}),
        comp("SpriteRenderer", {"sprite": sprite}), multires])


def controls():
    """The touch pads (CarController moves them to their distance from the right edge), the
    interior-camera button, the dig button and the excavator's sign, in front of the HUD
    camera."""
    dig_at, dig_multires = pad_place(-4.6, -1.7)
    return obj("pads", position=hud(0, 0), children=[
        sprite_pad("gas", (5.3, -2.3), (1.1, 1.7), "gas_pad"),
        sprite_pad("brake", (3.5, -2.6), (1.4, 1.1), "brake_pad"),
        sprite_pad("gear", (4.8, -0.3), (0.9, 0.9), "gear_forward"),
        sprite_pad("view", (5.7, 1.7), (0.9, 0.9), "arrow_up", "CAB"),
        obj("dig", position=dig_at, components=[
            comp("BoxCollider", {"size": [1.6, 1.6, 0.2]}),
            comp("SpriteRenderer", {"sprite": "arrow_down"}), dig_multires], children=[
            obj("label", position=(0, -1.05, -0.05), components=[
                comp("TextMesh", {"text": "DIG", "characterSize": 0.4, "anchor": "middleCenter",
                                  "alignment": "center", "color": "#ffd23f"})])]),
        obj("fill again", active=False, position=(0, 1.9, 0), components=[
            comp("TextMesh", {"text": "Tap DIG for the next bucket", "characterSize": 0.35,
                              "anchor": "middleCenter", "alignment": "center",
                              "color": "#ffd23f"})]),
    ])


def excavator(pos, yaw):
    """Tracks, and an upper body that swings about its vertical axis with the boom, the arm and
    the bucket reaching 5 m ahead."""
    arm = [
        box("cab", (0, 2.1, -0.6), (2.2, 1.6, 2.0), "#f5b700"),
        box("window", (0.6, 2.4, 0.42), (0.8, 0.8, 0.05), "#1e272e"),
        box("boom", (0, 2.9, 1.8), (0.4, 0.4, 3.2), "#e0a100", rotation=(-20, 0, 0)),
        box("stick", (0, 2.4, 4.2), (0.35, 2.0, 0.35), "#e0a100"),
        box("bucket", (0, 1.2, 4.6), (1.2, 0.8, 1.0), "#4d4d4d"),
        obj("sand in bucket", active=False, position=(0, 1.7, 4.6), scale=(1.0, 0.3, 0.8),
            components=[comp("MeshRenderer", {"shape": "sphere", "color": "#d9b36c"})]),
        obj("beacon", position=(0, 3.0, -0.6), components=[comp("rotationexcavator")], children=[
            box("lamp", (0.15, 0, 0), (0.3, 0.15, 0.15), "#ff7f00")]),
    ]
    return obj("excavator", position=(pos[0], 0, pos[1]), rotation=(0, yaw, 0), components=[
        comp("Animation", {"clips": [{"name": "Take 001", "length": DIG_SECONDS, "loop": False,
                                      "motion": "dig"}]}),
        comp("excavatormovement", {
            "hcamera": "hud camera", "joystick": "pads/dig", "joyForward": "arrow_down",
            "joyReverse": "busy", "excavatorbody": "excavator/body",
            "excavatorinsand": "excavator/body/sand in bucket",
            "sandindumper": "dumper/sand", "sandpar": "excavator/dust",
            "fillAgainTextMesh": "pads/fill again", "dumperArrow": "dumpercamera/arrow"}),
        comp("BoxCollider", {"size": [3.0, 1.2, 4.0], "center": [0, 0.6, 0]}),
        # A standing machine: its diesel idles low and revs while the arm works.
        comp("VehicleSound", {"engine": "excavator/engine sound", "idlePitch": 0.45,
                              "idleVolume": 0.3, "throttlePitch": 0.4, "throttleVolume": 0.3}),
    ], children=[
        obj("engine sound", components=[comp("AudioSource", {"clip": "engine", "loop": True,
                                                             "playOnAwake": False})]),
        box("tracks", (0, 0.6, 0), (3.0, 1.2, 4.0), "#2d3436"),
        obj("body", children=arm),
        obj("dust", position=(0, 0.3, 4.6), scale=(2, 0.4, 2), components=[
            comp("MeshRenderer", {"shape": "sphere", "color": "#c8b48a80"})]),
    ])


DUMPER_HULL = {"size": [2.4, 1.6, 6.0], "center": [0, 1.4, 0]}


def dumper(pos, yaw):
    me = "dumper"
    mounts = [("FL", -1.1, 2.0), ("FR", 1.1, 2.0), ("RL", -1.1, -1.8), ("RR", 1.1, -1.8)]
    wheels = [wheel(f"wheel{n}", x, 0.75, z, 0.5, 70000, 7000) for n, x, z in mounts]
    tyres = [obj(f"tyre {n}", position=(x, 0.5, z), children=[
        obj("rubber", rotation=(0, 0, 90), scale=(1.0, 0.4, 1.0),
            components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#1e1e1e"})])])
        for n, x, z in mounts]
    discs = [obj(f"disc {n}", position=(x * 1.2, 0.5, z), children=[
        box("hub", (0, 0, 0), (0.1, 0.5, 0.5), "#b2bec3")]) for n, x, z in mounts[:2]]
    body = [
        box("chassis", (0, 0.9, 0), (2.2, 0.4, 6.0), "#2d3436"),
        box("cab", (0, 2.0, 2.2), (2.3, 1.8, 1.6), "#e67e22"),
        box("windscreen", (0, 2.3, 3.02), (2.0, 0.8, 0.05), "#1e272e"),
        box("bed floor", (0, 1.25, -1.0), (2.4, 0.3, 3.8), "#95a5a6"),
        box("bed left", (-1.15, 1.9, -1.0), (0.1, 1.0, 3.8), "#95a5a6"),
        box("bed right", (1.15, 1.9, -1.0), (0.1, 1.0, 3.8), "#95a5a6"),
        box("bed back", (0, 1.9, -2.85), (2.4, 1.0, 0.1), "#95a5a6"),
        obj("sand", active=False, position=(0, 1.6, -1.0), scale=(2.1, 0.5, 3.4),
            components=[comp("MeshRenderer", {"shape": "sphere", "color": "#d9b36c"})]),
        obj("cab camera", active=False, position=(0, 2.6, 2.2), components=[
            comp("Camera", {"fieldOfView": 70, "nearClipPlane": 0.1, "farClipPlane": 600,
                            "depth": 2, "backgroundColor": "#8fb8d8"})]),
    ]
    car = {
        "wheels": [f"{me}/wheel{n}" for n, _, _ in mounts],
        "frdisks": [f"{me}/disc FL", f"{me}/disc FR"],
        "tyre": [f"{me}/tyre {n}" for n, _, _ in mounts],
        "Center_of_Mass": [0, 0.5, 0], "Center_of_Mass_Break": [0, 0.4, 0.4],
        "enginePower": 3500,
        "GasPad": "pads/gas", "BreakPad": "pads/brake", "GearPad": "pads/gear",
        "gearForward": "gear_forward", "gearReverse": "gear_reverse",
        "hcamera": "hud camera", "cameraS": "pads/view", "inerCam": f"{me}/cab camera",
        "hornSound": "horn", "sound_carIdle": "engine",
    }
    return obj(me, position=(pos[0], 0.1, pos[1]), rotation=(0, yaw, 0), components=[
        comp("Rigidbody", {"mass": 3000, "centerOfMass": [0, 0.5, 0], "angularDrag": 0.3,
                           "isKinematic": True}),
        comp("BoxCollider", DUMPER_HULL),
        comp("CarController", car, enabled=False),
        comp("Rotation", enabled=False),
        comp("TruckWoring"),
    ], children=body + wheels + tyres + discs)


def follow_camera(target):
    arrow = place("Arrow", "arrow", active=False, position=(0, 1.4, 5), overrides={
        ".": {"TargetPod": {"fields": {"arrowTarget": "goals/Destination"}}}})
    return obj("dumpercamera", position=(0, 6, -12), components=[
        comp("Camera", {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600,
                        "backgroundColor": "#8fb8d8"}),
        comp("FollowCamera", {"target": target, "targetBody": target, "distance": 12,
                              "height": 6, "lookHeight": 1.5})], children=[arrow])


def with_calls(button, calls):
    """A menu button that makes more calls after its first."""
    for c in button["components"]:
        if c["type"] == "Button":
            c["fields"]["onClick"] += calls
    return button


def canvas():
    return obj("Canvas", components=[
        comp("Canvas", {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5})],
        children=[obj("carcontrols", active=False, components=[
            comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})],
            children=[
                # Puts the brakes on both machines: VehicleController sends them ApplyBreaks.
                menu_button("brakes", "Brakes", {"object": "Main Camera", "component": "VehicleController",
                                                 "method": "ApplyBreaks", "argument": True},
                            None, anchor=(0, 1), pos=(150, -110), width=120, font=24),
                # Park holds the dumper (its controller and wheel stand still, the engine
                # stops); Drive lets it go again. The three stand in a row under the cash.
                with_calls(menu_button("park", "Park", {"object": "dumper", "component": "CarController",
                                                        "method": "Pause", "argument": True},
                                       None, anchor=(0, 1), pos=(20, -110), width=120, font=24), [
                    {"object": "dumper", "component": "Rotation", "method": "Pause", "argument": True},
                    {"object": "dumper", "component": "CarController", "method": "SoundStop"}]),
                with_calls(menu_button("drive", "Drive", {"object": "dumper", "component": "CarController",
                                                          "method": "Pause", "argument": False},
                                       None, anchor=(0, 1), pos=(280, -110), width=120, font=24), [
                    {"object": "dumper", "component": "Rotation", "method": "Pause", "argument": False},
                    {"object": "dumper", "component": "CarController", "method": "isGameStarted",
                     "argument": True}])]),
            place("LevelDialogs", "dialogs"), place("LoadingOverlay", "loading")])


def scenery(props):
    objs = [place("Ground", "Ground")]
    kids = []
    for i, (kind, x, z, w, h, d) in enumerate(props):
        if kind == "tree":
            kids.append(place("Tree", f"tree {i + 1}", position=(x, 0, z)))
        else:
            kids.append(place("Building", f"shed {i + 1}", position=(x, h / 2, z), scale=(w, h, d)))
    objs.append(obj("site", children=kids + [
        obj("sand pile", position=(-7, 0, 16.5), scale=(5, 2.4, 4), components=[
            comp("MeshRenderer", {"shape": "sphere", "color": "#d9b36c"})])]))
    return objs


def route(backing, ahead, past_goal):
    """Backing up at 7 km/h, 18 km/h on the way, 12 km/h over the last stretch and the goal."""
    points = [(p, 7) for p in backing] + [(p, 18) for p in ahead[:-1]] + \
        [(p, 12) for p in ahead[-1:] + past_goal]
    return obj("dumper", children=[obj(f"{i + 1} @{s:g}", position=(x, 0, z))
                                   for i, ((x, z), s) in enumerate(points)])


LEVELS = [
    # level, way-points the dumper backs along first, corner points of its way on from there,
    # destination (x, z, yaw), scenery, story
    (1, [], [(-1, 10), (-1, 48), (40, 48)], (40, 48, 90),
     [("tree", 8, 30, 0, 0, 0), ("tree", 8, 38, 0, 0, 0), ("shed", 20, 62, 10, 5, 8),
      ("tree", -10, 40, 0, 0, 0)],
     "Tap DIG: the excavator loads the dumper.\nThen drive the dumper with the pedals\n"
     "and the wheel to the green mark."),
    (3, [], [(-1, 10), (-1, 40), (-30, 40), (-30, 85), (10, 85)], (10, 85, 90),
     [("shed", -14, 62, 10, 6, 14), ("tree", 6, 30, 0, 0, 0), ("tree", -40, 60, 0, 0, 0),
      ("shed", 0, 100, 16, 5, 8), ("tree", -20, 30, 0, 0, 0)],
     "Your new excavator is on site.\nDig a bucket into the dumper and drive\n"
     "it round the sheds to the green mark."),
    # The dumper stands nose to a shed: it backs out in reverse gear (the gear pad), then
    # drives on in forward gear.
    (4, [(-1, 4), (-3, -2), (-7, -6)], [(-7, -6), (5, 2), (20, 8), (40, 8)], (40, 8, 90),
     [("shed", -1, 21, 12, 5, 3), ("tree", 12, 18, 0, 0, 0), ("tree", -16, -4, 0, 0, 0),
      ("shed", 24, 24, 10, 6, 8)],
     "The dumper is parked against the shed.\nLoad it, back it out with the gear pad\n"
     "and drive it to the green mark."),
]


def level_scene(spec):
    level, backing, corners, (gx, gz, gyaw), props, story = spec
    path = smooth(corners, 10)
    objs = level_cycle(level, story) + scenery(props) + [
        controls(),
        excavator((-7, 10), 0),
        dumper((-1, 10), 0),
        obj("goals", children=[place("Goal", "Destination", position=(gx, 0, gz),
                                     rotation=(0, gyaw, 0), scale=(2.6, 2.0, 1.2))]),
        follow_camera("dumper"),
        canvas(),
        # Past the mark, so the dumper drives through it.
        # The autopilot backs up where its way turns right back on itself.
        obj("autopilot", active=False, children=[route(
            backing, path[1:] if backing else path,
            [(gx + 12 * (1 if gyaw == 90 else 0), gz + 12 * (0 if gyaw == 90 else 1))])]),
    ]
    index = level + 2
    comment = (f"Excavator level {level}, scene index {index}: the excavator loads the dumper, "
               "the dumper drives to Destination. Written by tools/levelgen/excavator.py.")
    return {"//": comment,
            "templateFiles": ["../templates/level_cycle.json", "../templates/level_world.json"],
            "objects": objs}


# ---------------------------------------------------------------------------------------------
# Menu, level list and shop.

def menu_scene():
    with open(os.path.join(SCENES, "mainmenu.json"), encoding="utf-8") as f:
        menu = json.load(f)
    menu["//"] = ("Main menu of the excavator missions: PLAY opens the level list (index 2); "
                  "the car-transport button goes back to the car carrier's ladder. "
                  "Written by tools/levelgen/excavator.py from scenes/mainmenu.json.")
    for o in menu["objects"]:
        if o["name"] == "title":
            o["children"][0]["components"][0]["fields"]["text"] = "excavator site"
        if o["name"] == "carrier stand":
            o["//"] = "An excavator beside the buttons, for the look of it, kept in sight at any screen shape."
            o = o["children"][0]
            o["children"] = [box("tracks", (0, -0.3, 0), (2.6, 0.35, 1), "#2d3436"),
                             box("cab", (0.3, 0.3, 0), (1.2, 0.9, 1), "#f5b700"),
                             box("boom", (-1.2, 0.6, 0), (1.8, 0.2, 1), "#e0a100")]
            o["name"] = "excavator"
            # Clear of EXIT and Settings at every screen shape.
            o["position"], o["scale"] = vec(4.3, -2.4, 0), vec(0.8, 0.8, 1)
        if o["name"] == "Canvas":
            with_ladder_buttons(o, "excavator")
    return menu


def level_list_scene():
    """The game's level list with only this ladder's levels on the carousel. LevelSelection
    always holds fifteen buttons; those past this ladder's levels stay off screen, inactive."""
    with open(os.path.join(SCENES, "levelselection.json"), encoding="utf-8") as f:
        lst = json.load(f)
    lst["//"] = ("The excavator level list (index 2): the carousel shows this ladder's levels; "
                 "the other buttons LevelSelection counts are kept, inactive, under 'spare'. "
                 "Written by tools/levelgen/excavator.py from scenes/levelselection.json.")
    ours = [spec[0] for spec in LEVELS]
    carousel = next(c for c in next(o for o in lst["objects"] if o["name"] == "Canvas")["children"]
                    if c["name"] == "carousel")
    holder = next(c for c in carousel["children"] if c["name"] == "levels")
    buttons = {b["name"]: b for b in holder["children"]}
    shown = []
    for k, level in enumerate(ours):
        b = copy.deepcopy(buttons[f"level{k + 1}"])
        b["name"] = f"level{level}"
        b["overrides"]["."]["Button"]["fields"]["onClick"][0]["argument"] = level
        b["overrides"]["./label"]["Text"]["fields"]["text"] = str(k + 1)
        shown.append(b)
    holder["children"] = shown
    holder["components"][0]["fields"]["sizeDelta"] = [240 * (len(ours) + 2), 200]
    spare = []
    for k in range(15 - len(ours)):
        spare.append({"template": "LevelButton", "name": f"spare{k + 1}"})
    paths = [f"Canvas/carousel/levels/level{lv}" for lv in ours]
    all_paths = paths + [f"Canvas/spare/spare{k + 1}" for k in range(15 - len(ours))]
    for o in lst["objects"]:
        for c in o.get("components", []):
            if c["type"] == "LevelSelection":
                c["fields"]["levels"] = all_paths
    for c in carousel["components"]:
        if c["type"] == "SliderMenu":
            c["fields"]["LevelThumbnails"] = paths
    canvas_obj = next(o for o in lst["objects"] if o["name"] == "Canvas")
    canvas_obj["children"].append(obj("spare", active=False, components=[
        comp("RectTransform", {"sizeDelta": [0, 0]})], children=spare))
    return lst


def shop_scene():
    def button(name, x, y, label, width=1.6):
        kids = [obj("face", scale=(width, 0.9, 1), components=[
            comp("MeshRenderer", {"shape": "quad", "color": "#e08a1e"})]),
            obj("label", position=(0, 0, -0.05), components=[
                comp("TextMesh", {"text": label, "characterSize": 0.35, "anchor": "middleCenter",
                                  "alignment": "center", "color": "#1b1b1b"})])]
        return obj(name, position=(x, y, 10), components=[
            comp("BoxCollider", {"size": [width, 0.9, 0.2]})], children=kids)

    def model(name, colour, active):
        return obj(name, active=active, children=[
            box("tracks", (0, -0.6, 0), (3.0, 0.6, 2.0), "#2d3436"),
            box("cab", (0.4, 0.3, 0), (1.6, 1.2, 1.6), colour),
            box("boom", (-1.3, 0.6, 0), (1.8, 0.3, 0.4), colour, rotation=(0, 0, -20))])

    text = lambda name, y, t, size, colour="#ffffff": obj(name, position=(0, y, 0), components=[
        comp("TextMesh", {"text": t, "characterSize": size, "anchor": "middleCenter",
                          "alignment": "center", "color": colour})])
    return {
        "//": ("The vehicle shop (index 4, between level 1 and level 3): the arrows flip between "
               "two excavators, the second locked until the cash reaches 2500; SELECT goes on "
               "to the next scene. The main camera is orthographic, 3.6 units half-height, "
               "looking along +z: a point (x, y) shows at pixel (640 + 100 x, 360 + 100 y). "
               "Written by tools/levelgen/excavator.py."),
        "objects": [
            obj("Main Camera", tag="MainCamera", components=[
                comp("Camera", {"orthographic": True, "orthographicSize": 3.6,
                                "backgroundColor": "#27475e"}), comp("AudioListener")]),
            obj("shop", components=[comp("excavatorselectionscript", {
                "yellow": "models/yellow", "red": "models/red", "three": "models/three",
                "four": "models/four", "left": "buttons/left", "right": "buttons/right",
                "textLocked": "signs/locked", "prizeObj": "signs/price",
                "prices": "signs/price/text", "totalSCore": "signs/total"})]),
            obj("title", position=(0, 3.0, 10), components=[
                comp("TextMesh", {"text": "CHOOSE YOUR EXCAVATOR", "characterSize": 0.5,
                                  "anchor": "middleCenter", "alignment": "center",
                                  "color": "#ffd23f"})]),
            obj("buttons", children=[
                # Inside the view of a 4:3 screen too (4.8 units either side).
                button("left", -3.7, 0, "<"), button("right", 3.7, 0, ">"),
                button("select", 0, -2.4, "SELECT", width=2.6)]),
            # The machines turn on a turntable (0.8 degrees a frame), their engine idling: `s`
            # starts its clip again every frame, a low rumble.
            obj("models", position=(0, 0.4, 12), components=[
                comp("cuberotatecamera"), comp("AudioSource", {"clip": "engine", "volume": 0.3}),
                comp("s")], children=[
                model("yellow", "#f5b700", True), model("red", "#c0392b", False),
                model("three", "#2e86de", False), model("four", "#27ae60", False)]),
            obj("signs", position=(0, 0, 9), children=[
                obj("locked", active=False, position=(0, 0.4, 0), children=[
                    text("text", 0, "LOCKED", 0.6, "#ff6b6b")]),
                obj("price", active=False, position=(0, -1.2, 0), children=[
                    text("text", 0, " ", 0.35, "#ffd23f")]),
                text("total", 2.2, "", 0.3, "#7bed9f")]),
        ]}


def ladder():
    scenes = [{"name": "mainmenu", "file": "excavator/mainmenu.json"},
              {"name": "settings", "file": "settings_menu.json"},
              {"name": "levelselection", "file": "excavator/levelselection.json"}]
    by_index = {spec[0] + 2: f"level{spec[0]}" for spec in LEVELS}
    for index in range(3, max(by_index) + 1):
        if index in by_index:
            scenes.append({"name": by_index[index], "file": f"excavator/{by_index[index]}.json"})
        else:
            scenes.append({"name": "shop", "file": "excavator/shop.json"})
    return {"//": ("The excavator missions, loaded by --ladder excavator or the menu's ladder "
                   "button. Level k sits at index k + 2; the vehicle shop at index 4 stands "
                   "between level 1 and level 3. Written by tools/levelgen/excavator.py."),
            "scenes": scenes}


def outputs():
    out = {os.path.join(SCENES, "ladder_excavator.json"): ladder(),
           os.path.join(OUT, "mainmenu.json"): menu_scene(),
           os.path.join(OUT, "levelselection.json"): level_list_scene(),
           os.path.join(OUT, "shop.json"): shop_scene()}
    for spec in LEVELS:
        out[os.path.join(OUT, f"level{spec[0]}.json")] = level_scene(spec)
    return out


def main():
    return write_or_check("excavator", outputs())


if __name__ == "__main__":
    sys.exit(main())
