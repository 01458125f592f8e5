// The two values the tyre spinners read: the speed value (three times the length of the
// vehicle's velocity, each engine update) and the wheels-turning flag (set while a pedal is
// held, cleared once none is and the speed value is at most 5).
#include "VehicleWorld.h"

using namespace host;
using vehicle::Control;
using vehicle::VehicleDrive;

namespace vehicle_test {
namespace {

using VehicleSharedValuesTest = VehicleTest;

TEST_F(VehicleSharedValuesTest, SpeedValueIsThreeTimesTheSpeedAtEveryEngineUpdate) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car car = w.car("car", {0, 0.6f, 0}, &set);
    w.build();
    w.frames(30);
    w.press(1, VehicleWorld::centre(0, Control::Race));
    for (int i = 0; i < 90; ++i) {
        w.frame();
        // The physics of the next frame has not run yet: the body's velocity is the one the
        // vehicle saw in Update.
        ASSERT_FLOAT_EQ(VehicleDrive::speedValue, 3 * car.body->velocity().magnitude())
            << "frame " << i;
    }
    EXPECT_GT(VehicleDrive::speedValue, 15);
    // Reversing counts as speed as well.
    w.lift(1, VehicleWorld::centre(0, Control::Race));
    w.press(1, VehicleWorld::centre(0, Control::Brake));
    w.frames(400);
    EXPECT_LT(car.drive->forwardSpeed(), -1);
    EXPECT_FLOAT_EQ(VehicleDrive::speedValue, 3 * car.body->velocity().magnitude());
}

TEST_F(VehicleSharedValuesTest, WheelsTurnWhileAPedalIsHeldAndUntilTheSpeedValueDropsTo5) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car car = w.car("car", {0, 0.6f, 0}, &set);
    car.drive->coastBrakeTorque = 600;  // coasts to a stop within a few seconds
    w.build();
    w.frames(30);
    EXPECT_FALSE(VehicleDrive::wheelsTurning);

    // From a standstill, the first frame a pedal is held.
    w.press(1, VehicleWorld::centre(0, Control::Race));
    EXPECT_TRUE(VehicleDrive::wheelsTurning);
    w.frames(90);
    w.lift(1, VehicleWorld::centre(0, Control::Race));
    ASSERT_GT(VehicleDrive::speedValue, 5);

    // Rolling on, the flag holds while the speed value is above 5 and drops with it.
    int frames = 0;
    while (VehicleDrive::speedValue > 5 && frames < 600) {
        EXPECT_TRUE(VehicleDrive::wheelsTurning) << "speed value " << VehicleDrive::speedValue;
        w.frame();
        ++frames;
    }
    ASSERT_LT(frames, 600);
    EXPECT_FALSE(VehicleDrive::wheelsTurning);
    EXPECT_GT(car.body->velocity().magnitude(), 0.1f);  // still rolling, slowly

    // The brake is a pedal too; the handbrake is not.
    w.press(1, VehicleWorld::centre(0, Control::Handbrake));
    w.frames(5);
    EXPECT_FALSE(VehicleDrive::wheelsTurning);
    w.press(2, VehicleWorld::centre(0, Control::Brake));
    EXPECT_TRUE(VehicleDrive::wheelsTurning);
    // A hidden pedal is no pedal.
    showButton(set, Control::Brake, false);
    w.frame();
    EXPECT_FALSE(VehicleDrive::wheelsTurning);
}

TEST_F(VehicleSharedValuesTest, OnlyTheDrivenVehicleWritesTheValues) {
    VehicleWorld w;
    auto& truckSet = w.buttons("truckControls", 0);
    auto& carSet = w.buttons("carControls", 400);
    Car truck = w.car("truck", {0, 0.6f, 0}, &truckSet);
    Car parked = w.car("car", {10, 0.6f, 0}, &carSet);
    for (Control c : vehicle::kControls) showButton(carSet, c, false);
    w.build();
    w.frames(30);
    w.press(1, VehicleWorld::centre(0, Control::Race));
    w.frames(60);
    // The parked car updates its engine after the truck each frame, and still it changes
    // nothing.
    EXPECT_TRUE(VehicleDrive::wheelsTurning);
    EXPECT_FLOAT_EQ(VehicleDrive::speedValue, 3 * truck.body->velocity().magnitude());
    EXPECT_GT(VehicleDrive::speedValue, 5);

    // The level ends: the truck's buttons go, and the truck rolls on; its values stay current.
    for (Control c : vehicle::kControls) showButton(truckSet, c, false);
    w.frames(2);
    EXPECT_FLOAT_EQ(VehicleDrive::speedValue, 3 * truck.body->velocity().magnitude());

    // A hand-over to the car: from now on the car's values count.
    for (Control c : vehicle::kControls) showButton(carSet, c, true);
    w.frame();
    EXPECT_FLOAT_EQ(VehicleDrive::speedValue, 3 * parked.body->velocity().magnitude());
}

TEST_F(VehicleSharedValuesTest, AFreshProcessStartsStill) {
    VehicleDrive::speedValue = 40;
    VehicleDrive::wheelsTurning = true;
    resetProcessState();
    EXPECT_EQ(VehicleDrive::speedValue, 0);
    EXPECT_FALSE(VehicleDrive::wheelsTurning);
}

}  // namespace
}  // namespace vehicle_test
