// The vehicle test world.
#include "VehicleWorld.h"

#include <cmath>

#include "support/FrameStepper.h"

using namespace host;

namespace vehicle_test {

// Facing +z gives 0, +x gives 90 and -x gives -90, within -180 to 180. The forward axis's y is
// left out, so pitching a little does not change the heading.
float Car::heading() const {
    Vector3 f = object->transform().forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

// The scene is left open for building, so a test adds its buttons and cars first and then calls
// build() before running frames.
VehicleWorld::VehicleWorld() {
    scene.beginBuild();
    Object& ground = scene.createObject("Ground");
    ground.tag = "Ground";
    // The box is 1 high and centred at -0.5, which puts its top at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {600, 1, 600};
    canvas = &scene.createObject("Canvas");
    canvas->addComponent<Canvas>();
}

// Must match the layout in buttons(). With x0 = 400, brake is slot 1, so its centre is 400 + 80 +
// 40 = 520 across and 40 up.
Vector2 VehicleWorld::centre(float x0, vehicle::Control c) {
    return {x0 + 80.0f * float(int(c)) + 40, 40};
}

vehicle::VehicleButtons& VehicleWorld::buttons(const std::string& name, float x0) {
    Object& panel = scene.createObject(name, canvas);
    auto& set = panel.addComponent<vehicle::VehicleButtons>();
    for (vehicle::Control c : vehicle::kControls) {
        Object& o = scene.createObject(vehicle::VehicleButtons::fieldName(c), &panel);
        auto& rt = o.addComponent<RectTransform>();
        // With anchors and pivot all at the lower left, anchoredPosition places the button's own
        // lower left corner.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x0 + 80.0f * float(int(c)), 0};
        rt.sizeDelta = {80, 80};
        // showButton switches this image on and off, so each button needs one.
        o.addComponent<Image>();
        Ref<Button> b = o.refTo(&o.addComponent<Button>());
        switch (c) {
            case vehicle::Control::Race:
                set.race = b;
                break;
            case vehicle::Control::Brake:
                set.brake = b;
                break;
            case vehicle::Control::Handbrake:
                set.handbrake = b;
                break;
            case vehicle::Control::Left:
                set.left = b;
                break;
            case vehicle::Control::Right:
                set.right = b;
                break;
        }
    }
    return set;
}

Car VehicleWorld::car(const std::string& name, Vector3 at, vehicle::VehicleButtons* set) {
    Car car;
    car.object = &scene.createObject(name);
    car.object->transform().setPosition(at);
    car.body = &car.object->addComponent<Rigidbody>();
    car.body->mass = 1000;
    // The hull spans y 0.2 to 0.8, so the centre of mass lies level with its underside.
    car.body->centerOfMass = {0, 0.2f, 0};
    auto& hull = car.object->addComponent<BoxCollider>();
    hull.size = {1.8f, 0.6f, 4};
    hull.center = {0, 0.5f, 0};
    // The order is that of Car::wheels; the loops below rely on 0 and 1 being front and 2 and 3
    // rear.
    const Vector3 mounts[4] = {
        {-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    for (int i = 0; i < 4; ++i) {
        Object& w = scene.createObject(names[i], car.object);
        w.transform().setLocalPosition(mounts[i]);
        auto& wc = w.addComponent<WheelCollider>();
        wc.radius = 0.35f;
        wc.suspensionDistance = 0.3f;
        car.wheels[i] = &wc;
    }
    car.drive = &car.object->addComponent<vehicle::VehicleDrive>();
    // Without a set, the drive's buttons reference keeps its default.
    if (set) car.drive->buttons = set->object().refTo(set);
    for (int i = 0; i < 2; ++i)
        car.drive->frontWheels.push_back(car.wheels[i]->object().refTo(car.wheels[i]));
    for (int i = 2; i < 4; ++i)
        car.drive->rearWheels.push_back(car.wheels[i]->object().refTo(car.wheels[i]));
    return car;
}

void VehicleWorld::frame(const std::function<void(Input&)>& feed) {
    // This comes before feed, so that what feed writes belongs to the frame about to be stepped.
    input().beginFrame();
    if (feed) feed(input());
    testing_support::stepFrame(scene);
}

// Runs a whole frame. Nothing ends the touch afterwards, so the button stays held through later
// frames until lift() is called with the same finger.
void VehicleWorld::press(int finger, Vector2 at) {
    frame([&](Input& in) { in.setTouch(finger, TouchPhase::Began, at); });
}

void VehicleWorld::lift(int finger, Vector2 at) {
    frame([&](Input& in) { in.setTouch(finger, TouchPhase::Ended, at); });
}

void VehicleWorld::key(const char* name, bool down) {
    frame([&](Input& in) { in.key(name, down); });
}

void showButton(vehicle::VehicleButtons& set, vehicle::Control c, bool shown) {
    // Indexed by the Control value, so the order here must follow the enum.
    const Ref<Button>* refs[] = {&set.race, &set.brake, &set.handbrake, &set.left, &set.right};
    (*refs[int(c)])->object().getComponent<Image>()->setEnabled(shown);
}

void VehicleTest::SetUp() {
    resetProcessState();
    Log::instance().sceneStarted();
    input().clear();
    // Wide enough for two sets side by side: five buttons of 80 from x0 = 400 end exactly at 800.
    input().setScreenSize(800, 480);
}

// Input and process state are shared between tests, so they are reset here too, even after a
// failed assertion.
void VehicleTest::TearDown() {
    input().clear();
    input().setScreenSize(1280, 720);
    resetProcessState();
}

}  // namespace vehicle_test
