// The touch-pad car: pad placement, gas, brake and gear by touch and by mouse, the gas latch,
// release without touches on phones, torques in both drive modes, the freeze while the level
// stops, the steer divider, and a car that really drives under physics.
#include <nlohmann/json.hpp>
#include <string>

#include "CarWorld.h"
#include "common/PrefKeys.h"

using namespace host;

namespace car_test {
namespace {

using CarControllerTest = CarTest;

struct PlacementCase {
    int width, height;
};

class PadPlacementTest : public CarTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PadPlacementTest, PadsStandAtTheirShareOfTheWidthFromTheRightEdge) {
    input().setScreenSize(GetParam().width, GetParam().height);
    CarWorld w;
    const Vector3 before[3] = {
        w.controlsCamera->worldToScreenPoint(w.gas->transform().position()),
        w.controlsCamera->worldToScreenPoint(w.brake->transform().position()),
        w.controlsCamera->worldToScreenPoint(w.gear->transform().position())};
    w.build();
    const Object* pads[3] = {w.gas, w.brake, w.gear};
    const float fromRight[3] = {70, 180, 100};
    const float width = static_cast<float>(GetParam().width);
    for (int i = 0; i < 3; ++i) {
        const Vector3 s = w.controlsCamera->worldToScreenPoint(pads[i]->transform().position());
        EXPECT_NEAR(s.x, width - fromRight[i] / 800 * width, 0.01f) << pads[i]->name;
        EXPECT_NEAR(s.y, before[i].y, 0.01f) << pads[i]->name;
        EXPECT_NEAR(s.z, before[i].z, 1e-4f) << pads[i]->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PadPlacementTest,
                         ::testing::Values(PlacementCase{800, 480}, PlacementCase{1280, 720},
                                           PlacementCase{1920, 1080}));

TEST_F(CarControllerTest, StartUpSetsGearBodyAndEngineSound) {
    CarWorld w;
    w.build();
    EXPECT_TRUE(w.controller->isGameStart);
    EXPECT_TRUE(w.controller->isForwardGear);
    EXPECT_TRUE(w.controller->isjoystickup);
    EXPECT_FALSE(w.controller->mouseMode);
    EXPECT_EQ(w.body->interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(w.body->centerOfMass, w.controller->Center_of_Mass);
    EXPECT_FLOAT_EQ(w.controller->divider, 18);
    EXPECT_FALSE(w.controller->isFourWheelDrive);
    AudioSource& e = w.engine();
    EXPECT_TRUE(e.loop);
    EXPECT_EQ(e.rolloff, Rolloff::Linear);
    EXPECT_EQ(e.clip, w.controller->sound_carIdle);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(e.isWaitingToPlay());
    w.startEngine();
    EXPECT_FLOAT_EQ(e.pitch, 0.98f);  // the first playing frame without a finger on the gas
}

struct SteerCase {
    int pref;
    float divider;
    bool reported;
};

class SteerDividerTest : public CarTest, public ::testing::WithParamInterface<SteerCase> {};

// 0 would make the divider infinite and a negative value would steer the wrong way: both fall
// back to the default 15 with one report.
TEST_P(SteerDividerTest, DividerIsTheFullTurnOverTheSteerPreference) {
    prefs().setInt(PrefKeys::steer, GetParam().pref);
    CarWorld w;
    w.build();
    EXPECT_FLOAT_EQ(w.controller->divider, GetParam().divider);
    const std::string line = "prefs: CarController: preference \"steer\" is " +
                             std::to_string(GetParam().pref) +
                             ", not a positive angle; steering uses the default 15";
    EXPECT_EQ(Log::instance().contains(line), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Prefs, SteerDividerTest,
                         ::testing::Values(SteerCase{15, 18, false}, SteerCase{30, 9, false},
                                           SteerCase{1, 270, false}, SteerCase{0, 18, true},
                                           SteerCase{-5, 18, true}));

TEST_F(CarControllerTest, TouchGasDrivesTheRearPairAndGearFlipsItInTheSameFrame) {
    CarWorld w;
    w.build();
    w.press(1, w.gas);
    EXPECT_TRUE(CarController::apply_gas);
    EXPECT_TRUE(CarController::touchDown);
    EXPECT_FLOAT_EQ(w.controller->power, 600);
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(w.wheels[i]->motorTorque, 600);
    for (int i : {0, 1}) EXPECT_FLOAT_EQ(w.wheels[i]->motorTorque, 0);
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 0);
    EXPECT_NEAR(w.gas->transform().localEulerAngles().x, 30, 1e-3f);

    // A second finger taps the gear pad while the first holds the gas.
    w.frame([&](Input& in) { in.setTouch(2, TouchPhase::Began, w.at(w.gear)); });
    EXPECT_FALSE(w.controller->isForwardGear);
    EXPECT_EQ(w.gear->getComponent<SpriteRenderer>()->sprite, w.controller->gearReverse);
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(w.wheels[i]->motorTorque, -600);
    // Holding the finger on the gear pad flips nothing more.
    w.frames(3);
    EXPECT_FALSE(w.controller->isForwardGear);
    w.lift(2, w.gear);
    w.press(2, w.gear);
    EXPECT_TRUE(w.controller->isForwardGear);
    EXPECT_EQ(w.gear->getComponent<SpriteRenderer>()->sprite, w.controller->gearForward);

    // Lifting the gas finger on the pad releases gas and brake.
    w.lift(1, w.gas);
    EXPECT_FALSE(CarController::apply_gas);
    EXPECT_FALSE(CarController::apply_brakes);
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(w.wheels[i]->motorTorque, 0);
    EXPECT_NEAR(w.gas->transform().localEulerAngles().x, 0, 1e-3f);
}

TEST_F(CarControllerTest, TouchBrakeBrakesEveryWheelAndMovesTheCentreOfMass) {
    CarWorld w;
    w.build();
    w.press(1, w.brake);
    EXPECT_TRUE(CarController::apply_brakes);
    EXPECT_FALSE(CarController::apply_gas);
    EXPECT_FLOAT_EQ(w.controller->brake, 500);  // half the mass
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 500);
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(w.wheels[i]->motorTorque, 0);
    EXPECT_EQ(w.body->centerOfMass, w.controller->Center_of_Mass_Break);
    EXPECT_NEAR(w.brake->transform().localEulerAngles().x, 30, 1e-3f);
    // A touch ending on the brake pad lets go of both.
    w.lift(1, w.brake);
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 0);
    EXPECT_EQ(w.body->centerOfMass, w.controller->Center_of_Mass);
}

TEST_F(CarControllerTest, FourWheelDriveDrivesTheFrontPairAndBrakingClearsIt) {
    prefs().setInt(PrefKeys::fourwheeldrive, 1);
    CarWorld w;
    w.build();
    EXPECT_TRUE(w.controller->isFourWheelDrive);
    w.press(1, w.gas);
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->motorTorque, 600);
    // A second finger brakes while the first still holds the gas, so every wheel comes to the
    // brake still driven: a driven front pair would beat its own brake, so braking clears its
    // drive too.
    w.press(2, w.brake);
    ASSERT_TRUE(CarController::apply_brakes);
    for (auto* wc : w.wheels) {
        EXPECT_FLOAT_EQ(wc->motorTorque, 0);
        EXPECT_FLOAT_EQ(wc->brakeTorque, 500);
    }
    // Pause holds all four the same way.
    w.lift(2, w.brake);
    w.lift(1, w.gas);
    w.press(1, w.gas);
    ASSERT_FLOAT_EQ(w.wheels[0]->motorTorque, 600);
    w.controller->Pause(true);
    for (auto* wc : w.wheels) {
        EXPECT_FLOAT_EQ(wc->motorTorque, 0);
        EXPECT_FLOAT_EQ(wc->brakeTorque, 900);
    }
}

TEST_F(CarControllerTest, OtherDriveValuesKeepRearWheelDrive) {
    prefs().setInt(PrefKeys::fourwheeldrive, 2);
    CarWorld w;
    w.build();
    EXPECT_FALSE(w.controller->isFourWheelDrive);
    w.press(1, w.gas);
    EXPECT_FLOAT_EQ(w.wheels[0]->motorTorque, 0);
    EXPECT_FLOAT_EQ(w.wheels[3]->motorTorque, 600);
}

TEST_F(CarControllerTest, GasLatchBeatsABrakePressUntilThePitchPassesTheTop) {
    CarWorld w;
    w.build();
    w.startEngine();
    w.press(1, w.gas);
    w.frames(5);
    ASSERT_LE(w.engine().pitch, 1.4f);
    // Below the top pitch the latch re-applies gas in the same frame as the brake press.
    w.press(2, w.brake);
    EXPECT_TRUE(CarController::apply_gas);
    EXPECT_FALSE(CarController::apply_brakes);
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 0);
    EXPECT_FLOAT_EQ(w.wheels[2]->motorTorque, 600);
    w.lift(2, w.brake);  // releases both, and the latch takes the gas up again at once
    EXPECT_TRUE(CarController::apply_gas);
    EXPECT_FLOAT_EQ(w.wheels[2]->motorTorque, 600);

    // Hold on until the pitch is past the top: the latch stops touching the pads.
    int guard = 0;
    while (w.engine().pitch <= 1.4f && guard++ < 100) w.frame();
    const float top = w.engine().pitch;
    EXPECT_GT(top, 1.4f);
    EXPECT_LT(top, 1.42f);
    w.frames(3);
    EXPECT_FLOAT_EQ(w.engine().pitch, top);
    w.press(2, w.brake);
    EXPECT_TRUE(CarController::apply_brakes);
    EXPECT_FALSE(CarController::apply_gas);
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 500);
    w.frames(5);  // and it holds while both fingers stay
    EXPECT_TRUE(CarController::apply_brakes);
    EXPECT_FLOAT_EQ(w.wheels[0]->brakeTorque, 500);

    // Both fingers away from the gas: the pitch falls by 0.02 a frame until it is below 1.
    w.lift(1, w.gas);
    w.lift(2, w.brake);
    const float p0 = w.engine().pitch;
    w.frame();
    EXPECT_NEAR(w.engine().pitch, p0 - 0.02f, 1e-5f);
    w.frames(40);
    EXPECT_LT(w.engine().pitch, 1.0f);
    EXPECT_GE(w.engine().pitch, 0.98f - 1e-4f);
}

TEST_F(CarControllerTest, FingerSlidingOffTheGasKeepsGasUntilTheLatchLetsGo) {
    CarWorld w;
    w.build();
    w.startEngine();  // pitch 0.98: the release branch waits for 1.0
    w.press(1, w.gas);
    w.touch(1, TouchPhase::Moved, {400, 240});
    EXPECT_FALSE(CarController::touchDown);
    EXPECT_TRUE(CarController::apply_gas);  // pitch 0.99 is below 1: nothing lets go
    w.frames(3);
    EXPECT_FLOAT_EQ(w.wheels[2]->motorTorque, 600);

    // Back on the pad long enough to lift the pitch past 1, then off again: released at once.
    w.touch(1, TouchPhase::Moved, w.at(w.gas));
    w.frames(10);
    ASSERT_GE(w.engine().pitch, 1.0f);
    w.touch(1, TouchPhase::Moved, {400, 240});
    EXPECT_FALSE(CarController::apply_gas);
    EXPECT_FLOAT_EQ(w.wheels[2]->motorTorque, 0);
}

struct PhoneCase {
    Platform platform;
    bool released;
};

class NoTouchReleaseTest : public CarTest, public ::testing::WithParamInterface<PhoneCase> {};

// The engine is still waiting to start, so the latch plays no part here.
TEST_P(NoTouchReleaseTest, AFrameWithoutTouchesReleasesThePadsOnPhonesOnly) {
    input().setPlatform(GetParam().platform);
    CarWorld w;
    w.build();
    w.press(1, w.gas);
    w.touch(1, TouchPhase::Moved, {400, 240});
    w.touch(1, TouchPhase::Ended, {400, 240});  // ends off the pads: no release
    EXPECT_TRUE(CarController::apply_gas);
    w.frame();  // no touch at all
    EXPECT_EQ(CarController::apply_gas, !GetParam().released);
    EXPECT_FLOAT_EQ(w.wheels[2]->motorTorque, GetParam().released ? 0 : 600);
}

INSTANTIATE_TEST_SUITE_P(Platforms, NoTouchReleaseTest,
                         ::testing::Values(PhoneCase{Platform::Android, true},
                                           PhoneCase{Platform::IPhone, true},
                                           PhoneCase{Platform::Desktop, false}));

TEST_F(CarControllerTest, TouchTogglesJoystickAndInteriorCamera) {
    CarWorld w;
    w.build();
    w.press(1, w.joystick);
    EXPECT_FALSE(w.controller->isjoystickup);
    EXPECT_EQ(w.joystick->getComponent<SpriteRenderer>()->sprite, w.controller->joyReverse);
    w.press(2, w.cameraButton);
    EXPECT_TRUE(w.controller->camS);
    EXPECT_TRUE(w.interior->activeSelf());
    w.frames(2);  // holding changes nothing
    EXPECT_TRUE(w.interior->activeSelf());
    EXPECT_FALSE(w.controller->isjoystickup);
    w.lift(2, w.cameraButton);
    w.press(2, w.cameraButton);
    EXPECT_FALSE(w.controller->camS);
    EXPECT_FALSE(w.interior->activeSelf());
}

TEST_F(CarControllerTest, MouseGasHoldsWhileDraggedOffAndReleasesOverAPad) {
    input().setPlatform(Platform::Editor);
    CarWorld w;
    w.build();
    EXPECT_TRUE(w.controller->mouseMode);
    w.frame([&](Input& in) { in.mouseButton(true, w.at(w.gas)); });
    EXPECT_TRUE(CarController::apply_gas);
    EXPECT_TRUE(CarController::touchDown);
    EXPECT_FLOAT_EQ(w.wheels[2]->motorTorque, 600);
    EXPECT_NEAR(w.engine().pitch, 1.01f, 1e-5f);  // mouse mode moves the pitch while waiting too
    w.frame([&](Input& in) { in.mouseMove({400, 240}); });
    EXPECT_FALSE(CarController::touchDown);
    EXPECT_TRUE(CarController::apply_gas);
    w.frame([&](Input& in) { in.mouseButton(false, {400, 240}); });  // up over nothing
    EXPECT_TRUE(CarController::apply_gas);
    EXPECT_FLOAT_EQ(w.wheels[2]->motorTorque, 600);

    // Down on the brake pad: brakes; up over it: both released.
    w.frame([&](Input& in) { in.mouseButton(true, w.at(w.brake)); });
    EXPECT_TRUE(Log::instance().contains("BreakPad"));
    EXPECT_TRUE(CarController::apply_brakes);
    EXPECT_FALSE(CarController::apply_gas);
    EXPECT_FLOAT_EQ(w.wheels[0]->brakeTorque, 500);
    w.frame([&](Input& in) { in.mouseButton(false, w.at(w.brake)); });
    EXPECT_FALSE(CarController::apply_brakes);
    EXPECT_FLOAT_EQ(w.wheels[0]->brakeTorque, 0);

    // The gear flips on the press only, with its name in the log.
    w.frame([&](Input& in) { in.mouseButton(true, w.at(w.gear)); });
    EXPECT_FALSE(w.controller->isForwardGear);
    EXPECT_TRUE(Log::instance().contains("GearPad"));
    w.frames(3);
    EXPECT_FALSE(w.controller->isForwardGear);
    w.frame([&](Input& in) { in.mouseButton(false, w.at(w.gear)); });
    w.frame([&](Input& in) { in.mouseButton(true, w.at(w.cameraButton)); });
    EXPECT_TRUE(w.interior->activeSelf());
}

TEST_F(CarControllerTest, MousePitchRisesToTheTopAndFallsBackToIdle) {
    input().setPlatform(Platform::Editor);
    CarWorld w;
    w.build();
    w.frame([&](Input& in) { in.mouseButton(true, w.at(w.gas)); });
    w.frames(60);
    EXPECT_GT(w.engine().pitch, 1.4f);
    EXPECT_LT(w.engine().pitch, 1.42f);
    w.frame([&](Input& in) { in.mouseButton(false, w.at(w.gas)); });
    w.frames(60);
    EXPECT_LE(w.engine().pitch, 1.0f);
    EXPECT_GT(w.engine().pitch, 0.97f);
}

struct FreezeCase {
    const char* name;
    bool* flag;
};

class FreezeTest : public CarTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, StoppedLevelKeepsTheLastTorquesAndTakesNoInput) {
    CarWorld w;
    w.build();
    w.press(1, w.gas);
    *GetParam().flag = true;
    w.press(2, w.brake);
    w.press(3, w.gear);
    EXPECT_TRUE(CarController::apply_gas);
    EXPECT_FALSE(CarController::apply_brakes);
    EXPECT_TRUE(w.controller->isForwardGear);
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(w.wheels[i]->motorTorque, 600);
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 0);
    // The tyres still spin with the wheels.
    const Quaternion before = w.tyres[0]->transform().localRotation();
    w.frames(30);
    EXPECT_GT(w.wheels[0]->rpm(), 0);
    EXPECT_NE(w.tyres[0]->transform().localRotation(), before);
    *GetParam().flag = false;
}

INSTANTIATE_TEST_SUITE_P(Flags, FreezeTest,
                         ::testing::Values(FreezeCase{"timeOver", &TimeController::isTimeOver},
                                           FreezeCase{"paused", &TimeController::isGamePaused}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, PauseHoldsTheCarAndResumeBrakesFromTheFrame) {
    CarWorld w;
    w.build();
    w.press(1, w.gas);
    w.controller->Pause(true);
    EXPECT_FALSE(CarController::apply_gas);
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 900);
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(w.wheels[i]->motorTorque, 0);
    w.lift(1, w.gas);
    w.press(1, w.gas);  // paused: no input
    EXPECT_FALSE(CarController::apply_gas);
    EXPECT_FLOAT_EQ(w.wheels[0]->brakeTorque, 900);
    w.controller->Pause(false);
    w.frame();
    for (auto* wc : w.wheels) EXPECT_FLOAT_EQ(wc->brakeTorque, 0);
}

TEST_F(CarControllerTest, NotStartedTakesNoInput) {
    CarWorld w;
    w.build();
    w.car->sendMessage("isGameStarted", false);
    w.press(1, w.gas);
    EXPECT_FALSE(CarController::apply_gas);
    w.car->sendMessage("isGameStarted", true);
    w.press(2, w.gas);
    EXPECT_TRUE(CarController::apply_gas);
}

TEST_F(CarControllerTest, FrontWheelsTakeTheSteerAndDiscsFollowWheelsOrTilt) {
    CarWorld w;
    w.build();
    w.controller->steer = 12;
    w.frame();
    EXPECT_FLOAT_EQ(w.wheels[0]->steerAngle, 12);
    EXPECT_FLOAT_EQ(w.wheels[1]->steerAngle, 12);
    EXPECT_FLOAT_EQ(w.wheels[2]->steerAngle, 0);
    EXPECT_NEAR(w.discs[0]->transform().localEulerAngles().y, 12, 1e-3f);
    EXPECT_NEAR(w.discs[1]->transform().localEulerAngles().y, 12, 1e-3f);
    // Read every frame: with tilt chosen the phone's lean steers (0.5 g is full lock, the
    // "steer" angle of 15 degrees) and the discs follow the tilt.
    prefs().setInt(PrefKeys::steering, 1);
    w.frame([](Input& in) { in.setAcceleration({0.5f, 0, -1}); });
    EXPECT_NEAR(w.discs[0]->transform().localEulerAngles().y, 10, 1e-3f);
    EXPECT_FLOAT_EQ(w.wheels[0]->steerAngle, 15);
    w.frame([](Input& in) { in.setAcceleration({-0.25f, 0, -1}); });
    EXPECT_FLOAT_EQ(w.wheels[1]->steerAngle, -7.5f);
}

TEST_F(CarControllerTest, OperationsByName) {
    CarWorld w;
    w.build();
    w.press(1, w.gear);
    ASSERT_EQ(w.gear->getComponent<SpriteRenderer>()->sprite, w.controller->gearReverse);
    EXPECT_EQ(w.car->sendMessage("Default"), 1);
    EXPECT_EQ(w.gear->getComponent<SpriteRenderer>()->sprite, w.controller->gearForward);
    EXPECT_FALSE(w.controller->isForwardGear);  // only the picture changes
    EXPECT_EQ(w.car->sendMessage("ApplyBreaks"), 1);
    EXPECT_TRUE(Log::instance().contains("car breaks"));
    w.startEngine();
    w.car->sendMessage("SoundStop");
    EXPECT_FALSE(w.engine().isPlaying());
}

TEST_F(CarControllerTest, MissingWheelsAreReportedOnceAndNothingBreaks) {
    CarWorld w;
    w.controller->wheels.resize(2);
    w.controller->hcamera = {};
    w.build();
    w.frames(3);
    EXPECT_TRUE(Log::instance().contains(
        "scene: car_world: car: CarController.wheels has no entry 2 (it has 2)"));
    EXPECT_TRUE(
        Log::instance().contains("scene: car_world: car: CarController.hcamera is not set"));
}

// Under physics: forward, reverse and a brake that stops the car.
TEST_F(CarControllerTest, CarDrivesForwardReversesAndBrakes) {
    CarWorld w;
    w.build();
    w.frames(30);  // settle on the suspension
    const float z0 = w.car->transform().position().z;
    w.press(1, w.gas);
    w.frames(120);
    const float z1 = w.car->transform().position().z;
    EXPECT_GT(z1 - z0, 1.0f);
    EXPECT_GT(w.body->velocity().z, 1.0f);

    // Brake until it stands.
    w.lift(1, w.gas);
    w.press(1, w.brake);
    w.frames(180);
    EXPECT_LT(std::abs(w.body->velocity().z), 0.1f);
    w.lift(1, w.brake);
    const float z2 = w.car->transform().position().z;

    // Reverse gear and gas: backwards.
    w.press(2, w.gear);
    w.lift(2, w.gear);
    w.press(1, w.gas);
    w.frames(120);
    EXPECT_LT(w.car->transform().position().z - z2, -1.0f);
    EXPECT_LT(w.body->velocity().z, -1.0f);
}

}  // namespace
}  // namespace car_test
