// Which vehicles a button set drives: hidden buttons take no input from pointers or keys, a
// shared set drives only the active vehicles that name it, and the keys drive only through
// shown buttons. Also the set's and the vehicle's scene-data problems.
#include "VehicleWorld.h"

#include <functional>

using namespace host;
using vehicle::Control;

namespace vehicle_test {
namespace {

using VehicleButtonsTest = VehicleTest;

// How a case holds a control down, and lets go of it.
struct Hold {
    const char* how;
    std::function<void(VehicleWorld&, Control)> down, up;
};

const Hold kHolds[] = {
    {"touch", [](VehicleWorld& w, Control c) { w.press(3, VehicleWorld::centre(0, c)); },
     [](VehicleWorld& w, Control c) { w.lift(3, VehicleWorld::centre(0, c)); }},
    {"mouse",
     [](VehicleWorld& w, Control c) {
         w.frame([&](Input& in) { in.mouseButton(true, VehicleWorld::centre(0, c)); });
     },
     [](VehicleWorld& w, Control c) {
         w.frame([&](Input& in) { in.mouseButton(false, VehicleWorld::centre(0, c)); });
     }},
    {"key", [](VehicleWorld& w, Control c) { w.key(vehicle::VehicleButtons::keyName(c), true); },
     [](VehicleWorld& w, Control c) { w.key(vehicle::VehicleButtons::keyName(c), false); }},
};

TEST_F(VehicleButtonsTest, AHiddenButtonTakesNoInput) {
    struct Effect {
        Control control;
        std::function<bool(const Car&)> acted;
    };
    const Effect effects[] = {
        {Control::Race, [](const Car& c) { return c.wheels[2]->motorTorque > 0; }},
        {Control::Brake, [](const Car& c) { return c.wheels[2]->motorTorque < 0; }},
        {Control::Handbrake,
         [](const Car& c) { return c.wheels[2]->brakeTorque == c.drive->handbrakeTorque; }},
        {Control::Left, [](const Car& c) { return c.drive->steerAngle() < 0; }},
        {Control::Right, [](const Car& c) { return c.drive->steerAngle() > 0; }},
    };
    for (const Hold& hold : kHolds) {
        for (const Effect& e : effects) {
            input().clear();
            const std::string what =
                std::string(hold.how) + " on " + vehicle::VehicleButtons::fieldName(e.control);
            VehicleWorld w;
            auto& set = w.buttons("controls", 0);
            Car car = w.car("car", {0, 0.6f, 0}, &set);
            w.build();
            // Shown, it acts.
            hold.down(w, e.control);
            EXPECT_TRUE(e.acted(car)) << what;
            hold.up(w, e.control);
            w.frames(30);
            EXPECT_FALSE(e.acted(car)) << what;
            // Hidden, the same input does nothing; the button object itself stays active.
            showButton(set, e.control, false);
            hold.down(w, e.control);
            w.frames(5);
            EXPECT_FALSE(e.acted(car)) << what << ", hidden";
            EXPECT_TRUE(set.object().activeInHierarchy());
            hold.up(w, e.control);
        }
    }
}

TEST_F(VehicleButtonsTest, HidingAHeldButtonStopsItsInputAtOnce) {
    for (const Hold& hold : kHolds) {
        input().clear();
        VehicleWorld w;
        auto& set = w.buttons("controls", 0);
        Car car = w.car("car", {0, 0.6f, 0}, &set);
        w.build();
        hold.down(w, Control::Race);
        w.frames(10);
        EXPECT_GT(car.wheels[2]->motorTorque, 0) << hold.how;
        showButton(set, Control::Race, false);
        w.frame();
        EXPECT_EQ(car.wheels[2]->motorTorque, 0) << hold.how;
        // Shown again under a finger that never let go: a hidden button lost its press for good.
        showButton(set, Control::Race, true);
        w.frame();
        const bool key = std::string(hold.how) == "key";
        EXPECT_EQ(car.wheels[2]->motorTorque > 0, key) << hold.how;
    }
}

TEST_F(VehicleButtonsTest, ASharedSetDrivesOnlyTheActiveVehicles) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car a = w.car("carA", {0, 0.6f, 0}, &set);
    Car b = w.car("carB", {10, 0.6f, 0}, &set);
    Car c = w.car("carC", {20, 0.6f, 0}, &set);
    b.object->setActive(false);
    w.build();
    w.frames(30);
    const Vector3 a0 = a.position(), b0 = b.position(), c0 = c.position();

    w.press(1, VehicleWorld::centre(0, Control::Race));
    w.frames(60);
    EXPECT_GT(a.position().z - a0.z, 1.0f);
    EXPECT_GT(c.position().z - c0.z, 1.0f);
    EXPECT_EQ(b.position(), b0);
    EXPECT_EQ(b.wheels[2]->motorTorque, 0);

    // A hand-over: a goes, b comes; the same held button drives b now.
    a.object->setActive(false);
    b.object->setActive(true);
    w.frames(60);
    EXPECT_GT(b.position().z - b0.z, 1.0f);
    EXPECT_GT(b.drive->forwardSpeed(), 1.0f);
}

TEST_F(VehicleButtonsTest, KeysDriveOnlyTheVehiclesWhoseButtonsAreShown) {
    VehicleWorld w;
    auto& truckSet = w.buttons("truckControls", 0);
    auto& carSet = w.buttons("carControls", 400);
    Car truck = w.car("truck", {0, 0.6f, 0}, &truckSet);
    Car car = w.car("car", {10, 0.6f, 0}, &carSet);
    for (Control c : vehicle::kControls) showButton(carSet, c, false);
    w.build();
    w.frames(30);
    const Vector3 car0 = car.position();

    w.key("up", true);
    w.key("left", true);
    w.frames(60);
    EXPECT_GT(truck.drive->forwardSpeed(), 1.0f);
    EXPECT_LT(truck.drive->steerAngle(), 0);
    EXPECT_NEAR(car.position().z, car0.z, 0.01f);
    EXPECT_NEAR(car.position().x, car0.x, 0.01f);
    EXPECT_EQ(car.wheels[2]->motorTorque, 0);
    EXPECT_EQ(car.drive->steerAngle(), 0);

    // The hand-over of the missions: the truck's buttons go, the car's come.
    for (Control c : vehicle::kControls) {
        showButton(truckSet, c, false);
        showButton(carSet, c, true);
    }
    w.frame();
    EXPECT_EQ(truck.wheels[2]->motorTorque, 0);
    EXPECT_GT(car.wheels[2]->motorTorque, 0);
    EXPECT_LT(car.drive->steerAngle(), 0);
    // Space is the handbrake.
    w.key("space", true);
    EXPECT_EQ(car.wheels[2]->brakeTorque, car.drive->handbrakeTorque);
}

TEST_F(VehicleButtonsTest, SceneDataProblemsNameTheObjectAndTheField) {
    VehicleWorld w;
    w.scene.setSourceFile("level4.json");
    auto& set = w.buttons("controls", 0);
    // A race button without an image can never be shown.
    Object& bare = w.scene.createObject("bare", w.canvas);
    set.race = bare.refTo(&bare.addComponent<Button>());
    Car car = w.car("car", {0, 0.6f, 0}, nullptr);
    car.drive->rearWheels.push_back({});
    Object& lonely = w.scene.createObject("lonely");
    lonely.addComponent<vehicle::VehicleDrive>();
    w.build();
    const auto& log = Log::instance().sinceSceneStart();
    auto has = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    EXPECT_TRUE(
        has("vehicle: level4.json: Canvas/controls: VehicleButtons.race button "
            "'Canvas/bare' has no Image; it stays hidden and takes no input"));
    EXPECT_TRUE(
        has("vehicle: level4.json: car: VehicleDrive.buttons is empty; the vehicle "
            "takes no input"));
    EXPECT_TRUE(has("vehicle: level4.json: car: VehicleDrive.rearWheels/2 is empty"));
    EXPECT_TRUE(
        has("vehicle: level4.json: lonely: VehicleDrive needs a Rigidbody on its "
            "object; the vehicle will not drive"));
    EXPECT_TRUE(
        has("vehicle: level4.json: lonely: VehicleDrive.frontWheels no wheels in "
            "frontWheels or rearWheels; the vehicle will not drive"));
    // None of it stops the frame loop.
    w.frame([](Input& in) { in.key("up", true); });
    w.frames(5);
    EXPECT_FALSE(set.shown(Control::Race));
}

}  // namespace
}  // namespace vehicle_test
