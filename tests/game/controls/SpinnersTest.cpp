// The show spinners turn a fixed angle per frame whatever the time scale or frame rate, the
// bike's tyres follow the vehicle's wheels-turning flag, and `s` restarts its sound every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "controls/Spinners.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "packages/vehicle/VehicleDrive.h"
#include "support/FrameStepper.h"

namespace {

using host::Quaternion;
using host::Vector3;

class SpinnersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
    }

    // A component made the way a scene file makes it: by its registered name.
    host::Component& addByName(host::Object& o, const std::string& type) {
        const host::ComponentType* t = host::Registry::instance().find(type);
        EXPECT_NE(t, nullptr) << type << " is not registered";
        return o.attach(t->create());
    }

    host::Scene scene{"spinners", 5};
};

struct SpinCase {
    const char* type;
    Vector3 axis;
    float degreesPerFrame;
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.type;
}

class SpinnerStepTest : public SpinnersTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinnerStepTest, TurnsAFixedAngleAboutItsLocalAxisEachFrame) {
    const SpinCase& c = GetParam();
    host::Object& parent = scene.createObject("wheelArch");
    parent.transform().setEulerAngles({0, 90, 0});
    host::Object& o = scene.createObject("tyre", &parent);
    const Quaternion start = Quaternion::euler({20, 0, 0});
    o.transform().setLocalRotation(start);
    addByName(o, c.type);

    // Frames, not seconds: a paused game, a slow and a fast frame rate all turn one step a frame.
    struct Run {
        float timeScale;
        float dt;
        int frames;
    };
    int total = 0;
    for (Run r : {Run{1, 1.0f / 60, 3}, Run{0, 1.0f / 60, 4}, Run{1, 1.0f / 120, 5},
                  Run{1, 1.0f / 20, 2}}) {
        host::time().timeScale = r.timeScale;
        testing_support::stepFrames(scene, r.frames, r.dt);
        total += r.frames;
        const Quaternion want = start * Quaternion::angleAxis(total * c.degreesPerFrame, c.axis);
        EXPECT_LT(host::angle(o.transform().localRotation(), want), 0.01f)
            << "after " << total << " frames, time scale " << r.timeScale << ", dt " << r.dt;
    }
}

INSTANTIATE_TEST_SUITE_P(Spinners, SpinnerStepTest,
                         ::testing::Values(SpinCase{"tyrerotate", {0, 0, 1}, 10},
                                           SpinCase{"tyrerotate1", {1, 0, 0}, 10},
                                           SpinCase{"cuberotatecamera", {0, 1, 0}, 0.8f}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(SpinnersTest, TurntableTurnsWithRealTimeEvenWhenTheGameIsFrozen) {
    // A menu's showcase after a result dialog left the time scale at 0: it still turns, by
    // real seconds, so a slow and a fast frame rate turn it alike.
    host::Object& o = scene.createObject("showcase");
    auto& table = o.addComponent<Turntable>();
    table.degreesPerSecond = 12;
    host::time().timeScale = 0;
    testing_support::stepFrames(scene, 30, 1.0f / 60);  // half a second
    testing_support::stepFrames(scene, 10, 1.0f / 20);  // and another
    const Quaternion want = Quaternion::angleAxis(12, {0, 1, 0});
    EXPECT_LT(host::angle(o.transform().localRotation(), want), 0.05f);
}

// ---- rotateBikeTyres ---------------------------------------------------------------------

class BikeTyresTest : public SpinnersTest {
  protected:
    void SetUp() override {
        SpinnersTest::SetUp();
        host::Object& bike = scene.createObject("bike");
        for (const char* name : {"fTyre1", "fTyre2", "bTyre"}) {
            host::Object& t = scene.createObject(name, &bike);
            tyres.push_back(&t.addComponent<tyrerotate>());
        }
        bikeTyres = &bike.addComponent<rotateBikeTyres>();
        bikeTyres->fTyre1 = tyres[0]->object().ref();
        bikeTyres->fTyre2 = tyres[1]->object().ref();
        bikeTyres->bTyre = tyres[2]->object().ref();
    }

    std::vector<tyrerotate*> tyres;
    rotateBikeTyres* bikeTyres = nullptr;
};

TEST_F(BikeTyresTest, TyresSpinOnlyWhileTheWheelsAreTurning) {
    for (bool turning : {true, false, true}) {
        vehicle::VehicleDrive::wheelsTurning = turning;
        const Quaternion before = tyres[2]->transform().localRotation();
        testing_support::stepFrame(scene);  // switches them
        testing_support::stepFrame(scene);  // and they spin, or not
        for (tyrerotate* t : tyres) EXPECT_EQ(t->enabled(), turning) << t->object().name;
        const float turned = host::angle(before, tyres[2]->transform().localRotation());
        if (turning)
            EXPECT_GT(turned, 5.0f);
        else
            EXPECT_LT(turned, 10.01f);  // at most the step of the frame that switched them off
    }
}

TEST_F(BikeTyresTest, StoppedTyresStayStill) {
    vehicle::VehicleDrive::wheelsTurning = false;
    testing_support::stepFrame(scene);
    const Quaternion before = tyres[0]->transform().localRotation();
    testing_support::stepFrames(scene, 5);
    EXPECT_LT(host::angle(before, tyres[0]->transform().localRotation()), 1e-4f);
}

TEST_F(BikeTyresTest, LogsTheSpeedValueEveryFrame) {
    vehicle::VehicleDrive::speedValue = 12.5f;
    testing_support::stepFrame(scene);
    vehicle::VehicleDrive::speedValue = 0;
    testing_support::stepFrame(scene);
    const auto& lines = host::Log::instance().sinceSceneStart();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "speed = 12.5"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "speed = 0"), 1);
}

TEST_F(BikeTyresTest, AMissingTyreIsReportedOnceAndTheOthersStillSwitch) {
    scene.setSourceFile("bike.json");
    bikeTyres->fTyre2 = {};
    vehicle::VehicleDrive::wheelsTurning = false;
    testing_support::stepFrames(scene, 3);
    EXPECT_FALSE(tyres[0]->enabled());
    EXPECT_TRUE(tyres[1]->enabled());
    EXPECT_FALSE(tyres[2]->enabled());
    const auto& lines = host::Log::instance().sinceSceneStart();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "scene: bike.json: bike: rotateBikeTyres.fTyre2 is not set"),
              1);
}

// ---- s -----------------------------------------------------------------------------------

TEST_F(SpinnersTest, SRestartsItsClipEveryFrameSoItNeverPlaysPastOneFrame) {
    host::Object& o = scene.createObject("horn");
    host::AudioSource& source = o.addComponent<host::AudioSource>();
    source.playOnAwake = false;
    // Two frames long at 60 frames a second, and shorter than one frame.
    for (int samples : {1470, 300}) {
        source.clip = host::makeClip("beep", 44100, 1, std::vector<std::int16_t>(samples, 1000));
        source.stop();
        if (!o.getComponent<s>()) addByName(o, "s");
        for (int frame = 0; frame < 5; ++frame) {
            testing_support::stepFrame(scene);
            EXPECT_TRUE(source.isPlaying()) << samples << " samples, frame " << frame;
            EXPECT_FLOAT_EQ(source.time(), 0) << samples << " samples, frame " << frame;
        }
    }
}

}  // namespace
