#!/usr/bin/env python3
"""Writes the flight missions' ladder: its menu, level list and levels in scenes/air/.

    python3 tools/levelgen/air.py          # rewrite scenes/ladder_air.json and scenes/air/*.json
    python3 tools/levelgen/air.py --check  # exit 1 if a committed file differs

Level 1 is a flight to a goal block, level 2 a flight under a bridge whose underside is the goal
(the plane's watcher there looks up, not ahead), level 3 a truck delivery to a depot. The planes
carry the five crash sensors and the radar; "crash" towers stand clear of the flight paths, an
untagged water tower (level 1) and power cables (level 2) wait for a plane that strays, balloons
home in on the plane and ground targets show on the radar. Each level carries its autopilot
route under the inactive object "autopilot" ("N @S" way-points, as in the car levels; a plane
flies at its own steady speed, so S only documents it).
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelgen as lg  # noqa: E402
from levelgen import comp, obj, place, box  # noqa: E402

SCENES = lg.SCENES
OUT = os.path.join(SCENES, "air")
TEMPLATE_FILES = ["../templates/level_cycle.json", "../templates/level_world.json"]

SENSORS = ["frontRaycast", "leftRaycast", "rightRaycast", "topRaycas", "bottomRaycast"]


def flight_button(name, pos, size, sprite, anchor_left, colour=None):
    rt = {"anchoredPosition": pos, "sizeDelta": size}
    image = {"sprite": sprite}
    if colour:
        image["color"] = colour
    if anchor_left:
        rt.update({"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0]})
    return place("DriveButton", name, overrides={".": {
        "RectTransform": {"fields": rt}, "Image": {"fields": image}}})


def flight_canvas():
    """Turn buttons bottom left, climb and dive bottom right, fire above them."""
    controls = obj("carcontrols", active=False, components=[
        comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})],
        children=[
            flight_button("left", [20, 20], [110, 110], "arrow_left", True),
            flight_button("right", [145, 20], [110, 110], "arrow_right", True),
            flight_button("climb", [-20, 145], [110, 110], "arrow_up", False),
            flight_button("dive", [-20, 20], [110, 110], "arrow_down", False),
            flight_button("fire", [-145, 20], [110, 110], "fire", False),
            # With the flight controls, so that it hides with them behind the intro and the
            # dialogs.
            obj("radar", components=[
                comp("RectTransform", {"sizeDelta": [0, 0]}),
                comp("RadarSystem", {
                    "Size": 220, "Distance": 300, "Scale": 2, "Alpha": 0.8,
                    "PositionAlignment": "LeftTop", "PositionOffset": [30, 100],
                    "MapRotation": True, "EnemyTag": ["enemy", "target"],
                    "Navtexture": ["radar_marker", "life"], "NavBG": "radar_bg",
                    "NavCompass": "radar_player", "Player": "plane"})])])
    return obj("Canvas", components=[
        comp("Canvas", {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5})],
        children=[controls, place("LevelDialogs", "dialogs"), place("LoadingOverlay", "loading")])


def plane(watcher, start, yaw, speed, goal_path):
    c = "Canvas/carcontrols/"
    fields = {"frontoffSets": [0, 0, 0], "blast": "fx/blast", "plane": "plane",
              "arrow": "planecamera/arrow", "destination": goal_path, "blastpos": "plane"}
    sensors = [comp(s, {"Effect": "fx/wreck", "fighter": "plane", "frontoffSets": [0, 0, 0]})
               for s in SENSORS]
    flight = comp("FlightControl", {
        "speed": speed, "pitchRate": 30, "turnRate": 40, "maxPitch": 35,
        "climb": c + "climb", "dive": c + "dive", "left": c + "left", "right": c + "right",
        "fire": c + "fire", "bullet": "fx/shot", "controls": "Canvas/carcontrols"})
    # The crash hides children 2 and 3: the wings.
    parts = [
        box("fuselage", (0, 0, 0), (1.2, 1.2, 6.0), "#dfe6e9"),
        box("tail", (0, 0.9, -2.6), (0.15, 1.4, 1.0), "#d63031"),
        box("left wing", (-2.6, 0, 0.3), (4.2, 0.15, 1.6), "#b2bec3"),
        box("right wing", (2.6, 0, 0.3), (4.2, 0.15, 1.6), "#b2bec3"),
        box("cockpit", (0, 0.6, 1.2), (0.8, 0.5, 1.4), "#0984e3"),
    ]
    return obj("plane", position=start, rotation=(0, yaw, 0), components=[
        comp("Rigidbody", {"mass": 1200, "useGravity": False, "angularDrag": 0}),
        # Short: the watcher's 2 m ray from the centre must meet an obstacle before the hull does.
        comp("BoxCollider", {"size": [1.2, 1.0, 1.6]}),
        # The engine's note follows the air speed; crashes have the sensors' own blast.
        comp("VehicleSound", {"engine": "plane/engine sound", "fullSpeed": 40, "idlePitch": 0.9,
                              "topPitch": 1.8, "idleVolume": 0.35, "topVolume": 0.7}),
        flight, comp(watcher, fields)] + sensors, children=parts + [
            obj("engine sound", components=[comp("AudioSource", {"clip": "engine", "loop": True,
                                                                 "playOnAwake": False})])])


def effects():
    """Inactive templates the plane's behaviours copy: the blast, the wreck, a shot."""
    return obj("fx", children=[
        obj("blast", active=False, components=[
            comp("MeshRenderer", {"shape": "sphere", "color": "#ff7f11cc"})], scale=(6, 6, 6)),
        obj("wreck", active=False, components=[
            comp("Rigidbody", {"mass": 300, "useGravity": False}),
            comp("MeshRenderer", {"shape": "sphere", "color": "#2d3436cc"})], scale=(4, 4, 4)),
        obj("shot", active=False, components=[
            comp("Bullet"), comp("MeshRenderer", {"shape": "sphere", "color": "#ffeaa7"})],
            scale=(0.3, 0.3, 0.3))])


def camera_on(target, distance, height, arrow_target):
    return lg.follow_camera("planecamera", target, distance, height, True, "arrow", arrow_target)


def offset(p, q, side, d):
    """A point `d` metres to one side (+1 right, -1 left) of p, across the leg p -> q."""
    dx, dz = q[0] - p[0], q[2] - p[2]
    n = math.hypot(dx, dz)
    return (p[0] + side * d * dz / n, p[2] - side * d * dx / n)


def crash_towers(points, clearance, height):
    """"crash" towers beside every leg of the flight, `clearance` metres from its line."""
    out = []
    for i, (p, q) in enumerate(zip(points, points[1:])):
        mid = tuple((a + b) / 2 for a, b in zip(p, q))
        for side in (-1, 1):
            x, z = offset(mid, q, side, clearance)
            out.append(obj(f"tower {len(out) + 1}", tag="crash", position=(x, height / 2, z),
                           scale=(8, height, 8), components=[
                               comp("MeshRenderer", {"shape": "cube", "color": "#636e72"}),
                               comp("BoxCollider", {"size": [1, 1, 1]})]))
    return obj("towers", children=out)


def targets(balloons, ground):
    """Balloons that home in on the plane, marked on the radar as enemies; targets on the
    ground; and the plane's shadow, which keeps under it at ground height."""
    kids = []
    for i, (x, y, z) in enumerate(balloons):
        kids.append(obj(f"balloon {i + 1}", tag="enemy", position=(x, y, z), scale=(3, 3, 3),
                        components=[comp("MeshRenderer", {"shape": "sphere", "color": "#e84393"}),
                                    comp("enem", {"Target": "plane"})]))
    for i, (x, z) in enumerate(ground):
        kids.append(obj(f"ground target {i + 1}", tag="target", position=(x, 1, z),
                        scale=(4, 2, 6), components=[
                            comp("MeshRenderer", {"shape": "cube", "color": "#6c5ce7"})]))
    kids.append(obj("shadow", position=(0, 0.05, 0), scale=(5, 0.02, 5), components=[
        comp("MeshRenderer", {"shape": "cylinder", "color": "#00000055"}),
        comp("targetflow", {"target": "plane"})]))
    return obj("targets", children=kids)


def houses(spots):
    return obj("buildings", children=[
        place("Building", f"building {i + 1}", position=(x, h / 2, z), scale=(10, h, 10))
        for i, (x, z, h) in enumerate(spots)])


def autopilot(vehicle, points, speed_kmh):
    return obj("autopilot", active=False, children=[obj(vehicle, children=[
        obj(f"{i + 1} @{speed_kmh:g}", position=p) for i, p in enumerate(points)])])


def level_cycle(index, level, mission, hint=None):
    """The game's level cycle, with this level's own mission text: the typed-out texts of the
    car levels belong to their scene indices, so their typist stays off here."""
    return lg.own_story(lg.level_cycle(index, level), mission, hint)


def scene(comment, objects):
    return {"//": comment, "templateFiles": TEMPLATE_FILES, "objects": objects}


def ground():
    return place("Ground", "Ground", tag="ground")


def level_goal_block():
    route = [(0, 40, -250), (0, 40, -150), (30, 45, -60), (60, 50, 30), (60, 50, 120),
             (30, 45, 210), (0, 40, 290), (0, 40, 420)]
    goal = obj("goal", tag="lvlcmplt", position=(0, 40, 330), components=[
        comp("MeshRenderer", {"shape": "cube", "color": "#2ecc71aa"}),
        comp("BoxCollider", {"size": [1, 1, 1], "isTrigger": True})], scale=(16, 16, 3))
    objs = level_cycle(3, 1, "Fly to the green goal block. Keep\nclear of the towers and the water\ntower: they blow the plane up.",
                       "Climb early: the goal block stands\nhigh on the far side.") + [
        ground(), houses([(-40, -120, 14), (50, -20, 18), (100, 80, 12), (-30, 150, 16),
                          (60, 260, 10)]),
        crash_towers(route[1:-1], 45, 90), goal, effects(),
        # Untagged, so only the plane's own short forward ray sees it: flying into it explodes.
        box("water tower", (-60, 30, -190), (14, 60, 14), "#a29bfe", True),
        targets([(-120, 60, 0), (160, 70, 120), (-100, 55, 260)],
                [(20, -100), (90, 60), (-20, 240)]),
        plane("AeroplaneFunctions", route[0], 0, 30, "goal"),
        camera_on("plane", 14, 4, "goal"), flight_canvas(), autopilot("plane", route[1:], 108)]
    return scene("Level 1, scene index 3. Flight to the green goal block: the plane's forward ray "
                 "wins on it, any other obstacle within 2 m ahead blows the plane up. Written by "
                 "tools/levelgen/air.py.", objs)


def level_bridge():
    fly_y = 15
    route = [(0, 30, -250), (0, 30, -150), (-40, 25, -50), (-40, 20, 50), (0, fly_y, 140),
             (0, fly_y, 190), (0, fly_y, 320)]
    deck_bottom = fly_y + 1.2
    bridge = obj("bridge", position=(0, 0, 232), children=[
        obj("deck", tag="lvlcmplt", position=(0, deck_bottom + 1, 0), scale=(60, 2, 10),
            components=[comp("MeshRenderer", {"shape": "cube", "color": "#2ecc71"}),
                        comp("BoxCollider", {"size": [1, 1, 1]})]),
        box("pillar left", (-32, deck_bottom / 2, 0), (3, deck_bottom, 8), "#b2bec3", True),
        box("pillar right", (32, deck_bottom / 2, 0), (3, deck_bottom, 8), "#b2bec3", True),
        box("river", (0, 0.03, 0), (200, 0.04, 30), "#0984e3")])
    objs = level_cycle(4, 2, "Fly under the bridge: touch its green\nunderside from below. Keep clear of\nthe towers.",
                       "Dive to bridge height first, then\nclimb gently under it.") + [
        ground(), houses([(-60, -160, 12), (40, -60, 16), (-100, 40, 14), (60, 120, 10)]),
        crash_towers(route[1:-2], 45, 80), bridge, effects(),
        # Power cables 2.5 m over the first stretch, untagged: the plane's upward ray meets them
        # if it climbs a metre too far.
        obj("power line", position=(0, 0, -200), children=[
            box("cables", (0, 32.5 + 0.15, 0), (80, 0.3, 6), "#2d3436", True),
            box("pylon left", (-40, 16.5, 0), (1.5, 33, 1.5), "#636e72", True),
            box("pylon right", (40, 16.5, 0), (1.5, 33, 1.5), "#636e72", True)]),
        targets([(140, 50, -40), (-160, 40, 180)], [(-70, -20), (40, 60), (-20, 300)]),
        plane("AeroplaneFunctions1", route[0], 0, 25, "bridge/deck"),
        camera_on("plane", 14, 4, "bridge/deck"), flight_canvas(),
        autopilot("plane", route[1:], 90)]
    return scene("Level 2, scene index 4. Flight under the bridge: the plane's upward ray wins on "
                 "the bridge's green underside, any other obstacle within 2 m above blows the plane "
                 "up. Written by tools/levelgen/air.py.", objs)


def level_truck_depot():
    depot_z = 120
    goals = obj("goals", children=[
        place("Goal", "depot", position=(0, 0, depot_z), scale=(2.6, 2.0, 1.2)),
        obj("truckDesCube", position=(0, 1.5, depot_z), components=[
            comp("BoxCollider", {"size": [6, 3, 3], "isTrigger": True})])])
    road = place("RoadX", "road", position=(0, 0.01, 60), scale=(14, 0.02, 200))
    objs = level_cycle(5, 3, "Drive the truck up the road to the\nmarked depot.",
                       "Keep to the road: the depot is at\nits far end.") + [
        place("Ground", "Ground"), road,
        houses([(-20, 20, 12), (20, 60, 16), (-20, 100, 10), (22, 140, 14)]), goals,
        lg.truck_object((0, 0), 0, [comp("PlaneController", {"des": "goals/depot"})], True),
        lg.follow_camera("truckcamera", "truck", 16, 7, True, "arrow", "goals/depot"),
        lg.canvas([], [lg.button_set("truckbuttons", True)]),
        obj("autopilot", active=False, children=[obj("truck", children=[
            obj(f"{i + 1} @{s:g}", position=(0, 0, z))
            for i, (z, s) in enumerate([(10, 30), (40, 30), (80, 30), (105, 14), (150, 10)])])])]
    return scene("Level 3, scene index 5. Truck delivery: the truck drives up the road to the "
                 "depot; its goal cube stops it and wins the level. Written by "
                 "tools/levelgen/air.py.", objs)


def main_menu():
    with open(os.path.join(SCENES, "mainmenu.json"), encoding="utf-8") as f:
        menu = json.load(f)
    menu["//"] = ("Main menu of the flight missions (index 0): PLAY opens their level list; "
                  "the buttons top left open the other ladders. Written by "
                  "tools/levelgen/air.py from the game's main menu.")
    for o in menu["objects"]:
        if o["name"] == "title":
            o["children"][0]["components"][0]["fields"]["text"] = "flight missions"
        if o["name"] == "carrier stand":
            o["//"] = "A plane over the buttons' foot, for the look of it, kept in sight at any screen shape."
            o = o["children"][0]
            o["name"] = "aeroplane"
            o["children"] = [
                obj("fuselage", position=(0, 0, 0), scale=(2.6, 0.35, 1),
                    components=[comp("MeshRenderer", {"color": "#dfe6e9"})]),
                obj("wing", position=(0.1, 0, -0.1), scale=(0.6, 1.6, 1),
                    components=[comp("MeshRenderer", {"color": "#b2bec3"})]),
                obj("tail", position=(-1.2, 0.35, 0), scale=(0.3, 0.5, 1),
                    components=[comp("MeshRenderer", {"color": "#d63031"})])]
        if o["name"] == "Canvas":
            lg.with_ladder_buttons(o, "air")
    return menu


def level_list(count):
    """The game's level list with this ladder's levels on the carousel. LevelSelection wants
    fifteen buttons; the rest wait, switched off and calling nothing, outside the carousel."""
    with open(os.path.join(SCENES, "levelselection.json"), encoding="utf-8") as f:
        sel = json.load(f)
    sel["//"] = ("The flight missions' level list (index 2): their levels on the carousel. Written "
                 "by tools/levelgen/air.py from the game's level list.")
    shown = [f"Canvas/carousel/levels/level{k}" for k in range(1, count + 1)]
    spare = [f"Canvas/spare/level{k}" for k in range(count + 1, 16)]
    canvas_obj = None
    for o in sel["objects"]:
        if o["name"] == "LevelSelection":
            o["components"][0]["fields"]["levels"] = shown + spare
        if o["name"] == "Canvas":
            canvas_obj = o
    carousel = next(c for c in canvas_obj["children"] if c.get("name") == "carousel")
    carousel["components"][3]["fields"]["LevelThumbnails"] = shown
    levels = carousel["children"][0]
    levels["//"] = "Slots of 240 units: an empty one, the buttons, an empty one."
    levels["components"][0]["fields"]["sizeDelta"] = [240 * (count + 2), 200]
    levels["children"] = levels["children"][:count]
    canvas_obj["children"].insert(canvas_obj["children"].index(carousel) + 1, obj(
        "spare", active=False, components=[comp("RectTransform", {})],
        children=[place("LevelButton", f"level{k}") for k in range(count + 1, 16)]))
    return sel


def ladder():
    return {"//": "The flight missions. Level k sits at index k + 2, as the level list and the "
                  "result dialogs expect; Next after the last level shows the credits.",
            "scenes": [
                {"name": "mainmenu", "file": "air/mainmenu.json"},
                {"name": "settings", "file": "settings_menu.json"},
                {"name": "levelselection", "file": "air/levelselection.json"},
                {"name": "level1", "file": "air/level1.json"},
                {"name": "level2", "file": "air/level2.json"},
                {"name": "level3", "file": "air/level3.json"},
                {"name": "ending", "file": "credits.json"}]}


def main():
    return lg.write_or_check("air", {
        os.path.join(SCENES, "ladder_air.json"): ladder(),
        os.path.join(OUT, "mainmenu.json"): main_menu(),
        os.path.join(OUT, "levelselection.json"): level_list(3),
        os.path.join(OUT, "level1.json"): level_goal_block(),
        os.path.join(OUT, "level2.json"): level_bridge(),
        os.path.join(OUT, "level3.json"): level_truck_depot(),
    })


if __name__ == "__main__":
    sys.exit(main())
