#!/usr/bin/env python3
"""Writes the pizza-delivery ladder: scenes/ladder_pizza.json and the scenes in scenes/pizza/.

    python3 tools/levelgen/pizza.py          # rewrite the files
    python3 tools/levelgen/pizza.py --check  # exit 1 if a committed file differs

The levels reuse the car-transport town and its templates (levelgen.py). Scene index k + 2 holds
level k; the delivery story picks its ending by index, so the order below matters:
  3 level1  one customer (the boy hands the pizza over himself)
  4 level2  the pizza boy walks the last stretch
  5 level3  two customers, the boy walks back to the car in between
  6 level4  the short delivery: walk into the car, drive to the parking spot, the lady comes out
  7 level5  the pizza counter: tap pizzas, tap the cash counter, drive the car it brings out
  8 level6  the cash pick-up: walk to the marked spot, keep off the red blocks
  9 level7  one customer, further off
 10 level8  the boy leaves the box at the door
 11 level9  the pizza boy walks the last stretch (a shorter walk)
Each level carries its autopilot routes for the cars under the inactive "autopilot" object.
"""
import copy
import math
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelgen as lg  # noqa: E402

SCENES = lg.SCENES
OUT = os.path.join(SCENES, "pizza")
TEMPLATE_FILES = ["../templates/level_cycle.json", "../templates/level_world.json"]

obj, comp, place, box = lg.obj, lg.comp, lg.place, lg.box

LANE_X = 3.5        # the pizza car keeps to the main road's northbound lane
DOOR_X = 13.5       # customers' doors stand back from the east pavement
SHOP_Z = -112       # the pizza shop, south of the first traffic street
JOYSTICK = "Canvas/carcontrols/Move_Turn_Joystick"
BUTTONS = lg.CAR_BUTTONS


def level_cycle_templates():
    with open(os.path.join(SCENES, "templates", "level_cycle.json"), encoding="utf-8") as f:
        return json.load(f)["templates"]


def dialog_host(follow=None, walker=None, arrows=(), fixed=None):
    """The level-cycle dialog host, written out in full so that it can carry the walking
    camera's follow and the boy's joystick walker as well."""
    host = copy.deepcopy(level_cycle_templates()["DialogHost"])
    host.pop("//", None)
    # The template's walkers are there switched off for levels that place it; this host has
    # its own walker, so it leaves them out.
    host["components"] = [c for c in host["components"]
                          if c["type"] not in ("JoystickEvent", "JoystickEvent1")
                          and not (c["type"] == "AudioSource" and c.get("enabled") is False)]
    for c in host["components"]:
        if c["type"] == "Camera":
            c["fields"] = {"orthographic": False, "fieldOfView": 60, "nearClipPlane": 0.3,
                           "farClipPlane": 800, "depth": 1, "backgroundColor": "#8fb8d8"}
        if c["type"] == "TimeController":
            c["fields"]["cam"] = "hud camera"
    if follow:
        host["components"].append(comp("FollowCamera", {"target": follow, "distance": 6,
                                                        "height": 3.2, "lookHeight": 1.2}))
    if walker:
        host["components"].append(comp("JoystickEvent", {"person": walker}))
    pos, rot = fixed if fixed else ((0, 3, SHOP_Z - 10), (0, 0, 0))
    host["position"] = lg.vec(*pos)
    if any(rot):
        host["rotation"] = lg.vec(*rot)
    if arrows:
        host["children"] = list(arrows)
    return host


# What each level's intro tells the player.
STORIES = {
    1: "Walk to the pizza counter and pick up\nthe pizza. Get in the car, drive to the\n"
       "customer and hand it over at the door.",
    2: "Fetch the pizza and drive it to the\ncustomer's house. The pizza boy walks\n"
       "the last stretch to the door.",
    3: "Two customers today. Deliver to the\nfirst door, walk back to the car and\n"
       "drive on to the second customer.",
    4: "Walk into the car and drive to the\nparking spot by the house: the pizza\n"
       "lady comes out for her order.",
    5: "Tap the pizzas to order them, then tap\nthe cash counter. Drive the car it\n"
       "brings out to the goal.",
    6: "Walk to the green block to collect\n100 cash. Keep off the red blocks:\n"
       "touching one fails the level.",
    7: "A late order across the town: fetch\nthe pizza, drive it over and hand it\n"
       "over at the door.",
    8: "The customer wants the box left at the\ndoor. Fetch the pizza and drive it\n"
       "to the house.",
    9: "Drive the pizza to the customer's\nhouse: the pizza boy walks it the last\n"
       "stretch to the door.",
}


# The tip each level's HINT button types.
HINTS = {
    1: "The counter is inside the shop: walk\nup to it to take the pizza.",
    2: "Stop by the house: the pizza boy\ncarries the box to the door.",
    3: "After the first door, walk back to\nthe car at the kerb.",
    4: "The glowing box beside the car is\nthe way in.",
    5: "Tap each pizza once, then the cash\ncounter: the car comes out.",
    6: "Walk round the red blocks, not\nbetween them.",
    7: "Traffic is heavier tonight: stop\nbefore the cross streets.",
    8: "Walk up to the door: the box stays\non the step.",
    9: "Stop by the house and wait for the\npizza boy.",
}


def cycle(level, host):
    parts = lg.own_story(lg.level_cycle(level + 2, level), STORIES[level], HINTS.get(level))
    parts[0] = host
    return parts


def arrow(name, target, active, x=0.0):
    return place("Arrow", name, position=(x, 1.4, 5), active=active,
                 overrides={".": {"TargetPod": {"fields": {"arrowTarget": target}}}})


def clips(*names):
    motion = {"idle": "idle", "pizzaidle": "idle", "walk": "walk", "pizzawalk": "walk",
              "run": "run", "death": "death", "idlebaba": "idle"}
    return [{"name": n, "length": 1.0, "motion": motion[n]} | ({"loop": False} if n == "death" else {})
            for n in names]


def figure(name, colour, clip_names, position=None, yaw=0, active=None, tag=None, extra=(),
           children=()):
    """A person: a capsule body and a head, animated by its own player."""
    return obj(name, position=position, rotation=(0, yaw, 0), active=active, tag=tag,
               components=[comp("Animation", {"clip": clip_names[0], "clips": clips(*clip_names)})]
               + list(extra), children=[
        obj("body", position=(0, 1.0, 0), scale=(0.5, 0.6, 0.35),
            components=[comp("MeshRenderer", {"shape": "capsule", "color": colour})]),
        obj("head", position=(0, 1.65, 0), scale=(0.3, 0.3, 0.3),
            components=[comp("MeshRenderer", {"shape": "sphere", "color": "#f1c27d"})])]
        + list(children))


def pizza_box(name, position, active=True):
    return box(name, position, (0.6, 0.12, 0.6), "#d35400") | ({"active": False} if not active else {})


def walker_root(name, position, behaviours, visual, tag="Boy", extra_children=()):
    """The walking character: the capsule the joystick moves, its visible figure as a child."""
    return obj(name, tag=tag, position=position, components=[
        comp("CharacterController", {"height": 1.8, "radius": 0.35, "center": [0, 0.92, 0],
                                     "stepOffset": 0.3})] + behaviours,
        children=[visual] + list(extra_children))


def joystick(character):
    return obj("Move_Turn_Joystick", components=[
        comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                               "anchoredPosition": [40, 170], "sizeDelta": [240, 240]}),
        comp("Image", {"color": "#ffffff30", "raycastTarget": False}),
        comp("Joystick", {"character": character, "moveSpeed": 3.5, "turnSpeed": 160,
                          "thumb": JOYSTICK + "/knob"})], children=[
        obj("knob", components=[
            comp("RectTransform", {"sizeDelta": [90, 90]}),
            comp("Image", {"color": "#ffffff90", "raycastTarget": False})])])


def ui_button(name, label, call, position, active, also=()):
    return obj(name, active=active, components=[
        comp("RectTransform", {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                               "anchoredPosition": position, "sizeDelta": [200, 64]}),
        comp("Image", {"color": "#e08a1e"}),
        comp("Button", {"onClick": [call] + list(also)})], children=[
        obj("label", components=[
            comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}),
            comp("Text", {"text": label, "fontSize": 26, "alignment": "middleCenter",
                          "color": "#1b1b1b", "raycastTarget": False})])])


def ui_label(name, text, position, active):
    return obj(name, active=active, components=[
        comp("RectTransform", {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                               "anchoredPosition": position, "sizeDelta": [260, 40]}),
        comp("Text", {"text": text, "fontSize": 24, "alignment": "middleCenter",
                      "color": "#ffffff", "raycastTarget": False})])


def pizza_car(name, position, traffic_cars, active=True, kinematic=True, extra=(),
              camera="carcamera"):
    lives = lg.lives_fields("lifes", "lifes", traffic_cars, {
        "car": name, "maincamera": "Main Camera", "carcamera": camera})
    lives.update(lg.buttons_of(BUTTONS))
    car = lg.car_object(name, "#f1c40f", position, 0, [comp("PizzaCarWorking", lives)] + list(extra),
                        active=active)
    for c in car["components"]:
        if c["type"] == "Rigidbody":
            c["fields"]["isKinematic"] = kinematic
    car["tag"] = "Player"
    return car


def car_camera(name, target, arrows):
    cam = lg.follow_camera(name, target, 7, 3, False)
    cam["components"][0]["fields"]["depth"] = 2
    if arrows:
        cam["children"] = list(arrows)
    return cam


def town_and_traffic(level, cars, walkers):
    """The town with traffic on the cross streets and pedestrians on the west pavement, away
    from the boy's walks on the east side."""
    objects = lg.town(7 * level + 5, 2)
    traffic, tc = lg.traffic(cars, 0)
    paths = traffic["children"][0]["children"]
    for i in range(walkers):
        z0 = -100 + 45 * i
        x = -(lg.ROAD_WIDTH / 2 + 2.5)
        pts = [(x, z0), (x, z0 + 22), (x - 2.5, z0 + 22), (x - 2.5, z0)]
        paths.append(obj(f"walk {i + 1}", children=[obj(f"p{k + 1}", position=(p[0], 0, p[1]))
                                                    for k, p in enumerate(pts)]))
        traffic["children"].append(place("Walker", f"pedestrian {i + 1}", position=(pts[0][0], 0, pts[0][1]),
                                         overrides={".": {"CharterScript": {"fields": {
                                             "pathsGiven": f"traffic/paths/walk {i + 1}"}}}}))
    objects.append(traffic)
    return objects, tc


def canvas(children):
    return lg.canvas(children, [])


def route(vehicle, points):
    """Way-points (x, z, km/h) for the autopilot."""
    return obj(vehicle, children=[obj(f"{i + 1} @{s:g}", position=(x, 0, z))
                                  for i, (x, z, s) in enumerate(points)])


def lane(z_from, z_to, speed, step=20, last=None):
    pts = []
    z = z_from
    while z < z_to:
        pts.append((LANE_X, z, speed))
        z += step
    pts.append((LANE_X, z_to, speed if last is None else last))
    return pts


def scene(comment, objects, routes=()):
    objs = list(objects)
    if routes:
        objs.append(obj("autopilot", active=False, children=list(routes)))
    return {"//": comment, "templateFiles": TEMPLATE_FILES, "objects": objs}


# ---------------------------------------------------------------------------------------------
# The delivery story of CartoonBoyWorking.

def shop(z):
    """The pizza shop on the east pavement: its counter, the pick-up in front of it, the box."""
    return obj("shop", children=[
        box("counter", (15, 0.55, z + 1.0), (3.0, 1.1, 1.0), "#8e5b3a", collider=True),
        box("Pizza Counter", (15, 0.5, z + 0.35), (1.6, 1.0, 0.3), "#c0392b", collider=True),
        pizza_box("pizza box", (15, 1.16, z + 1.0)),
        box("sign", (15, 2.6, z + 1.6), (3.2, 0.8, 0.1), "#27ae60"),
        box("shop marker", (15, 0.03, z - 1.5), (2.0, 0.04, 2.0), "#2ecc71aa")])


def door(name, z, active):
    """A customer's front door, to be walked into, and the house behind it."""
    return obj(f"house {name}", children=[
        box("wall", (DOOR_X + 2.6, 2.0, z), (4.0, 4.0, 6.0), "#cfb997", collider=True),
        obj(name, active=active, tag="Destination", position=(DOOR_X, 1.0, z),
            scale=(0.3, 2.0, 1.2), components=[
                comp("MeshRenderer", {"shape": "cube", "color": "#6d4c2f"}),
                comp("BoxCollider", {"size": [1, 1, 1]})])])


# The camera button of the walking levels: the walking camera (the dialog host) sees it in its
# top right corner and hit-tests it (Mybutton through CameraSwitchScript); a tap flips to the
# boy's own view and back. The view from his eyes shows the button's other face at the same
# place, so that the way back stays in sight. Places are for a 16:9 screen (MultiResSceneItem
# moves them with the screen's shape).
ICON_AT = (1.2, 0.4)
ICON_DEPTH = 1.5


def icon_stand(name, fov, components):
    grow = math.tan(math.radians(fov / 2)) / math.tan(math.radians(30))
    x = round(ICON_AT[0] * grow / (480 / 800 * 16 / 9), 4)
    return obj(f"{name} stand", position=(0, 0, ICON_DEPTH), children=[
        obj(name, position=(x, round(ICON_AT[1] * grow, 4), 0), scale=(0.2 * grow, 0.2 * grow, 1),
            components=components + [comp("MultiResSceneItem", {"MultiresScale": False})])])


def camera_button():
    return icon_stand("camera button", 60, [
        comp("SpriteRenderer", {"sprite": "camera"}),
        comp("BoxCollider", {"size": [1.28, 1.28, 0.05]}),
        comp("AudioSource", {"clip": "click", "playOnAwake": False}),
        comp("CameraSwitchScript", {"clip": "click", "cam2": "camera_inside",
                                    "InsideCamera": "player/eyes"}),
        comp("Mybutton")])


def eyes_camera():
    eyes = obj("eyes", tag="innerCamera", active=False, position=(0, 1.65, 0.3), components=[
        comp("Camera", {"fieldOfView": 70, "nearClipPlane": 0.05, "farClipPlane": 800, "depth": 3,
                        "backgroundColor": "#8fb8d8"})],
        children=[icon_stand("camera button face", 70, [comp("SpriteRenderer", {"sprite": "camera_inside"})]),
                  # A full-screen camera over another one clears no colour: its own sky, far off.
                  obj("sky", position=(0, 0, 700), scale=(2400, 1100, 1), components=[
                      comp("MeshRenderer", {"shape": "quad", "color": "#8fb8d8"})])])
    return eyes


def delivery_level(level, comment, door_z, second_door_z=None, pizza_boy=False, cars=4, walkers=3,
                   parking_cube=False):
    two = second_door_z is not None
    objects, tc = town_and_traffic(level, cars, walkers)
    car_z = SHOP_Z
    boy_start = (15, 0.05, SHOP_Z - 8)
    first_door = "Destination (1)"
    objects += [shop(SHOP_Z),
                door(first_door, door_z, False),
                box("DriveCar", (6.3, 0.7, car_z), (0.8, 1.4, 2.4), "#ffffff40", collider=True)]
    objects[-1]["active"] = False
    if two:
        objects += [door("Destination (3)", second_door_z, False),
                    box("DriveCar (1)", (6.3, 0.7, door_z), (0.8, 1.4, 2.4), "#ffffff40", collider=True),
                    figure("customer", "#8e44ad", ["idle"], position=(DOOR_X - 1.2, 0, door_z + 1.6), yaw=-90),
                    box("customer marker", (DOOR_X - 1.5, 0.03, door_z), (2.0, 0.04, 2.0), "#2ecc71aa")]
        objects[-3]["active"] = False
    if pizza_boy:
        objects.append(obj("pizzaboy path", children=[
            obj("p1", position=(DOOR_X - 2.5, 0, door_z + 2)), obj("p2", position=(8.5, 0, door_z + 2)),
            obj("p3", position=(8.5, 0, door_z - 2))]))
        objects.append(figure("pizzaboy", "#e74c3c", ["idle", "pizzawalk"],
                              position=(DOOR_X - 0.5, 0, door_z + 2), yaw=-90, extra=[
                                  comp("CharterScript", {"speed": 1.0, "pathsGiven": "pizzaboy path"},
                                       enabled=False)]))
    boy_visual = figure("boy", "#2980b9", ["idle", "walk", "run", "pizzawalk", "pizzaidle"],
                        children=[pizza_box("pizza in hands", (0, 1.15, 0.4), active=False)])
    story = {
        "pizzabox": "shop/pizza box", "pizzaboxfake": "player/boy/pizza in hands",
        "pizzacounter": "shop/Pizza Counter", "drivecar": "DriveCar",
        "destination": f"house {first_door}/{first_door}", "destination2": "shop/shop marker",
        "joystick": JOYSTICK, "boy": "player/boy", "maincamera": "Main Camera",
        "carcamera": "carcamera", "outofcarbtn": "Canvas/carcontrols/out of car", "car": "car",
        "arrow_counter": "Main Camera/arrow counter", "arrow_car": "Main Camera/arrow car",
        "arrow_destination": "Main Camera/arrow door", "arrow_of_car": "carcamera/arrow",
        "lifes": "Canvas/carcontrols/lifes"}
    story.update(lg.buttons_of(BUTTONS))
    if two:
        story.update({"drivecar2": "DriveCar (1)", "destination3": "house Destination (3)/Destination (3)",
                      "destination4": "customer marker", "arrow_destination2": "Main Camera/arrow door 2",
                      "arrow_of_car2": "carcamera/arrow 2", "customer": "customer"})
    if pizza_boy:
        story["pizzaboy"] = "pizzaboy"
    player = walker_root("player", boy_start, [comp("CartoonBoyWorking", story)], boy_visual,
                         extra_children=[eyes_camera()])
    objects.append(player)
    if parking_cube:
        # The parking place in front of the customer's house holds the car there 3 s, once
        # (stopCar on the car; the cube goes when it is used).
        objects.append(obj("parkingcube", position=(LANE_X, 1.0, door_z - 6), components=[
            comp("BoxCollider", {"isTrigger": True, "size": [3, 2, 1.5]})], children=[
            box("mark", (0, -0.97, 0), (3, 0.04, 1.5), "#3498dbaa")]))
    objects.append(pizza_car("car", (LANE_X, car_z), tc,
                             extra=[comp("stopCar")] if parking_cube else ()))
    door_path = f"house {first_door}/{first_door}"
    car_arrows = [arrow("arrow", door_path, False)]
    walk_arrows = [arrow("arrow counter", "shop/Pizza Counter", True),
                   arrow("arrow car", "car", False), arrow("arrow door", door_path, False)]
    if two:
        car_arrows.append(arrow("arrow 2", "house Destination (3)/Destination (3)", False, x=0.6))
        walk_arrows.append(arrow("arrow door 2", "house Destination (3)/Destination (3)", False))
    objects.append(car_camera("carcamera", "car", car_arrows))
    host = dialog_host(follow="player", walker="player/boy", arrows=walk_arrows + [camera_button()])
    ui = [lg.lives_panel("lifes", "CAR", -100, False), lg.button_set("carbuttons", False),
          joystick("player"),
          ui_button("out of car", "OUT OF CAR",
                    {"object": "player", "component": "CartoonBoyWorking", "method": "OutOfCar"},
                    [-20, -200], False,
                    # On foot again behind the follow camera, whatever view was on before.
                    also=[{"object": "Main Camera/camera button stand/camera button",
                           "component": "CameraSwitchScript", "method": "CameraEnableDisable",
                           "argument": False}])]
    end = (second_door_z if two else door_z) + 30
    pts = lane(car_z + 4, door_z - 14, 26) + lane(door_z - 8, end, 10, step=6, last=0)
    if two:
        pts = lane(car_z + 4, door_z - 14, 26) + lane(door_z - 8, door_z + 4, 10, step=6) + \
            lane(door_z + 14, second_door_z - 14, 26) + lane(second_door_z - 8, end, 10, step=6, last=0)
    return scene(comment, cycle(level, host) + objects + [canvas(ui)], [route("car", pts)])


# ---------------------------------------------------------------------------------------------
# The short delivery (maincharacter) with the timed pizza prop (pizzaboy1).

def short_delivery(level, comment):
    objects, tc = town_and_traffic(level, 4, 3)
    car_z = SHOP_Z
    park_z = 40
    walker_visual = figure("character", "#16a085", ["idle", "walk", "run"])
    cube = obj("Cubecollidecar", position=(0, 0.9, 0.45), components=[
        comp("BoxCollider", {"size": [0.9, 1.2, 0.6], "isTrigger": True})])
    walker = walker_root("walker", (12.5, 0.05, car_z), [], walker_visual, tag="Boy",
                         extra_children=[cube])
    walker["rotation"] = [0, -90, 0]
    seated = obj("driver", active=False, position=(0, 1.1, -0.2), children=[
        obj("head", position=(0, 0.4, 0), scale=(0.3, 0.3, 0.3),
            components=[comp("MeshRenderer", {"shape": "sphere", "color": "#f1c27d"})])])
    fields = {"arrowmen": "Main Camera/arrow car", "pizzalady": "pizza lady", "canvas": "Canvas/carcontrols/driving",
              "carcamera": "carcamera", "joystick": JOYSTICK, "arrowcar": "carcamera/arrow",
              "character": "walker", "charactersit": "car/driver",
              "gas": BUTTONS + "/race", "brake": BUTTONS + "/brake", "handbrake": BUTTONS + "/handbrake",
              "right": BUTTONS + "/right", "left": BUTTONS + "/left",
              "kkmh": "Canvas/carcontrols/kmh", "rpm": "Canvas/carcontrols/rpm",
              "carcontrol": BUTTONS}
    # Detection's probe snaps the car into the bay once it stands over the plate "Parking".
    car = pizza_car("car", (LANE_X, car_z), tc, kinematic=False, extra=[
        comp("maincharacter", fields), comp("Animation", {"clip": "idle", "clips": clips("idle")}),
        comp("Detection", {"parking": "parked", "parkingRef": "parking pose"})])
    car["children"].append(seated)
    prop = obj("pizza boy at the shop", position=(15, 0, car_z + 4), components=[
        comp("pizzaboy1", {"pizzaboyBox": "pizza boy at the shop/box", "pizza": "pizza boy at the shop/pizza",
                           "animationBaba": "pizza boy at the shop/baba"})], children=[
        figure("baba", "#c0392b", ["idle", "idlebaba"], yaw=-90),
        pizza_box("box", (-0.4, 1.1, 0)),
        obj("pizza", active=False, position=(-0.4, 1.1, 0), scale=(0.5, 0.04, 0.5),
            components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#f39c12"})])])
    parking = obj("Parkingpizadelivery2", position=(LANE_X, 0, park_z), components=[
        comp("BoxCollider", {"isTrigger": True, "size": [4, 2, 3], "center": [0, 1, 0]})], children=[
        box("mark", (0, 0.03, 0), (4, 0.04, 3), "#2ecc71aa")])
    plate = obj("Parking", position=(LANE_X, -0.2, park_z), components=[
        comp("BoxCollider", {"isTrigger": True, "size": [3, 0.5, 8]})])
    pose = obj("parking pose", position=(LANE_X, 0, park_z + 1))
    parked = box("parked", (LANE_X + 2.6, 1.2, park_z + 1), (0.3, 2.4, 0.3), "#2ecc71")
    parked["active"] = False
    # She lets a balloon go as she comes out; it rises 0.1 a frame (DelItSelf) out of sight.
    balloon = obj("balloon", position=(0.5, 2.2, 0), scale=(0.5, 0.6, 0.5), components=[
        comp("MeshRenderer", {"shape": "sphere", "color": "#e74c3c"}), comp("DelItSelf")])
    lady = figure("pizza lady", "#e84393", ["idle"], position=(DOOR_X - 2, 0, park_z), yaw=-90, active=False,
                  children=[balloon])
    objects += [walker, car, prop, parking, plate, pose, parked, lady, door("house door", park_z, True),
                car_camera("carcamera", "car", [arrow("arrow", "Parkingpizadelivery2", False)])]
    host = dialog_host(follow="walker", arrows=[arrow("arrow car", "car", True)])
    drive_set = lg.button_set("carbuttons", True)
    drive_set["active"] = False
    ui = [lg.lives_panel("lifes", "CAR", -100, True), drive_set, joystick("walker"),
          ui_label("driving", "DELIVER THE PIZZA", [0, -20], False),
          ui_label("kmh", "km/h", [-200, -70], False), ui_label("rpm", "rpm", [200, -70], False)]
    pts = lane(car_z + 4, park_z - 10, 26) + [(LANE_X, park_z, 12), (LANE_X, park_z + 6, 0)]
    return scene(comment, cycle(level, host) + objects + [canvas(ui)], [route("car", pts)])


# ---------------------------------------------------------------------------------------------
# The pizza counter (checklistSelect) and the cash pick-up (CollisionDetection).

COUNTER = (26, 0, SHOP_Z)


def pizza_counter(level, comment):
    objects, tc = town_and_traffic(level, 4, 3)
    cx, _, cz = COUNTER
    cam_pos = (cx, 1.6, cz - 5.5)
    table = obj("counter", children=[
        box("table", (cx, 0.5, cz), (5.0, 1.0, 1.4), "#8e5b3a", collider=True),
        obj("pizza small", tag="pizza1", position=(cx - 1.6, 1.05, cz), scale=(0.6, 0.05, 0.6),
            components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#f39c12"}),
                        comp("BoxCollider", {"size": [1, 2, 1]})]),
        obj("pizza medium", tag="pizza2", position=(cx - 0.3, 1.05, cz), scale=(0.85, 0.05, 0.85),
            components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#e67e22"}),
                        comp("BoxCollider", {"size": [1, 2, 1]})]),
        obj("pizza large", tag="pizza3", position=(cx + 1.1, 1.05, cz), scale=(1.1, 0.05, 1.1),
            components=[comp("MeshRenderer", {"shape": "cylinder", "color": "#d35400"}),
                        comp("BoxCollider", {"size": [1, 2, 1]})]),
        obj("cash counter", tag="gotocashcounter", position=(cx + 2.0, 1.6, cz + 0.6), scale=(0.8, 1.2, 0.5),
            components=[comp("MeshRenderer", {"shape": "cube", "color": "#27ae60"}),
                        comp("BoxCollider", {"size": [1, 1, 1]})]),
        obj("balance", position=(cx + 2.0, 2.5, cz + 0.3), components=[
            comp("TextMesh", {"text": "0", "characterSize": 0.2, "anchor": "middleCenter",
                              "alignment": "center", "color": "#ffd23f"})])])
    car = pizza_car("carsedan", (LANE_X, SHOP_Z + 6), tc, active=False, camera="cameracar",
                    extra=[comp("TruckWoring")])
    goal = lg.goal("Destination", (LANE_X, 40), None, True, big=True)
    objects += [table, car, goal,
                obj("counter keeper", children=[
                    obj("checklist", components=[comp("checklistSelect", {
                        "cam": "Main Camera", "carsedan": "carsedan", "cameracar": "cameracar",
                        "canvas": BUTTONS, "cbalance": "counter/balance"})])]),
                car_camera("cameracar", "carsedan", [arrow("arrow", "Destination", True)])]
    # Level view: the pizzas sit above the intro's start button on the screen, so that the
    # tap that starts the level orders nothing.
    host = dialog_host(fixed=(cam_pos, (0, 0, 0)))
    drive_set = lg.button_set("carbuttons", True)
    drive_set["active"] = False
    ui = [lg.lives_panel("lifes", "CAR", -100, True), drive_set]
    pts = lane(SHOP_Z + 10, 30, 26) + [(LANE_X, 40, 20), (LANE_X, 52, 0)]
    return scene(comment, cycle(level, host) + objects + [canvas(ui)], [route("carsedan", pts)])


def cash_pickup(level, comment):
    objects, _ = town_and_traffic(level, 2, 3)
    start = (15, 0.05, -40)
    target = (15, 0.9, 10)
    figure_ = figure("figure", "#2c3e50", ["idle", "walk", "run"])
    player = walker_root("player", start, [comp("CollisionDetection", {
        "controls": JOYSTICK, "playerCube": "player/cube", "tmCash": "cash board/cash"})],
        figure_, tag="Player", extra_children=[
            box("cube", (0, 2.3, 0), (0.3, 0.3, 0.3), "#f1c40f")])
    blocks = []
    for i, (x, z) in enumerate([(11.5, -25), (18.5, -20), (11.0, -5), (19.0, 0), (12.0, 20), (18.0, 22)]):
        blocks.append(box(f"block {i + 1}", (x, 0.6, z), (1.6, 1.2, 1.6), "#c0392b", collider=True, tag="fail"))
    objects += [player, obj("blocks", children=blocks),
                obj("destination", position=target, scale=(1.5, 1.8, 1.5), components=[
                    comp("MeshRenderer", {"shape": "cube", "color": "#2ecc71"}),
                    comp("BoxCollider", {"size": [1, 1, 1]})]),
                obj("cash board", position=(15, 3.2, 12), children=[
                    obj("cash", components=[comp("TextMesh", {
                        "text": "", "characterSize": 0.3, "anchor": "middleCenter",
                        "alignment": "center", "color": "#ffd23f"})])])]
    host = dialog_host(follow="player", arrows=[arrow("arrow", "destination", True)])
    ui = [joystick("player")]
    return scene(comment, cycle(level, host) + objects + [canvas(ui)])


# ---------------------------------------------------------------------------------------------
# Menus.

def load(name):
    with open(os.path.join(SCENES, name), encoding="utf-8") as f:
        return json.load(f)


LEVEL_COUNT = 9


def main_menu():
    menu = load("mainmenu.json")
    menu["//"] = ("The pizza ladder's main menu: PLAY opens its level list; the buttons top left open "
                  "the other ladders. Written by tools/levelgen/pizza.py.")
    for o in menu["objects"]:
        if o.get("name") == "title":
            o["components"][0]["fields"]["text"] = "PIZZA"
            o["children"][0]["components"][0]["fields"]["text"] = "pizza delivery"
        if o.get("name") == "Canvas":
            lg.with_ladder_buttons(o, "pizza")
    return menu


def level_list():
    sel = load("levelselection.json")
    sel["//"] = ("The pizza ladder's level list: six levels in the carousel. The list behaviour "
                 "keeps fifteen button slots; the nine after the sixth are spare, hidden and "
                 "call nothing. Written by tools/levelgen/pizza.py.")
    keep = [f"Canvas/carousel/levels/level{k}" for k in range(1, LEVEL_COUNT + 1)]
    spares = [f"Canvas/spare buttons/level{k}" for k in range(LEVEL_COUNT + 1, 16)]

    def visit(o):
        for c in o.get("components", []):
            if c["type"] == "LevelSelection":
                c["fields"]["levels"] = keep + spares
            if c["type"] == "SliderMenu":
                c["fields"]["LevelThumbnails"] = keep
        if o.get("name") == "levels":
            o["children"] = o["children"][:LEVEL_COUNT]
            o["components"][0]["fields"]["sizeDelta"][0] = 240 * (LEVEL_COUNT + 2)
            o.pop("//", None)
        for k in o.get("children", []):
            visit(k)
        if o.get("name") == "Canvas":
            o["children"].append(obj("spare buttons", active=False, components=[
                comp("RectTransform", {"sizeDelta": [0, 0]})], children=[
                place("LevelButton", f"level{k}") for k in range(LEVEL_COUNT + 1, 16)]))

    for o in sel["objects"]:
        visit(o)
    return sel


LADDER = {
    "//": "The pizza-delivery missions. Level k sits at scene index k + 2: the delivery story "
          "ends by index (3 and 9: one customer, 4 and 11: the pizza boy walks, 5: two customers, "
          "10: the box left at the door). Written by "
          "tools/levelgen/pizza.py.",
    "scenes": [
        {"name": "mainmenu", "file": "pizza/mainmenu.json"},
        {"name": "settings", "file": "settings_menu.json"},
        {"name": "levelselection", "file": "pizza/levelselection.json"},
        {"name": "level1", "file": "pizza/level1.json"},
        {"name": "level2", "file": "pizza/level2.json"},
        {"name": "level3", "file": "pizza/level3.json"},
        {"name": "level4", "file": "pizza/level4.json"},
        {"name": "level5", "file": "pizza/level5.json"},
        {"name": "level6", "file": "pizza/level6.json"},
        {"name": "level7", "file": "pizza/level7.json"},
        {"name": "level8", "file": "pizza/level8.json"},
        {"name": "level9", "file": "pizza/level9.json"},
        {"name": "ending", "file": "credits.json"},
    ],
}


def outputs():
    gen = "Written by tools/levelgen/pizza.py."
    out = {
        os.path.join(SCENES, "ladder_pizza.json"): LADDER,
        os.path.join(OUT, "mainmenu.json"): main_menu(),
        os.path.join(OUT, "levelselection.json"): level_list(),
        os.path.join(OUT, "level1.json"): delivery_level(
            1, "Level 1, scene index 3. Fetch the pizza at the counter, drive it to the customer "
               "and hand it over at the door. " + gen, door_z=86, parking_cube=True),
        os.path.join(OUT, "level2.json"): delivery_level(
            2, "Level 2, scene index 4. As level 1; at the door the pizza boy walks the pizza "
               "over. " + gen, door_z=20, pizza_boy=True),
        os.path.join(OUT, "level3.json"): delivery_level(
            3, "Level 3, scene index 5. Two customers: after the first door the boy walks back to "
               "the car and drives on to the second. " + gen, door_z=20, second_door_z=146,
            cars=6, walkers=4),
        os.path.join(OUT, "level4.json"): short_delivery(
            4, "Level 4, scene index 6. Walk into the car, drive to the parking spot by the "
               "house; the pizza lady comes out. " + gen),
        os.path.join(OUT, "level5.json"): pizza_counter(
            5, "Level 5, scene index 7. Tap the pizzas to order, tap the cash counter, drive the "
               "car it brings out to the goal. " + gen),
        os.path.join(OUT, "level6.json"): cash_pickup(
            6, "Level 6, scene index 8. Walk to the green block for 100 cash; touching a red "
               "block fails. " + gen),
        # The story's other door endings, by index: 9 as 3, 10 the box left at the door, 11 the
        # pizza boy's shorter walk.
        os.path.join(OUT, "level7.json"): delivery_level(
            7, "Level 7, scene index 9. As level 1, with more traffic and the customer further "
               "off. " + gen, door_z=146, cars=6, walkers=4),
        os.path.join(OUT, "level8.json"): delivery_level(
            8, "Level 8, scene index 10. At the door the boy leaves the box on the step. " + gen,
            door_z=56, cars=5, walkers=4),
        os.path.join(OUT, "level9.json"): delivery_level(
            9, "Level 9, scene index 11. As level 2; the pizza boy walks a shorter way. " + gen,
            door_z=116, pizza_boy=True, cars=5, walkers=4),
    }
    return out


def main():
    return lg.write_or_check("pizza", outputs())


if __name__ == "__main__":
    sys.exit(main())
