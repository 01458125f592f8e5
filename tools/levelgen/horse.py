#!/usr/bin/env python3
"""Writes the horse-transport ladder: scenes/ladder_horse.json and the scenes in scenes/horse/.

    python3 tools/levelgen/horse.py          # rewrite the files
    python3 tools/levelgen/horse.py --check  # exit 1 if a committed file differs

The horses are walked with the on-screen joystick to their stalls; in some levels the loaded
horse truck then drives to the stable. The scene index picks the horse rules, so the levels sit
where those rules act: level 1 (index 3) walks horse 1, then horse 2, and hands over to the truck,
whose win at "Destination 3" is the truck's own rule at that index; level 2 (index 4) walks horse
2 first and wins with horse 1; level 3 (index 5, where the horse rules do nothing) is the truck
drive with both horses aboard; level 4 (index 6) walks horse 1 first and wins with horse 2.
Levels 5 to 14 (indices 7 to 16) follow the rows of the other indices in the same way, up to
level 14 (index 16): horse 2, then horse 1, then the truck. Where TruckWorking does not win at
"Destination 3" (indices other than 3, 5, 7, 9, 11) the truck's goal is named "Destination" and
TruckWoring on the truck wins there.
Each level carries its autopilot: way-points under the inactive "autopilot" object, one child per
walked horse or driven truck ("N @S": S km/h for the truck; the horses ignore S).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelgen as lg  # noqa: E402
from levelgen import comp, obj, place  # noqa: E402

SCENES = lg.SCENES
OUT = os.path.join(SCENES, "horse")
CONTROLS = "Canvas/carcontrols"
TRUCK_PANEL = CONTROLS + "/truck"
TRUCK_SET = TRUCK_PANEL + "/truckbuttons"
HORSE_COLOURS = {1: "#8d5524", 2: "#d9c9a3"}

# ---------------------------------------------------------------------------------------------
# Templates of the horse levels.


def horse_parts(colour):
    legs = [lg.box(f"leg {n}", (x, 0.45, z), (0.16, 0.9, 0.16), "#3b2a1a")
            for n, x, z in (("FL", -0.22, 0.6), ("FR", 0.22, 0.6), ("RL", -0.22, -0.6), ("RR", 0.22, -0.6))]
    return legs + [
        lg.box("body", (0, 1.15, 0), (0.6, 0.6, 1.6), colour),
        lg.box("neck", (0, 1.6, 0.75), (0.3, 0.7, 0.3), colour, rotation=(30, 0, 0)),
        lg.box("head", (0, 1.95, 1.05), (0.26, 0.3, 0.55), colour),
        lg.box("tail", (0, 1.15, -0.85), (0.1, 0.5, 0.1), "#2d1e12", rotation=(-25, 0, 0)),
    ]


def templates():
    t = {}
    # A walkable horse: the joystick walks its capsule; its clips are the trotting ones. Each
    # level writes its walkable horses out whole (see horse()), so this one is not in the file.
    t["Horse"] = obj("horse", components=[
        comp("CharacterController", {"height": 2.0, "radius": 0.5, "center": [0, 1.0, 0], "stepOffset": 0.3}),
        comp("Animation", {"clip": "Idle", "clips": [
            {"name": "Idle", "length": 1.0, "motion": "idle"},
            {"name": "Tarsus", "length": 0.9, "motion": "walk"},
            {"name": "Trot", "length": 0.6, "motion": "run"}]})],
        children=horse_parts("#8d5524"))
    t["HorseLookalike"] = obj("horse look-alike", children=horse_parts("#8d5524"))
    # The stable boy who leads a horse; his clips are a person's.
    t["StableBoy"] = obj("boy", components=[
        comp("Animation", {"clip": "idle", "clips": [
            {"name": "idle", "length": 1.0}, {"name": "walk", "length": 1.0}, {"name": "run", "length": 0.6}]})],
        children=[
            obj("body", position=(0, 0.8, 0), scale=(0.4, 0.5, 0.28),
                components=[comp("MeshRenderer", {"shape": "capsule", "color": "#2e86de"})]),
            obj("head", position=(0, 1.35, 0), scale=(0.26, 0.26, 0.26),
                components=[comp("MeshRenderer", {"shape": "sphere", "color": "#f1c27d"})])])
    # A stall: the rail a horse walks up to (its object carries the goal's name) and the straw.
    t["Stall"] = obj("stall", components=[comp("BoxCollider", {"size": [2.4, 1.2, 0.3], "center": [0, 0.6, 0]})],
                     children=[lg.box("straw", (0, 0.02, -1.2), (2.6, 0.04, 3.2), "#e1c16e"),
                               lg.box("rail", (0, 0.6, 0), (2.4, 1.2, 0.3), "#a0522d")])
    t["Stable"] = obj("stable", children=[
        lg.box("roof", (0, 4.2, 0), (14, 0.3, 7), "#7b3f00"),
        lg.box("back wall", (0, 2, 3.4), (14, 4, 0.3), "#a0522d", collider=True),
        lg.box("left wall", (-7, 2, 0), (0.3, 4, 7), "#a0522d", collider=True),
        lg.box("right wall", (7, 2, 0), (0.3, 4, 7), "#a0522d", collider=True)])
    return t


def horse(n, pos, yaw, behaviour, boy=False, camera_depth=1, arrow_on=False):
    """A walkable horse with this level's HorseWorking, its camera and pointer. Written out as a
    plain object, since a placed template cannot take more components or children."""
    t = templates()["Horse"]
    parts = []
    for part in t["children"]:
        part = dict(part)
        if part["name"] in ("body", "neck", "head"):
            part["components"] = [comp("MeshRenderer", {"shape": "cube", "color": HORSE_COLOURS[n]})]
        parts.append(part)
    kids = []
    if boy:
        kids.append(place("StableBoy", "boy", position=(-0.8, 0, 0.6)))
    kids.append(obj("camera", position=(0, 4.2, -7.5), rotation=(18, 0, 0), components=[
        comp("Camera", {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600,
                        "backgroundColor": "#8fb8d8", "depth": camera_depth})]))
    kids.append(place("Arrow", "arrow", position=(0, 3.0, 1.5), active=arrow_on,
                      overrides={".": {"TargetPod": {"fields": {"arrowTarget": f"goals/horse {n} stall"}}}}))
    return obj(f"horse {n}", position=(pos[0], 0.05, pos[1]), rotation=(0, yaw, 0),
               components=[dict(c) for c in t["components"]] + [behaviour], children=parts + kids)


def horse_lookalike(name, n, pos, yaw, y=0.0, active=False):
    colour = {f"./{p}": {"MeshRenderer": {"fields": {"color": HORSE_COLOURS[n]}}} for p in ("body", "neck", "head")}
    return place("HorseLookalike", name, position=(pos[0], y, pos[1]), rotation=(0, yaw, 0),
                 active=active, overrides=colour)


def stall(marker, goal_name, pos, yaw, active):
    """The goal marker (a HorseWorking destination field) holding the rail named as the goal."""
    return obj(marker, position=(pos[0], 0, pos[1]), rotation=(0, yaw, 0), active=active, children=[
        place("Stall", goal_name)])


def joystick(name, horse_path, active):
    return obj(name, active=active, components=[
        comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                               "anchoredPosition": [40, 40], "sizeDelta": [260, 260]}),
        comp("Image", {"sprite": "white", "color": "#ffffff30"}),
        comp("Joystick", {"joystickName": "Move_Turn_Joystick", "character": horse_path,
                          "moveSpeed": 3.5, "turnSpeed": 110, "thumb": f"{CONTROLS}/{name}/thumb"})],
        children=[obj("thumb", components=[
            comp("RectTransform", {"sizeDelta": [100, 100]}),
            comp("Image", {"sprite": "white", "color": "#ffd23fc0", "raycastTarget": False})])])


def truck_panel(shown, traffic_cars, goal="Destination 3"):
    lives = lg.lives_panel("lifes", "TRUCK", -100, True, parent=TRUCK_PANEL)
    tset = lg.button_set("truckbuttons", shown, path=TRUCK_SET)
    tset["components"][1]["fields"] = lg.buttons_of(TRUCK_SET)
    panel = obj("truck", active=shown, components=[
        comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})],
        children=[lives, tset])
    fields = {f"life{i}": f"{TRUCK_PANEL}/lifes/life{i}" for i in range(1, 6)}
    fields["lifes"] = f"{TRUCK_PANEL}/lifes"
    for i, path in enumerate(traffic_cars):
        fields[f"tc{i + 1}"] = path
    fields["hitsound"] = "hit"
    fields.update({f"truck{p}": f"{TRUCK_SET}/{p}" for p in ("race", "brake", "handbrake", "left", "right")})
    fields.update({"destination3": f"goals/{goal}", "arrow3": "truckcamera/arrow",
                   "truckoriginal": "truck", "truckcamera": "truckcamera"})
    return panel, fields


# TruckWorking wins at "Destination 3" in these scene indices only; elsewhere the truck's goal
# is a volume named "Destination", which TruckWoring on the truck turns into the win.
TRUCK_WINS = (3, 5, 7, 9, 11)


def truck_goal(index):
    return "Destination 3" if index in TRUCK_WINS else "Destination"


def truck(active, fields, horses_aboard, finish=False):
    saved = lg.TRUCK_BUTTONS
    lg.TRUCK_BUTTONS = TRUCK_SET
    aboard = [horse_lookalike(f"horse {n} aboard", n, (0, z), 180, y=lg.LOWER_DECK_Y, active=True)
              for n, z in horses_aboard]
    behaviours = [comp("TruckWorking", fields)] + ([comp("TruckWoring")] if finish else [])
    t = lg.truck_object((0, 0), 0, behaviours, active, cargo_children=aboard)
    lg.TRUCK_BUTTONS = saved
    return t


# ---------------------------------------------------------------------------------------------
# A level.

class HorseLevel:
    def __init__(self, level, index, story, traffic_cars, walkers):
        self.level, self.index = level, index
        self.objects = lg.own_story(lg.level_cycle(index, level), story, HINTS.get(level))
        self.objects += lg.town(11 * level + 5, 1)
        self.traffic_obj, self.tc = lg.traffic(traffic_cars, walkers)
        self.objects.append(self.traffic_obj)
        self.controls = []
        self.routes = []

    def host(self, boy_walker, horse_walker):
        """The walkers on the dialog host: which is on, and whom each animates."""
        host = self.objects[0]["overrides"]["."]
        host["JoystickEvent"] = {"enabled": boy_walker, "fields": {"person": "horse 1/boy"}}
        host["JoystickEvent1"] = {"enabled": horse_walker, "fields": {"person": "horse 2"}}

    def route(self, vehicle, points, speed):
        self.routes.append(obj(vehicle, children=[
            obj(f"{i + 1} @{speed:g}", position=(p[0], 0, p[1])) for i, p in enumerate(points)]))

    def scene(self, comment):
        controls = obj("carcontrols", active=False, components=[
            comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})],
            children=self.controls)
        canvas = obj("Canvas", components=[
            comp("Canvas", {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5})],
            children=[controls, place("LevelDialogs", "dialogs"), place("LoadingOverlay", "loading")])
        return {"//": comment,
                "templateFiles": ["../templates/level_cycle.json", "../templates/level_world.json",
                                  "horse_world.json"],
                "objects": self.objects + [canvas, obj("autopilot", active=False, children=self.routes)]}


HORSE_FIELDS = ["horseplayer1", "horseplayer2", "horsedummy1", "horsedummy2", "destination1",
                "destination2", "joystick1", "joystick2", "arrow1", "arrow2", "arrow3",
                "truckdummy", "truckdrive", "truckcontrol", "truckcam"]


def horse_working(paths):
    return comp("HorseWorking", {f: paths[f] for f in HORSE_FIELDS if f in paths})


def walking_level(L, first, truck_follows, side):
    """Two horses walked in turn; `first` is the horse that starts; `side` -1 puts the stalls
    west of the main road, +1 east (and beside the parked truck when it follows)."""
    second = 2 if first == 1 else 1
    # Where each horse starts and where its goal stands.
    start = {1: (side * 22, -12), 2: (side * 22, 12)}
    if truck_follows:
        goal = {1: (side * 4.2, -3.5), 2: (side * 4.2, 3.5)}
        goal_yaw = -90 * side
    else:
        goal = {1: (side * 40, -3.5), 2: (side * 40, 3.5)}
        goal_yaw = 90 * side
    start_yaw = -90 * side if truck_follows else 90 * side
    paths = {"horseplayer1": "horse 1", "horseplayer2": "horse 2",
             "destination1": "goals/horse 1 stall", "destination2": "goals/horse 2 stall",
             "joystick1": f"{CONTROLS}/joystick 1", "joystick2": f"{CONTROLS}/joystick 2",
             "arrow1": "horse 1/arrow", "arrow2": "horse 2/arrow"}
    goals = [stall("horse 1 stall", "destination", goal[1], goal_yaw, first == 1),
             stall("horse 2 stall", "destination 1", goal[2], goal_yaw, first == 2)]
    if not truck_follows:
        L.objects.append(place("Stable", "stable", position=(side * 40, 0, 0), rotation=(0, 90 * side, 0)))
    if truck_follows:
        # Only the truck reacts to its goal, so it stands ready from the start.
        goal_name = truck_goal(L.index)
        goals.append(lg.goal(goal_name, (0, 165), None, True, big=True))
        # The horses stand on the parked truck once delivered; the drivable truck carries its own.
        deck = {1: -3.6, 2: 1.4}
        dummies = [horse_lookalike(f"horse {n} loaded", n, (0, deck[n]), 180, y=lg.LOWER_DECK_Y) for n in (1, 2)]
        L.objects.append(obj("truck parked", children=[place("CarrierLookalike", "body")] + dummies))
        paths.update({"horsedummy1": "truck parked/horse 1 loaded", "horsedummy2": "truck parked/horse 2 loaded",
                      "arrow3": "truckcamera/arrow", "truckdummy": "truck parked", "truckdrive": "truck",
                      "truckcontrol": TRUCK_PANEL, "truckcam": "truckcamera"})
        panel, fields = truck_panel(False, L.tc, goal_name)
        L.objects.append(truck(False, fields, [(1, -3.6), (2, 1.4)], finish=goal_name == "Destination"))
        cam = lg.follow_camera("truckcamera", "truck", 16, 7, False, "arrow", f"goals/{goal_name}")
        cam["components"][0]["fields"]["depth"] = 3
        cam["children"][0]["active"] = False
        L.objects.append(cam)
        L.route("truck", [(0, 2), (0, 30), (0, 60), (0, 100), (0, 140), (0, 165)], 30)
        L.controls.append(panel)
    else:
        # Delivered horses stand at their rails.
        for n in (1, 2):
            gx, gz = goal[n]
            L.objects.append(horse_lookalike(f"horse {n} stabled", n, (gx - side * 1.6, gz), goal_yaw))
        paths.update({"horsedummy1": "horse 1 stabled", "horsedummy2": "horse 2 stabled"})
    L.objects.append(obj("goals", children=goals))
    for n in (1, 2):
        L.objects.append(horse(n, start[n], start_yaw, horse_working(paths), boy=(n == 1),
                               camera_depth=2 if n == first else 1, arrow_on=(n == first)))
    L.controls += [joystick("joystick 1", "horse 1", first == 1), joystick("joystick 2", "horse 2", first == 2)]
    L.host(first == 1, first == 2)
    # The walks: from the start, around to face the rail, and into it.
    for n in (first, second):
        sx, sz = start[n]
        gx, gz = goal[n]
        if truck_follows:
            approach = (gx + side * 3.5, gz)
        else:
            approach = (gx - side * 3.5, gz)
        inside = (gx - side * 0.6, gz) if truck_follows else (gx + side * 0.6, gz)
        L.route(f"horse {n}", [(sx, sz), approach, inside], 5)


def truck_level(L):
    goal_name = truck_goal(L.index)
    L.objects.append(obj("goals", children=[lg.goal(goal_name, (60, 150), None, True, big=True)]))
    panel, fields = truck_panel(True, L.tc, goal_name)
    L.objects.append(truck(True, fields, [(1, -3.6), (2, 1.4)], finish=goal_name == "Destination"))
    cam = lg.follow_camera("truckcamera", "truck", 16, 7, True, "arrow", f"goals/{goal_name}")
    cam["components"][0]["fields"]["depth"] = 3
    L.objects.append(cam)
    L.objects.append(place("Stable", "stable", position=(60, 0, 172)))
    path = lg.smooth([(0, 0), (0, 60), (60, 60), (60, 150)], 20)
    L.route("truck", [(0, 2)] + path[1:] + [(60, 158)], 28)
    L.controls.append(panel)


# The tip each level's HINT button types.
HINTS = {
    1: "The arrow over the horse points to\nits place. Walk slowly near the truck.",
    2: "Walk into the stall from the open\nside: the horse stands in by itself.",
    3: "Take the bends slowly: the horses\nride on the back.",
    4: "One horse at a time: the joystick\nmoves the one with the arrow.",
}

LEVELS = [
    # level, scene index, what it is, story, traffic cars, pedestrians
    (1, 3, ("walk", 1, True, -1),
     "Walk the brown horse to its place by the\ntruck, then the pale one. Then drive the\ntruck to the marked place.", 2, 4),
    (2, 4, ("walk", 2, False, -1),
     "Walk the pale horse into its stall, then\nthe brown one.", 2, 4),
    (3, 5, ("truck",),
     "Both horses are aboard. Drive the truck\nto the stable.", 3, 4),
    (4, 6, ("walk", 1, False, 1),
     "Walk the brown horse into its stall, then\nthe pale one.", 3, 4),
    # Levels 5 to 14 fill the ladder up to index 16, each walk in the order its index's row
    # of HorseWorking says (indices 8, 12 and 15 have no row: truck drives).
    (5, 7, ("walk", 1, False, -1),
     "Walk the brown horse into its stall, then\nthe pale one. The stable is west of the road.", 3, 5),
    (6, 8, ("truck",),
     "The horses are aboard. Drive the truck\nto the stable past the evening traffic.", 4, 5),
    (7, 9, ("walk", 2, False, 1),
     "Walk the pale horse into its stall east\nof the road, then the brown one.", 4, 5),
    (8, 10, ("walk", 1, True, 1),
     "Walk both horses up to the truck on the\neast side, then drive them to the mark.", 4, 6),
    (9, 11, ("walk", 2, False, -1),
     "The pale horse goes first this time, to\nthe western stable; then the brown one.", 5, 6),
    (10, 12, ("truck",),
     "Drive the loaded truck through the\nbusier streets to the stable.", 5, 6),
    (11, 13, ("walk", 1, False, 1),
     "Walk the brown horse to the eastern\nstable, then the pale one. Mind the cars.", 5, 6),
    (12, 14, ("walk", 1, False, -1),
     "Walk the brown horse to the western\nstable, then the pale one, in the rush hour.", 6, 6),
    (13, 15, ("truck",),
     "Take the horses to the stable in the\ntruck: the last drive of the season.", 6, 6),
    (14, 16, ("walk", 2, True, -1),
     "Walk the pale horse, then the brown one\nonto the truck, and drive to the mark.", 6, 6),
]


def build(spec):
    level, index, kind, story, ntraffic, nwalkers = spec
    L = HorseLevel(level, index, story, ntraffic, nwalkers)
    if kind[0] == "walk":
        walking_level(L, kind[1], kind[2], kind[3])
    else:
        truck_level(L)
    what = {"walk": "horses walked with the joystick", "truck": "the horse truck's drive"}[kind[0]]
    return L, (f"Horse level {level}, scene index {index}: {what}. "
               "Written by tools/levelgen/horse.py.")


def ladder():
    scenes = [{"name": "mainmenu", "file": "horse/mainmenu.json"},
              {"name": "settings", "file": "settings_menu.json"},
              {"name": "levelselection", "file": "horse/levelselection.json"}]
    scenes += [{"name": f"level{s[0]}", "file": f"horse/level{s[0]}.json"} for s in LEVELS]
    scenes.append({"name": "ending", "file": "credits.json"})
    return {"//": "The horse-transport ladder. Level k sits at index k + 2, where the horse and "
                  "truck rules of these levels act; Next after the last level shows the credits. "
                  "Written by tools/levelgen/horse.py.",
            "scenes": scenes}


def menu_button(name, x, y, text):
    return place("MenuButton", name, position=(x, y, 10),
                 overrides={"./label": {"TextMesh": {"fields": {"text": text}}}})


def main_menu():
    return {
        "//": "Main menu of the horse ladder: as the game's, with a button back to the car carrier. Written by tools/levelgen/horse.py.",
        "templates": {"MenuButton": {
            "components": [comp("BoxCollider", {"size": [3, 0.8, 0.2]})],
            "children": [
                obj("face", scale=(3, 0.8, 1), components=[comp("MeshRenderer", {"shape": "quad", "color": "#e08a1e"})]),
                obj("label", position=(0, 0, -0.05), components=[comp("TextMesh", {
                    "characterSize": 0.35, "anchor": "middleCenter", "alignment": "center", "color": "#1b1b1b"})])]}},
        "objects": [
            obj("Main Camera", tag="MainCamera", components=[
                comp("Camera", {"orthographic": True, "orthographicSize": 3.6, "backgroundColor": "#3d5a3a"}),
                comp("AudioListener")]),
            obj("menu", components=[comp("mainmenu", {"dialogexit": "dialogexit", "play": "buttons/play",
                                                      "moreapps": "buttons/moreapps", "fb": "buttons/feedback",
                                                      "exit": "buttons/exit"})]),
            obj("title", position=(0, 2.3, 10), components=[comp("TextMesh", {
                "text": "HAULAGE", "characterSize": 1, "anchor": "middleCenter", "alignment": "center",
                "color": "#ffd23f"})], children=[
                obj("subtitle", position=(0, -0.9, 0), components=[comp("TextMesh", {
                    "text": "horse transport", "characterSize": 0.35, "anchor": "middleCenter",
                    "alignment": "center"})])]),
            obj("buttons", children=[menu_button("play", 0, 0.5, "PLAY"),
                                     menu_button("moreapps", -1.7, -0.5, "MORE APPS"),
                                     menu_button("feedback", 1.7, -0.5, "FEEDBACK"),
                                     menu_button("exit", 0, -1.5, "EXIT")]),
            obj("dialogexit", active=False, position=(0, 0, 8), children=[
                obj("panel", position=(0, 0, 0.1), scale=(7, 3.4, 1),
                    components=[comp("MeshRenderer", {"shape": "quad", "color": "#13222e"})]),
                obj("question", position=(0, 0.8, -0.05), components=[comp("TextMesh", {
                    "text": "Do you really want to quit?", "characterSize": 0.4, "anchor": "middleCenter",
                    "alignment": "center"})]),
                place("MenuButton", "Yes", position=(-1.7, -0.6, 0),
                      overrides={"./label": {"TextMesh": {"fields": {"text": "YES"}}}}),
                place("MenuButton", "No", position=(1.7, -0.6, 0),
                      overrides={"./label": {"TextMesh": {"fields": {"text": "NO"}}}})]),
            # Kept in sight at any screen shape (MultiResSceneItem; x 4.3125 is 4.6 at 16:9).
            obj("horse stand", position=(0, 0, 20), children=[obj(
                "horse", position=(-4.3125, -2.6, 0),
                components=[comp("MultiResSceneItem", {"MultiresScale": False})], children=[
                obj("body", scale=(1.6, 0.6, 1), components=[comp("MeshRenderer", {"shape": "quad", "color": "#8d5524"})]),
                obj("head", position=(1.0, 0.5, 0), scale=(0.5, 0.35, 1),
                    components=[comp("MeshRenderer", {"shape": "quad", "color": "#8d5524"})]),
                obj("legs", position=(0, -0.55, 0), scale=(1.4, 0.5, 1),
                    components=[comp("MeshRenderer", {"shape": "quad", "color": "#3b2a1a"})])])]),
            obj("Canvas", components=[comp("Canvas", {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5})],
                children=[
                    lg.menu_button("settings", "Settings",
                                   {"object": "Canvas/settings", "component": "SettingsMenu", "method": "open"},
                                   comp("SettingsMenu", enabled=False), anchor=(1, 0), pos=(-20, 20))]
                + lg.ladder_buttons("horse"))]}


def level_selection():
    """The game's level list, with a button for each horse level on the carousel; the level
    list keeps fifteen buttons, so the ones this ladder has no level for stay hidden."""
    import json
    with open(os.path.join(SCENES, "levelselection.json"), encoding="utf-8") as f:
        scene = json.load(f)
    scene["//"] = ("The horse ladder's level list (index 2), as the game's with its own levels on the "
                   "carousel. Written by tools/levelgen/horse.py from scenes/levelselection.json.")
    count = len(LEVELS)
    objs = {o["name"]: o for o in scene["objects"]}
    canvas = objs["Canvas"]
    carousel = next(c for c in canvas["children"] if c.get("name") == "carousel")
    content = carousel["children"][0]
    buttons = content["children"]
    content["children"] = buttons[:count]
    content["components"][0]["fields"]["sizeDelta"] = [240 * (count + 2), 200]
    hidden = []
    for b in buttons[count:]:
        b = json.loads(json.dumps(b))
        b["overrides"]["."]["Button"].pop("fields", None)
        if not b["overrides"]["."]["Button"]:
            b["overrides"]["."].pop("Button")
        hidden.append(b)
    canvas["children"].append({"//": "Buttons for levels this ladder does not have: never shown.",
                               "name": "unused", "active": False, "children": hidden})
    sel = objs["LevelSelection"]["components"][0]["fields"]
    sel["levels"] = [f"Canvas/carousel/levels/level{k}" for k in range(1, count + 1)] + \
        [f"Canvas/unused/level{k}" for k in range(count + 1, 16)]
    slider = next(c for c in carousel["components"] if c["type"] == "SliderMenu")
    slider["fields"]["LevelThumbnails"] = [f"Canvas/carousel/levels/level{k}" for k in range(1, count + 1)]
    return scene


def main():
    outputs = {}
    for spec in LEVELS:
        L, comment = build(spec)
        outputs[os.path.join(OUT, f"level{spec[0]}.json")] = L.scene(comment)
    outputs.update({
        os.path.join(OUT, "horse_world.json"): {
            "//": "The horses, the stable boy, stalls and the stable of the horse levels. Written by tools/levelgen/horse.py.",
            "templates": {k: v for k, v in templates().items() if k != "Horse"}},
        os.path.join(SCENES, "ladder_horse.json"): ladder(),
        os.path.join(OUT, "mainmenu.json"): main_menu(),
        os.path.join(OUT, "levelselection.json"): level_selection()})
    return lg.write_or_check("horse", outputs)


if __name__ == "__main__":
    sys.exit(main())
