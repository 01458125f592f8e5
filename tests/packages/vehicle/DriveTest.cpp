// Driving a vehicle with its buttons: race, steering at its speed to its limit, brake and
// reverse, the handbrake, top speeds, and the keys that stand in for shown buttons.
#include "VehicleWorld.h"

using namespace host;
using vehicle::Control;

namespace vehicle_test {
namespace {

using VehicleDriveTest = VehicleTest;

// Drives a four-wheeled car through its on-screen buttons and checks the torques and angles set on
// the wheels as well as the motion that follows. Each test builds its own world and changes drive
// settings before build(); tests that measure movement first let the car settle. press() and
// lift() run a frame themselves, so the wheels can be read right after them. Wheels 0 and 1 are
// the front pair, 2 and 3 the rear.
TEST_F(VehicleDriveTest, RaceDrivesForwardAndLeftTurnsLeft) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car car = w.car("car", {0, 0.6f, 0}, &set);
    w.build();
    w.frames(30);  // settle on the suspension
    const Vector3 start = car.position();
    EXPECT_NEAR(start.x, 0, 0.01f);

    w.press(1, VehicleWorld::centre(0, Control::Race));
    // With the frame inside press() this makes 90 frames, a second and a half of driving.
    w.frames(89);
    EXPECT_GT(car.position().z - start.z, 3.0f);
    EXPECT_NEAR(car.position().x, 0, 0.05f);
    EXPECT_GT(car.drive->forwardSpeed(), 3.0f);
    EXPECT_GT(car.wheels[2]->rpm(), 0);

    w.press(2, VehicleWorld::centre(0, Control::Left));
    w.frames(119);
    // The car sets off along +z, so a left turn takes it towards negative x, and its heading and
    // steering angle go negative too.
    EXPECT_LT(car.position().x, -1.0f);
    EXPECT_LT(car.heading(), -20.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, -car.drive->maxSteerAngle);

    // Let go of both: the wheels run straight again and the engine stops pushing.
    w.lift(1, VehicleWorld::centre(0, Control::Race));
    w.lift(2, VehicleWorld::centre(0, Control::Left));
    w.frames(60);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 0);
    EXPECT_EQ(car.wheels[2]->motorTorque, 0);
}

TEST_F(VehicleDriveTest, SteeringMovesAtTheSteerSpeedUpToTheLimit) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car car = w.car("car", {0, 0.6f, 0}, &set);
    car.drive->maxSteerAngle = 25;
    car.drive->steerSpeed = 60;  // one degree a frame
    w.build();

    w.press(1, VehicleWorld::centre(0, Control::Right));
    for (int f = 1; f <= 40; ++f) {
        // press() already ran frame 1, so the loop steps from the second on. Frame 10 expects 10
        // degrees, frame 25 reaches the limit, and frames 26 to 40 must stay at 25.
        if (f > 1) w.frame();
        EXPECT_NEAR(car.drive->steerAngle(), std::min(f, 25), 1e-3f) << "frame " << f;
    }
    // Both wheels of the front steer; the rear never does.
    EXPECT_FLOAT_EQ(car.wheels[1]->steerAngle, 25);
    EXPECT_FLOAT_EQ(car.wheels[3]->steerAngle, 0);
    // Left and right together cancel out.
    w.press(2, VehicleWorld::centre(0, Control::Left));
    // At one degree a frame the way back from 25 takes 25 frames; press() and these 30 give 31.
    w.frames(30);
    EXPECT_NEAR(car.drive->steerAngle(), 0, 1e-3f);
}

TEST_F(VehicleDriveTest, BrakeStopsThenReversesAndRaceStopsAReversingCar) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car car = w.car("car", {0, 0.6f, 0}, &set);
    w.build();
    w.frames(30);

    w.press(1, VehicleWorld::centre(0, Control::Race));
    w.frames(120);
    w.lift(1, VehicleWorld::centre(0, Control::Race));
    const float zMoving = car.position().z;
    // Moving forward, the brake button brakes every wheel; the engine is off.
    w.press(1, VehicleWorld::centre(0, Control::Brake));
    // The car is still rolling forward after two seconds of race, so the first frame of the press
    // must already brake, front and rear alike.
    EXPECT_EQ(car.wheels[0]->brakeTorque, car.drive->brakeTorque);
    EXPECT_EQ(car.wheels[3]->brakeTorque, car.drive->brakeTorque);
    EXPECT_EQ(car.wheels[3]->motorTorque, 0);
    int frames = 0;
    // The cap of 300 frames, five seconds, ends the loop for a car that never stops, and the check
    // below then fails.
    while (car.drive->forwardSpeed() > vehicle::VehicleDrive::kStandstill && frames < 300) {
        w.frame();
        ++frames;
    }
    EXPECT_LT(frames, 300);
    const float zStopped = car.position().z;
    EXPECT_GT(zStopped, zMoving);
    // Standing, it reverses.
    w.frame();
    // The brake button has been held all along: once the speed is down to kStandstill, the same
    // press means reverse, which is a negative motor torque with the brakes released.
    EXPECT_EQ(car.wheels[2]->motorTorque, -car.drive->reverseTorque);
    EXPECT_EQ(car.wheels[2]->brakeTorque, 0);
    w.frames(120);
    EXPECT_LT(car.position().z, zStopped - 1.0f);
    EXPECT_LT(car.drive->forwardSpeed(), -1.0f);
    // Race while rolling backwards brakes first.
    w.lift(1, VehicleWorld::centre(0, Control::Brake));
    w.press(1, VehicleWorld::centre(0, Control::Race));
    // The car rolls back faster than 1 m/s here, so race works against the motion and has to brake
    // before the engine may push forward.
    EXPECT_EQ(car.wheels[2]->brakeTorque, car.drive->brakeTorque);
    EXPECT_EQ(car.wheels[2]->motorTorque, 0);
}

TEST_F(VehicleDriveTest, TopSpeedsCapTheEngine) {
    struct Case {
        const char* what;
        Control pedal;
        float capKmh;
    };
    const Case cases[] = {{"forward", Control::Race, 20}, {"reverse", Control::Brake, 10}};
    for (const Case& c : cases) {
        VehicleWorld w;
        auto& set = w.buttons("controls", 0);
        Car car = w.car("car", {0, 0.6f, 0}, &set);
        car.drive->topSpeed = 20;
        car.drive->topReverseSpeed = 10;
        // Equal torque both ways, so the two cases differ in pedal and cap but not in push.
        car.drive->reverseTorque = car.drive->motorTorque;
        w.build();
        w.frames(30);
        w.press(1, VehicleWorld::centre(0, c.pedal));
        float fastest = 0;
        for (int i = 0; i < 600; ++i) {
            w.frame();
            // forwardSpeed() is in metres per second and negative in reverse, so the size is taken
            // and multiplied by 3.6 for km/h: -2.5 counts as 9.
            fastest = std::max(fastest, std::fabs(car.drive->forwardSpeed()) * 3.6f);
        }
        // The band has two sides: 18 to 22 km/h forward, 8 to 12 in reverse. The upper check shows
        // that the cap holds, the lower one that the car really gets up to it.
        EXPECT_LT(fastest, c.capKmh + 2) << c.what;
        EXPECT_GT(fastest, c.capKmh - 2) << c.what;
    }
}

TEST_F(VehicleDriveTest, HandbrakeLocksTheRearWheelsOnly) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car car = w.car("car", {0, 0.6f, 0}, &set);
    // With all wheels driven, the front shows whether the handbrake cuts the engine at the rear
    // alone or everywhere.
    car.drive->drive = vehicle::DriveWheels::All;
    w.build();
    w.frames(30);
    w.press(1, VehicleWorld::centre(0, Control::Race));
    w.frames(60);
    w.press(2, VehicleWorld::centre(0, Control::Handbrake));
    EXPECT_EQ(car.wheels[2]->brakeTorque, car.drive->handbrakeTorque);
    EXPECT_EQ(car.wheels[3]->brakeTorque, car.drive->handbrakeTorque);
    // Race is still held by pointer 1; on a locked wheel the handbrake wins over it.
    EXPECT_EQ(car.wheels[2]->motorTorque, 0);
    // The front still pulls; nothing brakes it.
    EXPECT_EQ(car.wheels[0]->motorTorque, car.drive->motorTorque);
    EXPECT_EQ(car.wheels[0]->brakeTorque, 0);
    w.lift(2, VehicleWorld::centre(0, Control::Handbrake));
    // Only pointer 2 was lifted, so the race press underneath takes effect again in that same
    // frame.
    EXPECT_EQ(car.wheels[2]->motorTorque, car.drive->motorTorque);
    EXPECT_EQ(car.wheels[2]->brakeTorque, 0);
}

TEST_F(VehicleDriveTest, DriveWheelsChooseWhereTheEngineTurns) {
    struct Case {
        vehicle::DriveWheels drive;
        bool front, rear;
    };
    const Case cases[] = {{vehicle::DriveWheels::Rear, false, true},
                          {vehicle::DriveWheels::Front, true, false},
                          {vehicle::DriveWheels::All, true, true}};
    for (const Case& c : cases) {
        VehicleWorld w;
        auto& set = w.buttons("controls", 0);
        Car car = w.car("car", {0, 0.6f, 0}, &set);
        car.drive->drive = c.drive;
        w.build();
        // No settling here: the test reads torques from the first frame of the press, not
        // movement.
        w.press(1, VehicleWorld::centre(0, Control::Race));
        const float t = car.drive->motorTorque;
        const char* name = host::FieldCodec<vehicle::DriveWheels>::name(c.drive);
        // The torque is not shared out: with All, each of the four wheels carries the full
        // motorTorque.
        EXPECT_EQ(car.wheels[0]->motorTorque, c.front ? t : 0) << name;
        EXPECT_EQ(car.wheels[1]->motorTorque, c.front ? t : 0) << name;
        EXPECT_EQ(car.wheels[2]->motorTorque, c.rear ? t : 0) << name;
        EXPECT_EQ(car.wheels[3]->motorTorque, c.rear ? t : 0) << name;
    }
}

TEST_F(VehicleDriveTest, SwitchedOffTheVehicleLetsGoOfTheEngine) {
    VehicleWorld w;
    auto& set = w.buttons("controls", 0);
    Car car = w.car("car", {0, 0.6f, 0}, &set);
    w.build();
    w.press(1, VehicleWorld::centre(0, Control::Race));
    EXPECT_GT(car.wheels[2]->motorTorque, 0);
    // The race button stays pressed, so the torque can only drop because the component is off.
    car.drive->setEnabled(false);
    w.frame();
    EXPECT_EQ(car.wheels[2]->motorTorque, 0);
    // Wheels keep their last torques until something writes new ones, so switching off must leave
    // them with no push and the coasting brake.
    EXPECT_EQ(car.wheels[2]->brakeTorque, car.drive->coastBrakeTorque);
}

}  // namespace
}  // namespace vehicle_test
