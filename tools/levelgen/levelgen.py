#!/usr/bin/env python3
"""Writes the fifteen car-transport level scenes and their world templates.

    python3 tools/levelgen/levelgen.py          # rewrite scenes/level*.json and the templates
    python3 tools/levelgen/levelgen.py --check  # exit 1 if a committed file differs

The committed files are what the game loads; this tool only saves typing them by hand. A level is
a town of roads and blocks with the car carrier parked on the main road (x = 0, facing +z), its
ramps behind it, the cars, the rings, traffic on the cross streets and pedestrians on the
pavements. Each level also carries its autopilot route: an inactive object "autopilot" whose
children, one per vehicle, hold the way-points ("N @S": way-point N, S km/h up to it).
"""
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "scenes")

# ---------------------------------------------------------------------------------------------
# The car carrier, in its own frame: origin on the ground under its middle, front towards +z.
LOWER_DECK_Y = 1.05
UPPER_DECK_Y = 3.05
DECK_REAR_Z = -7.0
LOWER_RAMP_LEN = 6.0
UPPER_RAMP_LEN = 15.0
# Where loaded cars stand on the decks.
SLOTS = {
    "lower front": (LOWER_DECK_Y, 1.4),
    "lower rear": (LOWER_DECK_Y, -3.6),
    "upper front": (UPPER_DECK_Y, 0.9),
    "upper rear": (UPPER_DECK_Y, -4.0),
}
CAR_COLOURS = {"car1": "#2e86de", "car2": "#e74c3c"}
TRAFFIC_NAMES = ["CarBlue (2)", "CarBlue (1)", "Car Yellow (1)", "Car Red (1)", "Car Purple (1)",
                 "Car Purple (2)", "CarBlue", "Car Yellow", "Car Red", "Car Purple"]

ROAD_XS = [-60, 0, 60]
ROAD_ZS = [-130, -95, -60, 60, 120, 180]
ROAD_WIDTH = 14


def r2(v):
    return round(v, 3)


def vec(*a):
    return [r2(x) for x in a]


def comp(type_, fields=None, enabled=None):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def _root_keys(o, tag, active, position, rotation, scale):
    """The keys an object and a placed template share, in the order the files write them."""
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None and any(abs(x) > 1e-9 for x in rotation):
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    return o


def obj(name, position=None, rotation=None, scale=None, components=None, children=None,
        tag=None, active=None):
    o = _root_keys({"name": name}, tag, active, position, rotation, scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def place(template, name=None, position=None, rotation=None, scale=None, overrides=None,
          tag=None, active=None):
    o = {"template": template}
    if name:
        o["name"] = name
    _root_keys(o, tag, active, position, rotation, scale)
    if overrides:
        o["overrides"] = overrides
    return o


def menu_button(name, text, call, behaviour, anchor=(0, 0), pos=(20, 20), width=200, font=28):
    """A menu's canvas button with its label; `call` is what a tap calls, on `behaviour`."""
    anchor = list(anchor)
    return obj(name, components=[
        comp("RectTransform", {"anchorMin": anchor, "anchorMax": anchor, "pivot": anchor,
                               "anchoredPosition": list(pos), "sizeDelta": [width, 56]}),
        comp("Image", {"color": "#13222e"}),
        comp("Button", {"onClick": [call]})] + ([behaviour] if behaviour else []), children=[
        obj("label", components=[
            comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}),
            comp("Text", {"text": text, "fontSize": font, "alignment": "middleCenter",
                          "raycastTarget": False})])])


# The game's ladders as every main menu offers them: (ladder, button name, label).
LADDER_BUTTONS = [("game", "cars", "Car transport"), ("pizza", "pizza", "Pizza"),
                  ("horse", "horse", "Horses"), ("excavator", "excavator", "Digger"),
                  ("air", "air", "Flight")]


def ladder_buttons(current):
    """The buttons to the game's other ladders, one column at the top left of a main menu
    (clear of the title and the buttons at every screen shape), labelled alike everywhere."""
    out = []
    for ladder, name, text in LADDER_BUTTONS:
        if ladder != current:
            out.append(menu_button(name, text, {"object": f"Canvas/{name}", "component": "LadderSwitch",
                                                "method": "open"},
                                   comp("LadderSwitch", {"ladder": ladder}), anchor=(0, 1),
                                   pos=(20, -20 - 68 * len(out)), width=210, font=26))
    return out


def with_ladder_buttons(canvas, current):
    """A copied main menu's canvas with the ladder buttons of the ladder `current`."""
    canvas["children"] = [k for k in canvas["children"]
                          if not any(c["type"] == "LadderSwitch" for c in k.get("components", []))]
    canvas["children"] += ladder_buttons(current)
    return canvas


def box(name, centre, size, colour, collider=False, tag=None, rotation=None, trigger=False):
    comps = [comp("MeshRenderer", {"shape": "cube", "color": colour})]
    if collider:
        f = {"size": [1, 1, 1]}
        if trigger:
            f["isTrigger"] = True
        comps.append(comp("BoxCollider", f))
    return obj(name, position=centre, rotation=rotation, scale=size, components=comps, tag=tag)


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


# ---------------------------------------------------------------------------------------------
# Templates, written once.

def ramp_parts(length, height, width=2.8, thickness=0.4):
    """A ramp rising along +z from the ground at z = -length to `height` at z = 0."""
    angle = math.atan2(height, length)
    slope = math.hypot(length, height)
    # Centre of the top face's middle line, then down the face normal by half the thickness.
    cz, cy = -length / 2, height / 2
    ny, nz = math.cos(angle), -math.sin(angle)
    return obj("slab", tag="Ground", position=(0, cy - ny * thickness / 2, cz - nz * thickness / 2),
               rotation=(-math.degrees(angle), 0, 0), scale=(width, thickness, slope + 0.3),
               components=[comp("MeshRenderer", {"shape": "cube", "color": "#95a5a6"}),
                           comp("BoxCollider", {"size": [1, 1, 1]})])


def carrier_body(drivable):
    """The carrier's shapes. The look-alike's are fixed scenery tagged "Truck" that cars drive
    on; the drivable truck has one hull collider on its root instead, so that a knock is one
    crash, not one per part."""
    tag = "Truck"
    solid = not drivable
    parts = [
        box("cab", (0, 2.0, 5.6), (2.6, 2.6, 2.6), "#c0392b", solid, tag),
        box("windscreen", (0, 2.6, 6.92), (2.3, 1.0, 0.05), "#1e272e"),
        box("frame", (0, 0.55, -0.2), (2.2, 0.4, 14.0), "#2d3436", solid, tag),
        box("lower deck", (0, LOWER_DECK_Y - 0.15, -1.4), (2.8, 0.3, 11.2), "#7f8c8d", solid, tag),
        box("upper deck", (0, UPPER_DECK_Y - 0.15, -1.7), (2.8, 0.3, 10.6), "#7f8c8d", solid, tag),
    ]
    for i, z in enumerate([-6.6, -1.7, 3.2]):
        for side, x in (("left", -1.45), ("right", 1.45)):
            parts.append(box(f"post {side} {i + 1}", (x, 1.95, z), (0.12, 2.0, 0.12), "#b2bec3"))
    for i, z in enumerate([5.4, -3.3, -4.7]):
        for side, x in (("left", -1.2), ("right", 1.2)):
            parts.append(obj(f"tyre {side} {i + 1}", position=(x, 0.5, z), rotation=(0, 0, 90),
                             scale=(1.0, 0.35, 1.0),
                             components=[comp("MeshRenderer",
                                              {"shape": "cylinder", "color": "#1e1e1e"})]))
    return parts


CAR_HULL = {"size": [1.8, 1.05, 4.2], "center": [0, 0.98, 0]}


TYRES = (("FL", -0.8, 1.4), ("FR", 0.8, 1.4), ("RL", -0.8, -1.4), ("RR", 0.8, -1.4))


def tyre_look(side):
    """A tyre about the local z axis, its hub mark on the outer face (`side` -1 left, 1 right)
    so that a turn shows."""
    return [obj("rim", rotation=(90, 0, 0), scale=(0.72, 0.25, 0.72),
                components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#1e1e1e"})]),
            box("hub mark", (0, 0.2, 0.14 * side), (0.12, 0.12, 0.02), "#b2bec3")]


def car_tyres(spin):
    """The tyres of a car. "driven": the front pair and the rear axle each turn about their own
    z axis (tyrerotate, switched by the car's rotateBikeTyres with the pedals); "traffic": both
    axles turn all the time about their x axis (tyrerotate1); otherwise they stand still."""
    def tyre(n, x, z, behaviours=(), at=None):
        side = 1 if x > 0 else -1
        return obj(f"tyre {n}", position=at or (x, 0.36, z), rotation=(0, 90 * side, 0),
                   components=list(behaviours), children=tyre_look(1))
    if spin == "driven":
        rear = [tyre(n, x, z, at=(0, 0, x)) for n, x, z in TYRES[2:]]
        for t in rear:  # turned with the axle: its own z already points outward on the right
            t.pop("rotation")
            t["children"] = tyre_look(1 if t["position"][2] > 0 else -1)
        return [tyre(n, x, z, [comp("tyrerotate", enabled=False)]) for n, x, z in TYRES[:2]] + [
            obj("rear axle", position=(0, 0.36, -1.4), rotation=(0, 90, 0),
                components=[comp("tyrerotate", enabled=False)], children=rear)]
    if spin == "traffic":
        return [obj(f"{end} axle", position=(0, 0.36, z), components=[comp("tyrerotate1")], children=[
            obj(f"tyre {n}", position=(x, 0, 0), rotation=(0, 0, 90), scale=(0.72, 0.25, 0.72),
                components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#1e1e1e"})])
            for n, x, tz in TYRES if tz == z] + [
            box(f"hub mark {side}", (0.94 * x, 0.2, 0), (0.02, 0.12, 0.12), "#b2bec3")
            for side, x in (("left", -1), ("right", 1))])
            for end, z in (("front", 1.4), ("rear", -1.4))]
    return [obj(f"tyre {n}", position=(x, 0.36, z), rotation=(0, 0, 90), scale=(0.72, 0.25, 0.72),
                components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#1e1e1e"})])
            for n, x, z in TYRES]


def car_body(colour, spin=None):
    """What a car looks like; its one collider (CAR_HULL) sits on the object that carries it."""
    return [
        box("body", (0, 0.75, 0), (1.8, 0.6, 4.2), colour),
        box("cabin", (0, 1.28, -0.3), (1.6, 0.5, 2.2), "#d6e4f0"),
        box("lights", (0, 0.8, 2.11), (1.5, 0.15, 0.02), "#f5f6fa"),
    ] + car_tyres(spin)


# The driving figures of the car levels' vehicles (bench/README.md, "Driving figures", lists what
# they give; tests/game/scenes/DrivingFiguresTest.cpp measures them). Tyre grip near a road
# tyre's, so that a car corners at about 0.9 g; brakes that stop a car at about 0.9 g and the
# carrier at about 0.6 g; a car's handbrake strong enough to lock the rear wheels, which then let
# go sideways and the back slides; the carrier's, a parking brake, only slows it (about 0.4 g).
TYRE_GRIP = 1.0
CAR = {"mass": 1250, "centre": [0, 0.55, 0], "motor": 820, "brake": 1000, "handbrake": 9000,
       "spring": 30000, "damper": 3800}
TRUCK = {"mass": 9000, "centre": [0, 1.0, 0], "motor": 2300, "reverse": 1500, "brake": 4200,
         "handbrake": 6000}
CAR_CARGO_MASS = 1250  # each car the carrier starts with on a deck


def wheel(name, x, y, z, radius, spring, damper, travel=0.3):
    return obj(name, position=(x, y, z), components=[comp("WheelCollider", {
        "radius": radius, "suspensionDistance": travel, "suspensionSpring": spring,
        "suspensionDamper": damper, "friction": TYRE_GRIP})])


def templates():
    t = {}
    t["Ground"] = obj("ground", tag="Ground", components=[
        comp("BoxCollider", {"size": [800, 1, 800], "center": [0, -0.5, 0]})], children=[
        obj("grass", position=(0, -0.5, 0), scale=(800, 1, 800),
            components=[comp("MeshRenderer", {"shape": "cube", "color": "#6a8f4e"})])])
    t["RoadX"] = obj("road", components=[comp("MeshRenderer", {"shape": "cube", "color": "#3d3d3d"})])
    t["Building"] = obj("building", components=[
        comp("MeshRenderer", {"shape": "cube", "color": "#b8a48c"}),
        comp("BoxCollider", {"size": [1, 1, 1]})])
    t["Tree"] = obj("tree", components=[comp("CapsuleCollider", {"radius": 0.3, "height": 4, "center": [0, 2, 0]})],
                    children=[
                        obj("trunk", position=(0, 1.2, 0), scale=(0.35, 1.2, 0.35),
                            components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#6d4c2f"})]),
                        obj("crown", position=(0, 3.2, 0), scale=(2.4, 2.4, 2.4),
                            components=[comp("MeshRenderer", {"shape": "sphere", "color": "#2f7d32"})])])
    # Ring, Goal and Arrow: wayfinding_templates().
    t["LowerRamp"] = obj("ramp", tag="Ground", children=[ramp_parts(LOWER_RAMP_LEN, LOWER_DECK_Y)])
    t["UpperRamp"] = obj("ramp", tag="Ground", children=[ramp_parts(UPPER_RAMP_LEN, UPPER_DECK_Y)])
    t["CarrierLookalike"] = obj("truck look-alike", tag="Truck", children=carrier_body(False))
    t["CarrierChassis"] = obj("chassis", children=carrier_body(True) + [
        wheel(f"wheel {side} {i + 1}", x, 0.8, z, 0.5, 90000, 9000, 0.35)
        for i, z in enumerate([5.4, -3.3, -4.7]) for side, x in (("left", -1.2), ("right", 1.2))])
    t["CarLookalike"] = obj("car look-alike", tag="Truck", components=[comp("BoxCollider", CAR_HULL)],
                            children=car_body("#888888"))
    t["CarChassis"] = obj("chassis", children=car_body("#888888", "driven") + [
        wheel(f"wheel{n}", x, 0.5, z, 0.36, CAR["spring"], CAR["damper"])
        for n, x, z in (("FL", -0.8, 1.4), ("FR", 0.8, 1.4), ("RL", -0.8, -1.4), ("RR", 0.8, -1.4))])
    t["TrafficCar"] = obj("traffic car", tag="traffic", components=[
        comp("Rigidbody", {"mass": 1200, "isKinematic": True}),
        comp("BoxCollider", CAR_HULL), comp("CharterScript", {"speed": 6})],
        children=car_body("#888888", "traffic"))
    t["Walker"] = obj("walker", tag="walkers", components=[
        comp("Rigidbody", {"mass": 70, "isKinematic": True}),
        comp("CapsuleCollider", {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}),
        comp("CharterScript", {"speed": 1.4}),
        comp("Animation", {"clip": "walk", "clips": [
            {"name": "walk", "length": 1.0, "motion": "walk"},
            {"name": "death", "length": 1.2, "loop": False, "motion": "death"}]})], children=[
        obj("body", position=(0, 1.0, 0), scale=(0.5, 0.6, 0.35),
            components=[comp("MeshRenderer", {"shape": "capsule", "color": "#e67e22"})]),
        obj("head", position=(0, 1.65, 0), scale=(0.3, 0.3, 0.3),
            components=[comp("MeshRenderer", {"shape": "sphere", "color": "#f1c27d"})])])
    t["FollowCam"] = obj("camera", components=[
        comp("Camera", {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600, "backgroundColor": "#8fb8d8"})])
    t.update(wayfinding_templates())
    return t


# ---------------------------------------------------------------------------------------------
# Seeing where to go: goals and rings that stand out from afar, a guide arrow with volume.

RING_LIT = "#fff06a"
GOAL_GREEN = "#2ecc71"


# Traffic paints of their own, far from the blue and red of the player's cars: each car of a
# town a different one.
TRAFFIC_PAINTS = ["#f5c518", "#f2f2f2", "#27ae60", "#e67e22", "#8e44ad", "#7f8c8d", "#16a085",
                  "#6d4c41", "#2d3436", "#fd79a8"]


def traffic_colour(i):
    return TRAFFIC_PAINTS[i % len(TRAFFIC_PAINTS)]


def wayfinding_templates():
    """Rings, goals and the guide arrow. Only the next ring and the goals in play are active,
    so whatever of these is on screen is where to go: it is drawn bright, under a tall see-through
    beacon in its own colour that shows over the roofs."""
    t = {}
    # The ring is 1 x 1 and scaled per course; its beacon rises from the top bar.
    t["Ring"] = obj("ring", components=[comp("BoxCollider", {"isTrigger": True, "size": [1, 1, 1], "center": [0, 0.5, 0]})],
                    children=[
                        box("left", (-0.5, 0.5, 0), (0.08, 1.0, 0.22), RING_LIT),
                        box("right", (0.5, 0.5, 0), (0.08, 1.0, 0.22), RING_LIT),
                        box("top", (0, 1.0, 0), (1.08, 0.1, 0.22), RING_LIT),
                        box("gate", (0, 0.5, 0), (0.92, 0.92, 0.02), RING_LIT + "30"),
                        box("beacon", (0, 4.0, 0), (0.12, 6.0, 0.12), RING_LIT + "70")])
    t["Goal"] = obj("goal", components=[comp("BoxCollider", {"isTrigger": True, "size": [3.0, 2.0, 2.0], "center": [0, 1, 0]})],
                    children=[box("mark", (0, 0.03, 0), (3.0, 0.04, 2.0), GOAL_GREEN + "dd"),
                              obj("beacon", position=(0, 12, 0), scale=(1.6, 12, 1.6), components=[
                                  comp("MeshRenderer", {"shape": "cylinder", "color": GOAL_GREEN + "60"})])])
    # The follow camera looks at the arrow from a little below its level: a flat arrow reads as
    # a line there. This one has depth, and its shape is tilted nose up towards the camera, so
    # from behind its top shows and from the side its profile.
    arrow_look = [
        box("shaft", (0, 0, -0.3), (0.16, 0.12, 0.6), "#ffd23f"),
        box("head left", (-0.12, 0, 0.08), (0.1, 0.12, 0.42), "#ffd23f", rotation=(0, 40, 0)),
        box("head right", (0.12, 0, 0.08), (0.1, 0.12, 0.42), "#ffd23f", rotation=(0, -40, 0)),
        box("keel", (0, -0.08, -0.1), (0.06, 0.06, 0.9), "#c77d00")]
    t["Arrow"] = obj("arrow", components=[comp("TargetPod")], children=[
        obj("tilt", rotation=(-35, 0, 0), children=arrow_look)])
    return t


# ---------------------------------------------------------------------------------------------
# The canvas parts of a level: lives panels, button sets, dialogs.

def lives_panel(name, label, top, active, parent="Canvas/carcontrols"):
    icons = [place("LifeIcon", f"life{i + 1}",
                   overrides={".": {"RectTransform": {"fields": {"anchoredPosition": [70 + 50 * i, 0]}}}})
             for i in range(5)]
    caption = obj("label", components=[
        comp("RectTransform", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                               "sizeDelta": [70, 44]}),
        comp("Text", {"text": label, "fontSize": 20, "alignment": "middleLeft", "color": "#ffffff",
                      "raycastTarget": False})])
    me = f"{parent}/{name}"
    # Blinks in the place of a life just lost.
    ghost = place("LifeIcon", "lost", active=False,
                  overrides={".": {"Image": {"fields": {"color": "#ffe066"}}}})
    return obj(name, active=active, components=[
        comp("RectTransform", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                               "anchoredPosition": [30, top], "sizeDelta": [320, 44]}),
        comp("LostLifeFlash", {"lives": [f"{me}/life{i + 1}" for i in range(5)], "ghost": f"{me}/lost"})],
        children=[caption] + icons + [ghost])


def button_set(name, shown, path=None):
    """Five driving buttons at the usual places, and the steering wheel over the arrows; the
    sets of the vehicles lie on top of each other and only the driven vehicle's set has its
    images on. `path` is where the set will stand (by default in Canvas/carcontrols)."""
    def button(part, pos, size, sprite, colour=None):
        img = {"sprite": sprite}
        if colour:
            img["color"] = colour
        ov = {".": {"RectTransform": {"fields": {"anchoredPosition": pos, "sizeDelta": size}},
                    "Image": {"enabled": shown, "fields": img}}}
        if part in ("left", "right"):
            ov["."]["RectTransform"]["fields"].update({"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                       "pivot": [0, 0]})
        return place("DriveButton", part, overrides=ov)
    me = path or "Canvas/carcontrols/" + name
    return obj(name, components=[
        comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}),
        comp("VehicleButtons", {p: f"{me}/{p}" for p in ("race", "brake", "handbrake", "left", "right")})],
        children=[
            button("left", [20, 20], [110, 110], "arrow_left"),
            button("right", [145, 20], [110, 110], "arrow_right"),
            button("race", [-20, 20], [110, 170], "gas_pad"),
            button("brake", [-145, 20], [130, 100], "brake_pad"),
            button("handbrake", [-25, 210], [90, 90], "handbrake"),
            # Over the arrows, shown instead of them when the player steers with the wheel.
            obj("wheel", components=[
                comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                       "anchoredPosition": [137, 110], "sizeDelta": [210, 210]}),
                comp("Image", {"sprite": "steering"}, enabled=False),
                comp("SteeringWheel", {"buttons": me})])])


def horn_button():
    """Honks whichever vehicle is driven; left of the handbrake, held to the right edge as it is."""
    return obj("horn", components=[
        comp("RectTransform", {"anchorMin": [1, 0], "anchorMax": [1, 0],
                               "anchoredPosition": [-190, 255], "sizeDelta": [110, 64]}),
        comp("Image", {"color": "#e08a1e"}),
        comp("Button", {"onClick": [{"object": "Canvas/carcontrols/horn", "component": "HornButton",
                                     "method": "press"}]}),
        comp("HornButton")],
        children=[place("UiLabel", "label", overrides={".": {"Text": {"fields": {"text": "Horn"}}}})])


def view_button():
    """Steps every follow camera's view on: follow, from above, from inside; left of the pause,
    held to the top right corner as it is."""
    me = "Canvas/carcontrols/view"
    return obj("view", components=[
        comp("RectTransform", {"anchorMin": [1, 1], "anchorMax": [1, 1],
                               "anchoredPosition": [-270, -60], "sizeDelta": [190, 64]}),
        comp("Image", {"color": "#e08a1e"}),
        comp("Button", {"onClick": [{"object": me, "component": "CameraViewButton", "method": "next"}]}),
        comp("CameraViewButton", {"label": f"{me}/label"})],
        children=[place("UiLabel", "label")])


def canvas(panels, sets):
    controls = obj("carcontrols", active=False, components=[
        comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})],
        children=panels + sets + [horn_button(), view_button()])
    return obj("Canvas", components=[
        comp("Canvas", {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5})],
        children=[controls, place("LevelDialogs", "dialogs"), place("LoadingOverlay", "loading")])


# ---------------------------------------------------------------------------------------------
# The town.

def town(seed, buildings_per_block):
    objs = [place("Ground", "Ground")]
    roads = []
    zmin, zmax = min(ROAD_ZS) - 20, max(ROAD_ZS) + 20
    xmin, xmax = min(ROAD_XS) - 40, max(ROAD_XS) + 40
    for i, x in enumerate(ROAD_XS):
        roads.append(place("RoadX", f"avenue {i + 1}", position=(x, 0.01, (zmin + zmax) / 2),
                           scale=(ROAD_WIDTH, 0.02, zmax - zmin)))
    for i, z in enumerate(ROAD_ZS):
        roads.append(place("RoadX", f"street {i + 1}", position=((xmin + xmax) / 2, 0.012, z),
                           scale=(xmax - xmin, 0.02, ROAD_WIDTH)))
    objs.append(obj("roads", children=roads))
    # Buildings in the blocks between the roads, set back from the kerb.
    houses, trees = [], []
    rng = seed
    colours = ["#b8a48c", "#a4b0be", "#d1ccc0", "#c8a27a", "#9aa5b1", "#cfb997"]
    xs = [xmin] + ROAD_XS + [xmax]
    zs = [zmin] + ROAD_ZS + [zmax]
    n = 0
    for xi in range(len(xs) - 1):
        for zi in range(len(zs) - 1):
            x0, x1 = xs[xi] + 16, xs[xi + 1] - 16
            z0, z1 = zs[zi] + 16, zs[zi + 1] - 16
            if x1 - x0 < 8 or z1 - z0 < 8:
                continue
            if zs[zi] == -60 and zs[zi + 1] == 60 and 0 in (xs[xi], xs[xi + 1]):
                continue  # the car parks either side of the main road
            for k in range(buildings_per_block):
                rng = (rng * 1103515245 + 12345) % 2147483648
                fx = ((rng >> 8) % 1000) / 1000
                rng = (rng * 1103515245 + 12345) % 2147483648
                fz = ((rng >> 8) % 1000) / 1000
                rng = (rng * 1103515245 + 12345) % 2147483648
                h = 6 + (rng >> 8) % 14
                w = min(10, x1 - x0)
                d = min(10, z1 - z0)
                cx = x0 + w / 2 + fx * max(0, x1 - x0 - w)
                cz = z0 + d / 2 + fz * max(0, z1 - z0 - d)
                n += 1
                houses.append(place("Building", f"building {n}", position=(cx, h / 2, cz),
                                    scale=(w, h, d),
                                    overrides={".": {"MeshRenderer": {"fields": {"color": colours[n % len(colours)]}}}}))
            # A row of trees along the block's edge facing the main road.
            tx = -11 if xs[xi + 1] == 0 else (11 if xs[xi] == 0 else None)
            if tx is not None:
                for k in range(3):
                    tz = z0 + (k + 0.5) * (z1 - z0) / 3
                    trees.append(place("Tree", f"tree {len(trees) + 1}", position=(tx, 0, tz)))
    objs.append(obj("buildings", children=houses))
    objs.append(obj("trees", children=trees))
    return objs


# ---------------------------------------------------------------------------------------------
# Routes, rings, traffic.

def polyline_points(points, step):
    """Points every `step` metres along a polyline (for ring placement)."""
    out = []
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        d = math.hypot(x1 - x0, z1 - z0)
        k = max(1, int(d // step))
        for i in range(k):
            f = i / k
            out.append((x0 + (x1 - x0) * f, z0 + (z1 - z0) * f, yaw_of(x1 - x0, z1 - z0)))
    return out


def smooth(points, radius):
    """Rounds the corners of a polyline with arcs of about `radius` metres."""
    if len(points) < 3:
        return list(points)
    out = [points[0]]
    for a, b, c in zip(points, points[1:], points[2:]):
        ax, az = a
        bx, bz = b
        cx, cz = c
        d1 = math.hypot(bx - ax, bz - az)
        d2 = math.hypot(cx - bx, cz - bz)
        u1 = ((bx - ax) / d1, (bz - az) / d1)
        u2 = ((cx - bx) / d2, (cz - bz) / d2)
        turn = math.acos(max(-1, min(1, u1[0] * u2[0] + u1[1] * u2[1])))
        if turn < 0.05:
            out.append(b)
            continue
        cut = min(radius * math.tan(turn / 2), d1 * 0.45, d2 * 0.45)
        p = (bx - u1[0] * cut, bz - u1[1] * cut)
        q = (bx + u2[0] * cut, bz + u2[1] * cut)
        steps = 5
        for i in range(steps + 1):
            f = i / steps
            # Quadratic curve from p through the corner to q.
            x = (1 - f) ** 2 * p[0] + 2 * (1 - f) * f * bx + f ** 2 * q[0]
            z = (1 - f) ** 2 * p[1] + 2 * (1 - f) * f * bz + f ** 2 * q[1]
            out.append((x, z))
    out.append(points[-1])
    return out


def route(name, points, speed, slow_tail=0, slow_speed=8, radius=None):
    """Way-points for the autopilot: every point of the smoothed path with its speed."""
    kids = []
    for i, p in enumerate(points):
        s = slow_speed if i >= len(points) - slow_tail else speed
        kids.append(obj(f"{i + 1} @{s:g}", position=(p[0], p[2] if len(p) > 2 else 0, p[1])))
    return obj(name, children=kids)


def rings(first, count, path, size, name_of):
    """`count` rings spread along `path` (x, z points), facing along it."""
    length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(path, path[1:]))
    out = []
    for k in range(count):
        target = length * (k + 1) / (count + 1)
        acc = 0
        for a, b in zip(path, path[1:]):
            seg = math.hypot(b[0] - a[0], b[1] - a[1])
            if acc + seg >= target:
                f = (target - acc) / seg
                x, z = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
                out.append(place("Ring", name_of(first + k), position=(x, 0, z),
                                 rotation=(0, yaw_of(b[0] - a[0], b[1] - a[1]), 0),
                                 scale=size, active=(k == 0 and first in (1, 11) and name_of(first + k) == "Ring")))
                break
            acc += seg
    return out


def ring_name(k):
    return "Ring" if k == 1 else f"Ring {k}"


def loop_path(x0, z0, x1, z1):
    """A closed loop round a block (way-points at its corners), driven clockwise."""
    return [(x0, z0), (x0, z1), (x1, z1), (x1, z0)]


# Traffic keeps to the two streets that the vehicles only cross, never drive along.
STREET_LANES = [(-95, 3.5), (120, 3.5)]
WALK_BANDS = [(-1, -88), (1, -88), (-1, 80), (1, 80), (-1, -40), (1, -40), (1, 128), (-1, 128),
              (1, 150), (-1, 150)]


def traffic(count, walkers):
    """Traffic up and down the cross streets, pedestrians on the pavements of the main road,
    on closed loops clear of the routes the vehicles take."""
    cars, paths, people = [], [], []
    for i in range(count):
        name = TRAFFIC_NAMES[i]
        z, lane = STREET_LANES[i % len(STREET_LANES)]
        pts = [(100, z - lane), (100, z + lane), (-100, z + lane), (-100, z - lane)]
        start = (-100 + 200 * ((i * 0.37) % 1.0), z - lane)
        paths.append(obj(f"path {i + 1}", children=[obj(f"p{k + 1}", position=(p[0], 0, p[1])) for k, p in enumerate(pts)]))
        colour = traffic_colour(i)
        cars.append(place("TrafficCar", name, position=(start[0], 0.05, start[1]), rotation=(0, 90, 0), overrides={
            ".": {"CharterScript": {"fields": {"pathsGiven": f"traffic/paths/path {i + 1}", "speed": 6 + (i % 3)}}},
            "./body": {"MeshRenderer": {"fields": {"color": colour}}}}))
    for i in range(walkers):
        side, z0 = WALK_BANDS[i % len(WALK_BANDS)]
        x = side * (ROAD_WIDTH / 2 + 2.5)
        pts = [(x, z0), (x, z0 + 25), (x + side * 2.5, z0 + 25), (x + side * 2.5, z0)]
        paths.append(obj(f"walk {i + 1}", children=[obj(f"p{k + 1}", position=(p[0], 0, p[1])) for k, p in enumerate(pts)]))
        people.append(place("Walker", f"pedestrian {i + 1}", position=(pts[0][0], 0, pts[0][1]), overrides={
            ".": {"CharterScript": {"fields": {"pathsGiven": f"traffic/paths/walk {i + 1}"}}}}))
    return obj("traffic", children=[obj("paths", children=paths)] + cars + people), \
        [f"traffic/{n}" for n in TRAFFIC_NAMES[:count]]


# ---------------------------------------------------------------------------------------------
# Vehicles.

CAR_BUTTONS = "Canvas/carcontrols/carbuttons"
TRUCK_BUTTONS = "Canvas/carcontrols/truckbuttons"


def buttons_of(set_path):
    return {p: f"{set_path}/{p}" for p in ("race", "brake", "handbrake", "left", "right")}


def vehicle_sound(name, full_speed, idle_pitch, top_pitch):
    """The engine, tyre and crash sounds of a driven vehicle at object path `name`: the engine
    and tyre loops on children of their own, the crash on the vehicle's hit source."""
    behaviour = comp("VehicleSound", {"engine": f"{name}/engine sound", "tyres": f"{name}/tyre sound",
                                      "impacts": name, "crash": "hit", "horn": "horn",
                                      "fullSpeed": full_speed,
                                      "idlePitch": idle_pitch, "topPitch": top_pitch})
    loops = [obj("engine sound", components=[comp("AudioSource", {"clip": "engine", "loop": True,
                                                                  "playOnAwake": False})]),
             obj("tyre sound", components=[comp("AudioSource", {"clip": "screech", "loop": True,
                                                                "playOnAwake": False, "volume": 0.6})])]
    return behaviour, loops


def car_object(name, colour, pos, yaw, behaviours, active=True, y=0.1):
    wheels = lambda *ns: [f"{name}/chassis/wheel{n}" for n in ns]
    sound, loops = vehicle_sound(name, 14, 0.7, 1.7)
    return obj(name, position=(pos[0], y, pos[1]), rotation=(0, yaw, 0), active=active, components=[
        comp("Rigidbody", {"mass": CAR["mass"], "centerOfMass": CAR["centre"], "angularDrag": 0.3}),
        comp("BoxCollider", CAR_HULL),
        comp("VehicleDrive", {"buttons": CAR_BUTTONS, "frontWheels": wheels("FL", "FR"),
                              "rearWheels": wheels("RL", "RR"), "drive": "rear", "motorTorque": CAR["motor"],
                              "brakeTorque": CAR["brake"], "handbrakeTorque": CAR["handbrake"],
                              "maxSteerAngle": 32, "steerSpeed": 140, "topSpeed": 50}),
        comp("AudioSource", {"clip": "hit", "playOnAwake": False}),
        comp("rotateBikeTyres", {"fTyre1": f"{name}/chassis/tyre FL", "fTyre2": f"{name}/chassis/tyre FR",
                                 "bTyre": f"{name}/chassis/rear axle"}),
        sound,
    ] + behaviours, children=[
        place("CarChassis", "chassis", overrides={"./body": {"MeshRenderer": {"fields": {"color": colour}}}})]
        + loops)


TRUCK_HULL = {"size": [2.8, 3.0, 14.0], "center": [0, 1.9, -0.1]}


def truck_object(pos, yaw, behaviours, active, cargo_children=(), deck_cargo=(), cars_carried=None):
    """The carrier; each car on its decks when it drives adds its weight (cars_carried, by default
    one per car look-alike among the cargo children and per deck cargo: the truck comes to life
    with its cars loaded)."""
    base = "truck/chassis/"
    if cars_carried is None:
        cars_carried = len(deck_cargo) + sum(1 for c in cargo_children if c.get("template") == "CarLookalike")
    carried = cars_carried
    sound, loops = vehicle_sound("truck", 11, 0.5, 1.3)
    comps = [
        comp("Rigidbody", {"mass": TRUCK["mass"] + CAR_CARGO_MASS * carried,
                           "centerOfMass": TRUCK["centre"], "angularDrag": 0.3}),
        comp("BoxCollider", TRUCK_HULL),
        comp("VehicleDrive", {"buttons": TRUCK_BUTTONS,
                              "frontWheels": [base + "wheel left 1", base + "wheel right 1"],
                              "rearWheels": [base + f"wheel {s} {i}" for i in (2, 3) for s in ("left", "right")],
                              "drive": "rear", "motorTorque": TRUCK["motor"], "reverseTorque": TRUCK["reverse"],
                              "brakeTorque": TRUCK["brake"], "handbrakeTorque": TRUCK["handbrake"], "maxSteerAngle": 32,
                              "steerSpeed": 90, "topSpeed": 40}),
        comp("AudioSource", {"clip": "hit", "playOnAwake": False}),
        sound,
    ] + behaviours
    if deck_cargo:
        comps.append(comp("Deck", {"cargo": list(deck_cargo)}))
    return obj("truck", position=(pos[0], 0.1, pos[1]), rotation=(0, yaw, 0), active=active,
               components=comps, children=[place("CarrierChassis", "chassis")] + loops + list(cargo_children))


def lookalike_car(name, colour, slot=None, pos=None, yaw=180, parent_z=0, active=True):
    if slot:
        y, z = SLOTS[slot]
        position = (0, y, z + parent_z)
    else:
        position = pos
    return place("CarLookalike", name, position=position, rotation=(0, yaw, 0), active=active,
                 overrides={"./body": {"MeshRenderer": {"fields": {"color": colour}}}})


def follow_camera(name, target, distance, height, active, arrow=None, arrow_target=None):
    kids = []
    if arrow:
        kids.append(place("Arrow", arrow, position=(0, 0.9, 4),
                          overrides={".": {"TargetPod": {"fields": {"arrowTarget": arrow_target}}}}))
    return obj(name, position=(0, height, -distance), active=active, components=[
        comp("Camera", {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600,
                        "backgroundColor": "#8fb8d8"}),
        comp("FollowCamera", dict({"target": target, "targetBody": target, "distance": distance,
                                   "height": height, "lookHeight": 1.2},
                                  # The truck's driver sits high, at the front of the cab.
                                  **({"insideForward": 7.0, "insideHeight": 2.6} if target == "truck" else {})))],
        children=kids)


def lives_fields(panel, icons, traffic_cars, extra=None):
    f = {f"life{i}": f"Canvas/carcontrols/{icons}/life{i}" for i in range(1, 6)}
    if panel:
        f["lifes"] = f"Canvas/carcontrols/{panel}"
    for i, path in enumerate(traffic_cars):
        f[f"tc{i + 1}"] = path
    f["hitsound"] = "hit"
    if extra:
        f.update(extra)
    return f


def prefixed(prefix, set_path):
    return {f"{prefix}{p}": f"{set_path}/{p}" for p in ("race", "brake", "handbrake", "left", "right")}


# ---------------------------------------------------------------------------------------------
# The parts every level shares.

# Seconds within which a win earns three and two stars (with no crash for three, at most two for
# two), by level: about the autopilot's time and 1.6 times it, so its runs earn at least two.
STAR_SECONDS = {1: (75, 120), 2: (55, 90), 3: (30, 45), 4: (80, 125), 5: (30, 45), 6: (50, 80),
                7: (80, 125), 8: (40, 60), 9: (105, 165), 10: (105, 160), 11: (80, 125),
                12: (80, 130), 13: (65, 105), 14: (110, 170), 15: (105, 160)}
CASH_PER_STAR = 100


def level_cycle(index, level, rated=False):
    """The shared parts of a level; `rated` gives the result report the car levels' star times
    and pays cash by stars."""
    host = {"Camera": {"enabled": False, "fields": {"orthographic": False, "fieldOfView": 60,
                                                    "farClipPlane": 800, "depth": 1}},
            "TimeController": {"fields": {"cam": "hud camera"}}}
    if rated:
        three, two = STAR_SECONDS[level]
        host["LevelReport"] = {"fields": {"threeStarSeconds": three, "twoStarSeconds": two,
                                          "cashPerStar": CASH_PER_STAR}}
    return [
        place("DialogHost", position=(0, 140, -120), rotation=(45, 0, 0), overrides={".": host}),
        obj("hud camera", position=(0, 1000, 0), components=[
            comp("Camera", {"orthographic": True, "orthographicSize": 3.6, "depth": 5,
                            "nearClipPlane": 0.3, "farClipPlane": 30})]),
        place("Intro", position=(0, 1100, 0), overrides={
            ".": {"Camera": {"fields": {"depth": 10, "farClipPlane": 30}}},
            "./mission/title": {"TextMesh": {"fields": {"text": f"LEVEL {level}"}}}}),
        place("Controllers", position=(0, 1000, 9.8)),
        place("Hud", position=(0, 1000, 10)),
        place("Music"),
    ]


def own_story(parts, story, hint=None):
    """The intro of a mission ladder's level tells that level's own story: the typed texts
    belong to the car levels' scene indices, so the typist stays off there. With a hint, the
    intro's HINT button types it under the story (Missions' StartMissionMessage())."""
    intro = next(p for p in parts if p.get("template") == "Intro")
    intro["overrides"]["./mission"] = {"Missions": {"enabled": False}}
    intro["overrides"]["./mission/text"] = {"TextMesh": {"fields": {"text": story}}}
    if hint:
        intro["overrides"]["./mission"]["Missions"]["fields"] = {
            "mission2": hint, "missionTextMesh": "./mission/hint"}
        intro["overrides"]["./mission/hint canvas"] = {"Canvas": {"enabled": True}}
    return parts


def path_points(points, y=0):
    return [(p[0], p[1], y) for p in points]


def goal(name, pos, tag, active, big=False, y=0.0, yaw=0):
    return place("Goal", name, tag=tag, active=active, position=(pos[0], y, pos[1]),
                 rotation=(0, yaw, 0), scale=(2.6, 2.0, 1.2) if big else None)


# ---------------------------------------------------------------------------------------------
# Courses. Points are (x, z). Loading courses end heading north behind the carrier; unloading
# courses start at the foot of its ramp heading south.

def loading_course(side, long):
    if not long:
        return (0, -112), 0, [(0, -112), (0, -100), (2.5 * side, -85), (-2.5 * side, -72),
                              (2.5 * side, -60), (-2.5 * side, -48), (0, -36)]
    x = 60 * side
    return (3.5 * side, -40), 180, [(3.5 * side, -40), (3.5 * side, -60), (x, -60), (x, -130),
                                    (0, -130), (0, -36)]


def unloading_course(side, long, ramp_foot_z, bay):
    foot = (0, ramp_foot_z - 3)
    if not long:
        return [foot, (0, -40), (bay[0] * 0.5, (bay[1] - 40) / 2), bay]
    x = 60 * side
    return [foot, (0, -130), (x, -130), (x, bay[1]), bay]


def deck_line(slot_from, slot_to, ramp_len, heading_in):
    """Way-points along the carrier from a deck slot out over the ramp, or in."""
    y, z = SLOTS[slot_from if slot_from else slot_to]
    pts = [(0, DECK_REAR_Z - ramp_len - 4), (0, DECK_REAR_Z - ramp_len + 0.5),
           (0, DECK_REAR_Z + 0.5), (0, z)]
    return pts if heading_in else list(reversed(pts))


class Level:
    def __init__(self, level, index, kind, traffic_cars, walkers, buildings):
        self.level, self.index, self.kind = level, index, kind
        self.objects = level_cycle(index, level, rated=True) + town(7 * level + 3, buildings)
        self.traffic_obj, self.tc = traffic(traffic_cars, walkers)
        self.objects.append(self.traffic_obj)
        self.routes = []
        self.panels = []
        self.sets = []

    def route(self, vehicle, points, speed, slow_from=None, slow_speed=9):
        kids = []
        for i, p in enumerate(points):
            s = slow_speed if slow_from is not None and i >= slow_from else speed
            kids.append(obj(f"{i + 1} @{s:g}", position=(p[0], p[2] if len(p) > 2 else 0, p[1])))
        self.routes.append(obj(vehicle, children=kids))

    def scene(self, comment):
        sets = self.sets
        objs = self.objects + [canvas(self.panels, sets), obj("autopilot", active=False, children=self.routes)]
        return {"//": comment,
                "templateFiles": ["templates/level_cycle.json", "templates/level_world.json"],
                "objects": objs}


def format_json(value, indent=0, key="", width=100):
    """JSON with whatever fits on a line kept on one line, the rest one item per line."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if indent + len(key) + len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for k, v in value.items():
            head = json.dumps(k, ensure_ascii=False) + ": "
            items.append(pad + head + format_json(v, indent + 2, head, width))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + format_json(v, indent + 2, "", width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write_json(path, data):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(format_json(data) + "\n")
    os.replace(path + ".tmp", path)


def write_or_check(tool, outputs):
    """Writes each path -> scene data of `outputs`. With --check on the command line nothing is
    written: the committed files that differ from what would be are listed. The exit code."""
    if "--check" not in sys.argv:
        for path, data in outputs.items():
            os.makedirs(os.path.dirname(path), exist_ok=True)
            write_json(path, data)
        return 0
    differ = []
    for path, data in outputs.items():
        if not os.path.exists(path):
            differ.append(path)
            continue
        with open(path, encoding="utf-8") as f:
            if f.read() != format_json(data) + "\n":
                differ.append(path)
    if differ:
        print(f"{tool}: these files differ from what the tool writes:\n  " + "\n  ".join(differ))
        return 1
    return 0


# ---------------------------------------------------------------------------------------------
# The three kinds of level.

def ring_fields(count_from, count_to):
    return {("ring1" if k == 1 else f"ring{k}"): f"course/{ring_name(k)}" for k in range(count_from, count_to + 1)}


def course_rings(first, path, size, lit_first=True):
    """Nine (or ten) rings along a course; only the first is lit."""
    count = 10 if first == 1 and size[0] > 8 else 9
    out = rings(first, count, path, size, ring_name)
    for k, r in enumerate(out):
        r["active"] = lit_first and k == 0
    return out


CAR_RING = (7, 4.5, 1.5)
TRUCK_RING = (11, 7, 1.5)


def ramp(deck, z=DECK_REAR_Z, name="ramp"):
    return place("LowerRamp" if deck == "lower" else "UpperRamp", name, position=(0, 0, z))


def ramp_len(deck):
    return LOWER_RAMP_LEN if deck == "lower" else UPPER_RAMP_LEN


def truck_panel_and_sets(L, panels, truck_shown):
    L.panels = panels
    L.sets = [button_set("carbuttons", not truck_shown), button_set("truckbuttons", truck_shown)]


def loading_level(L, deck, truck_phase, long):
    slot1, slot2 = f"{deck} front", f"{deck} rear"
    c1_start, c1_yaw, c1_path = loading_course(-1, long)
    c2_start, c2_yaw, c2_path = loading_course(1, long)
    rl = ramp_len(deck)
    car2_goal_name = "Destination 2" if truck_phase else "Parking 2"
    car2_goal_tag = None if truck_phase else "Destination"
    goals = [goal("Parking 1", (0, SLOTS[slot1][1] + 3.1), "Destination", False, y=SLOTS[slot1][0]),
             goal(car2_goal_name, (0, SLOTS[slot2][1] + 3.1), car2_goal_tag, False, y=SLOTS[slot2][0])]
    if truck_phase:
        goals.append(goal("Destination 3", (0, 165), None, False, big=True))
    course = course_rings(1, smooth(c1_path, 9), CAR_RING) + \
        course_rings(11, smooth(c2_path, 9), CAR_RING, lit_first=False)
    L.objects += [place("CarrierLookalike", "truck look-alike"), ramp(deck),
                  lookalike_car("car1 loaded", CAR_COLOURS["car1"], slot1, yaw=0, active=False),
                  obj("goals", children=goals), obj("course", children=course)]
    cars_fields = {"car1original": "car1", "car2original": "car2", "car1fake": "car1 loaded",
                   "carcamera": "carcamera", "arrowtruck": "carcamera/arrow",
                   "destination": "goals/Parking 1", "destination2": f"goals/{car2_goal_name}"}
    cars_fields.update(ring_fields(1, 9))
    cars_fields.update(ring_fields(11, 19))
    car_buttons = prefixed("car", CAR_BUTTONS)
    # Car 1's lives: the relay car's carrier, whose hand-over at "Destination 2" cannot happen
    # while car 1 drives, since that goal lights up only at the end of car 2's rings.
    car1_beh = [comp("CarsWorking", dict(cars_fields, car1=True)),
                comp("CarsWorking1", lives_fields(None, "lifecar1", L.tc, car_buttons))]
    car2_lives = lives_fields("lifes", "lifecar2", L.tc, car_buttons)
    car2_lives.update({"car2original": "car2", "car2camera": "carcamera", "lifecar2": "Canvas/carcontrols/lifecar2",
                       "lifecar1": "Canvas/carcontrols/lifecar1", "destination2": f"goals/{car2_goal_name}",
                       "arrow2": "carcamera/arrow"})
    if truck_phase:
        car2_lives.update({"destination3": "goals/Destination 3", "truck": "truck",
                           "truckfake": "truck look-alike", "truckcamera": "truckcamera"})
        car2_lives.update(prefixed("truck", TRUCK_BUTTONS))
    car2_beh = [comp("CarsWorking", dict(cars_fields, car2=True)), comp("CarsWorking1", car2_lives)]
    L.objects += [car_object("car1", CAR_COLOURS["car1"], c1_start, c1_yaw, car1_beh),
                  car_object("car2", CAR_COLOURS["car2"], c2_start, c2_yaw, car2_beh, active=False)]
    arrow_at = "course/Ring"
    L.objects.append(follow_camera("carcamera", "car1", 7, 3, True, "arrow", arrow_at))
    # The truck's panel takes car 2's row: the hand-over at "Destination 2" hides the one and
    # shows the other, so the rows shown never leave a gap.
    panels = [lives_panel("lifecar1", "CAR 1", -100, True), lives_panel("lifecar2", "CAR 2", -150, True),
              lives_panel("lifes", "TRUCK", -150, False)]
    if truck_phase:
        truck_fields = lives_fields("lifes", "lifes", L.tc, prefixed("truck", TRUCK_BUTTONS))
        truck_fields.update({"destination3": "goals/Destination 3", "arrow3": "truckcamera/arrow",
                             "truckoriginal": "truck", "truckcamera": "truckcamera"})
        L.objects.append(truck_object((0, 0), 0, [comp("TruckWorking", truck_fields)], False,
                                      cargo_children=[lookalike_car("car2 on deck", CAR_COLOURS["car2"], slot2, yaw=0)],
                                      deck_cargo=["car1 loaded"]))
        L.objects.append(follow_camera("truckcamera", "truck", 16, 7, False, "arrow", "goals/Destination 3"))
        L.route("truck", [(0, 2), (0, 30), (0, 60), (0, 100), (0, 140), (0, 165)], 30, slow_from=5, slow_speed=14)
    truck_panel_and_sets(L, panels, False)
    # Way-points: the course (through every ring), then straight up the ramp to the slot.
    def approach(path, slot):
        y, z = SLOTS[slot]
        tail = [(0, DECK_REAR_Z - rl - 8), (0, DECK_REAR_Z - rl), (0, DECK_REAR_Z + 1, y), (0, z + 4, y)]
        return smooth(path, 9)[:-1] + tail
    p1, p2 = approach(c1_path, slot1), approach(c2_path, slot2)
    L.route("car1", p1, 44 if long else 24, slow_from=len(p1) - 3)
    L.route("car2", p2, 44 if long else 24, slow_from=len(p2) - 3)


def unloading_level(L, deck, long, truck_phase=False):
    slot1, slot2 = f"{deck} front", f"{deck} rear"
    rl = ramp_len(deck)
    foot = DECK_REAR_Z - rl
    bay2 = (28, 20) if long else (-14, -52)
    bay1 = (-28, 20) if long else (14, -52)
    if truck_phase:
        bay1 = (0, 95)
    path2 = unloading_course(1, long, foot, bay2)
    path1 = unloading_course(-1, long, foot, bay1)
    car2_goal = "Destination 2" if truck_phase else "Parking 2"
    goals = [goal(car2_goal, bay2, None if truck_phase else "Destination", not long and True or False, yaw=90),
             goal("Parking 1", bay1, "Destination", False, yaw=90)]
    goals[0]["active"] = not long
    if truck_phase:
        goals.append(goal("Destination 3", (0, 165), None, False, big=True))
    course = []
    if long:
        course = course_rings(1, smooth(path2, 9), CAR_RING) + \
            course_rings(11, smooth(path1, 9), CAR_RING, lit_first=False)
    L.objects += [place("CarrierLookalike", "truck look-alike"), ramp(deck),
                  lookalike_car("car1 on deck", CAR_COLOURS["car1"], slot1, yaw=180),
                  lookalike_car("car2 parked", CAR_COLOURS["car2"], pos=(bay2[0], 0, bay2[1]), yaw=90, active=False),
                  obj("goals", children=goals)]
    if course:
        L.objects.append(obj("course", children=course))
    car_buttons = prefixed("car", CAR_BUTTONS)
    y1, z1 = SLOTS[slot1]
    y2, z2 = SLOTS[slot2]
    if truck_phase:
        # Car 2 parks, the truck drives to its goal, car 1 comes off the parked truck.
        car2_lives = lives_fields("lifes", "lifecar2", L.tc, car_buttons)
        car2_lives.update({"car2original": "car2", "car2camera": "carcamera", "car2fake": "car2 parked",
                           "lifecar2": "Canvas/carcontrols/lifecar2", "destination2": "goals/Destination 2",
                           "arrow2": "carcamera/arrow", "destination3": "goals/Destination 3",
                           "truck": "truck", "truckfake": "truck look-alike", "truckcamera": "truckcamera",
                           "slope1": "ramp", "slope2": "ramp", "car1fake": "car1 on deck"})
        car2_lives.update(prefixed("truck", TRUCK_BUTTONS))
        L.objects.append(car_object("car2", CAR_COLOURS["car2"], (0, z2), 180, [comp("CarsWorking1", car2_lives)], y=y2 + 0.1))
        truck_fields = lives_fields("lifes", "lifes", L.tc, prefixed("truck", TRUCK_BUTTONS))
        truck_fields.update({"destination3": "goals/Destination 3", "arrow3": "truckcamera/arrow",
                             "truckoriginal": "truck", "truckcamera": "truckcamera", "truck2fake": "truck parked",
                             "car1": "car1", "car1fake": "truck/car1 on truck", "car1camera": "car1camera",
                             "car1lifes": "Canvas/carcontrols/lifecar1", "destination": "goals/Parking 1"})
        truck_fields.update(car_buttons)
        L.objects.append(truck_object((0, 0), 0, [comp("TruckWorking", truck_fields)], False,
                                      cargo_children=[lookalike_car("car1 on truck", CAR_COLOURS["car1"], slot1, yaw=180)]))
        parked_z = 157
        L.objects.append(obj("truck parked", active=False, position=(0, 0, parked_z), children=[
            place("CarrierLookalike", "body"), ramp(deck)]))
        car1_lives = lives_fields("lifes", "lifecar1", L.tc, car_buttons)
        car1_beh = [comp("CarsWorking", {"car1": True, "car1original": "car1", "destination2": "goals/Parking 1"}),
                    comp("CarsWorking1", car1_lives)]
        L.objects.append(car_object("car1", CAR_COLOURS["car1"], (0, parked_z + z1), 180, car1_beh, active=False, y=y1 + 0.1))
        L.objects.append(follow_camera("carcamera", "car2", 7, 3, True, "arrow", "goals/Destination 2"))
        L.objects.append(follow_camera("truckcamera", "truck", 16, 7, False, "arrow", "goals/Destination 3"))
        L.objects.append(follow_camera("car1camera", "car1", 7, 3, False, "arrow", "goals/Parking 1"))
        L.route("car2", [(0, z2, y2), (0, DECK_REAR_Z - 0.5, y2), (0, foot - 1), (0, foot - 8), (-6, -46), bay2], 12, slow_from=1)
        L.route("truck", [(0, 2), (0, 30), (0, 60), (0, 100), (0, 140), (0, 165)], 30, slow_from=5, slow_speed=14)
        foot1 = parked_z + foot
        L.route("car1", [(0, parked_z + z1, y1), (0, parked_z + DECK_REAR_Z - 0.5, y1), (0, foot1 - 1), (0, foot1 - 8),
                         (0, 110), bay1, (0, 85)], 12, slow_from=1)
        # One vehicle at a time, each hand-over hiding the last panel and showing the next: the
        # three panels share the top row.
        panels = [lives_panel("lifecar2", "CAR 2", -100, True), lives_panel("lifecar1", "CAR 1", -100, False),
                  lives_panel("lifes", "TRUCK", -100, False)]
        truck_panel_and_sets(L, panels, False)
        return
    # Two cars in turn: car 2 first, then car 1 (the rule of these scene indices).
    cars_fields = {"car1original": "car1", "car2original": "car2", "car1fake": "car2 parked",
                   "car2fake": "car1 on deck", "carcamera": "carcamera", "arrowtruck": "carcamera/arrow",
                   "destination": "goals/Parking 2", "destination2": "goals/Parking 1"}
    if long:
        cars_fields.update(ring_fields(1, 9))
        cars_fields.update(ring_fields(11, 19))
    car2_beh = [comp("CarsWorking", dict(cars_fields, car2=True)),
                comp("CarsWorking1", lives_fields(None, "lifecar2", L.tc, car_buttons))]
    car1_beh = [comp("CarsWorking", dict(cars_fields, car1=True)),
                comp("CarsWorking1", lives_fields(None, "lifecar1", L.tc, car_buttons))]
    L.objects.append(car_object("car2", CAR_COLOURS["car2"], (0, z2), 180, car2_beh, y=y2 + 0.1))
    L.objects.append(car_object("car1", CAR_COLOURS["car1"], (0, z1), 180, car1_beh, active=False, y=y1 + 0.1))
    L.objects.append(follow_camera("carcamera", "car2", 7, 3, True, "arrow",
                                   "course/Ring" if long else "goals/Parking 2"))
    off = lambda slot: [(0, SLOTS[slot][1], SLOTS[slot][0]), (0, DECK_REAR_Z - 0.5, SLOTS[slot][0]),
                        (0, foot - 1), (0, foot - 8)]
    p2 = off(slot2) + smooth(path2, 9)[1:]
    p1 = off(slot1) + smooth(path1, 9)[1:]
    L.route("car2", p2, 28 if long else 18, slow_from=None)
    L.route("car1", p1, 28 if long else 18, slow_from=None)
    for r in L.routes:
        # Slow over the deck and the ramp.
        for k in range(3):
            r["children"][k]["name"] = f"{k + 1} @10"
    panels = [lives_panel("lifecar2", "CAR 2", -100, True), lives_panel("lifecar1", "CAR 1", -150, True)]
    truck_panel_and_sets(L, panels, False)


# The truck's ring courses by level: corner points (x, z) from the carrier's stand.
RING_COURSES = {
    3: [(0, 0), (0, 60), (60, 60), (60, 150)],
    8: [(0, 0), (0, 60), (-60, 60), (-60, 180), (-10, 180)],
    13: [(0, 0), (0, 60), (60, 60), (60, 180), (-60, 180), (-60, 60), (-25, 60)],
}


def ring_level(L):
    """The truck drives through ten rings; the tenth is the marked place."""
    path = smooth(RING_COURSES[L.level], 20)
    course = course_rings(1, [(0, 8)] + path[1:], TRUCK_RING)
    truck_fields = lives_fields("lifes", "lifes", L.tc, prefixed("truck", TRUCK_BUTTONS))
    truck_fields.update({"truckoriginal": "truck", "truckcamera": "truckcamera"})
    beh = [comp("TruckWorking", truck_fields),
           comp("CarsWorking", dict(ring_fields(1, 10), car1=True, arrowtruck="truckcamera/arrow"))]
    L.objects += [obj("course", children=course), truck_object((0, 0), 0, beh, True),
                  follow_camera("truckcamera", "truck", 16, 7, True, "arrow", "course/Ring")]
    L.route("truck", path + [(path[-1][0] + (path[-1][0] - path[-2][0]) * 3,
                              path[-1][1] + (path[-1][1] - path[-2][1]) * 3)], 30)
    truck_panel_and_sets(L, [lives_panel("lifes", "TRUCK", -100, True)], True)


def hud_label(name, anchor, pos, size, text, font=24, backing="#000000a0", active=True):
    """A line of white text on a dark see-through strip; taps pass through it."""
    rect = {"anchorMin": anchor, "anchorMax": anchor, "pivot": anchor, "anchoredPosition": pos, "sizeDelta": size}
    return obj(name, active=active, components=[
        comp("RectTransform", rect), comp("Image", {"color": backing, "raycastTarget": False})], children=[
        obj("text", components=[
            comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}),
            comp("Text", {"text": text, "fontSize": font, "alignment": "middleCenter", "color": "#ffffff",
                          "raycastTarget": False})])])


# Where the first level's hints sit (see button_set): above their buttons, the race hint on the
# top of its tall pad, the steering hint over both arrows, the pause hint under the pause
# button (top right; the view button stands to the button's left).
BUTTON_HINTS = [
    ("race", [1, 0], [-20, 150], [110, 34], "RACE"),
    ("brake", [1, 0], [-145, 124], [130, 34], "BRAKE"),
    ("steer", [0, 0], [20, 136], [235, 34], "STEER"),
    ("handbrake", [1, 0], [-10, 302], [150, 34], "HANDBRAKE"),
    ("pause", [1, 1], [-70, -128], [120, 36], "PAUSE"),
]


def wayfinding_hud(L):
    """The progress line at the top of the driving screen (rings passed, or metres to the goal)
    and, in the first level, the hints at the buttons."""
    has = lambda name: any(o.get("name") == name for o in L.objects)
    cameras = [n for n in ("carcamera", "truckcamera", "car1camera") if has(n)]
    fields = {"goals": "goals" if has("goals") else None, "course": "course" if has("course") else None,
              "cameras": cameras}
    # Under the level's clock at the top centre.
    progress = hud_label("progress", [0.5, 1], [0, -100], [340, 42], "", font=26)
    progress["components"].append(comp("CourseProgress", {k: v for k, v in fields.items() if v}))
    L.panels.append(progress)
    if L.level != 1:
        return
    hints = [hud_label(n, a, p, sz, t, font=20) for n, a, p, sz, t in BUTTON_HINTS]
    at = "Canvas/carcontrols/hints/"
    L.objects.append(obj("button hints", components=[comp("ButtonHints", dict(
        {n: at + n for n, *_ in BUTTON_HINTS},
        buttonSets=[f"Canvas/carcontrols/{s['name']}" for s in L.sets],
        pauseDialog="Canvas/dialogs/paused", successDialog="Canvas/dialogs/success"))]))
    # After the button sets, so that the race hint draws over its pad.
    L.sets.append(obj("hints", components=[
        comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})], children=hints))


LEVELS = [
    # level, kind, deck, long, truck phase, traffic, walkers, buildings per block
    (1, "load", "lower", False, True, 2, 2, 1),
    (2, "load", "upper", False, False, 2, 2, 1),
    (3, "rings", None, False, False, 3, 3, 1),
    (4, "unload", "upper", False, True, 3, 3, 2),
    (5, "unload", "lower", False, False, 4, 4, 2),
    (6, "load", "lower", False, False, 4, 4, 2),
    (7, "load", "upper", False, True, 5, 5, 2),
    (8, "rings", None, False, False, 5, 5, 2),
    (9, "unload", "upper", True, False, 6, 6, 2),
    (10, "unload", "lower", True, False, 6, 6, 3),
    (11, "load", "lower", True, False, 7, 7, 3),
    (12, "load", "upper", True, False, 8, 8, 3),
    (13, "rings", None, True, False, 8, 8, 3),
    (14, "unload", "upper", True, False, 9, 9, 3),
    (15, "unload", "lower", True, False, 10, 10, 3),
]

STORIES = {
    "load": "Loading: car 1 and then car 2 drive their rings onto the {deck} deck of the carrier{truck}.",
    "rings": "Ring course: the truck drives through ten rings to the marked place.",
    "unload": "Unloading: car 2 and then car 1 come off the {deck} deck and park{truck}.",
}


def build_level(spec):
    level, kind, deck, long, truck_phase, ntraffic, nwalkers, nbuild = spec
    index = level + 2
    L = Level(level, index, kind, ntraffic, nwalkers, nbuild)
    if kind == "load":
        loading_level(L, deck, truck_phase, long)
    elif kind == "unload":
        unloading_level(L, deck, long, truck_phase)
    else:
        ring_level(L)
    truck_text = ""
    if truck_phase:
        truck_text = ", then the truck drives to Destination 3" if kind == "load" else \
            "; the truck takes car 1 to Destination 3 between them"
    story = STORIES[kind].format(deck=deck, truck=truck_text)
    wayfinding_hud(L)
    return L, f"Level {level}, scene index {index}. {story} Written by tools/levelgen/levelgen.py."


def proving_ground(cars_carried):
    """The car and the carrier (with `cars_carried` cars' weight) on open ground, with no town and
    no buttons: the driving-figures test drives them by hand. They are the levels' own vehicle
    objects."""
    def free(vehicle):
        for c in vehicle["components"]:
            if c["type"] == "VehicleDrive":
                c["fields"]["buttons"] = None
        return vehicle
    return {"//": f"The vehicles of the car levels on open ground, the carrier with {cars_carried} "
                  "cars' weight, for the driving-figures test. Written by tools/levelgen/levelgen.py.",
            "templateFiles": ["../../../scenes/templates/level_world.json"],
            "objects": [place("Ground", "ground"),
                        free(car_object("car", "#2f6fd0", (0, 0), 0, [])),
                        free(truck_object((60, 0), 0, [], True, cars_carried=cars_carried))]}


def main():
    world = {"//": "The town, the car carrier, the cars, rings, goals, traffic and pedestrians of the "
                   "car-transport levels. Written by tools/levelgen/levelgen.py.",
             "templates": templates()}
    outputs = {}
    for spec in LEVELS:
        L, comment = build_level(spec)
        outputs[os.path.join(SCENES, f"level{spec[0]}.json")] = L.scene(comment)
    outputs[os.path.join(SCENES, "templates", "level_world.json")] = world
    driving = os.path.join(ROOT, "tests", "fixtures", "driving")
    outputs[os.path.join(driving, "proving_ground.json")] = proving_ground(0)
    outputs[os.path.join(driving, "proving_ground_loaded.json")] = proving_ground(2)
    outputs[os.path.join(driving, "ladder.json")] = {"scenes": [
        {"name": "empty", "file": "proving_ground.json"},
        {"name": "loaded", "file": "proving_ground_loaded.json"}]}
    return write_or_check("levelgen", outputs)


if __name__ == "__main__":
    sys.exit(main())
