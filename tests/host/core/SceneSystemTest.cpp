// Scene systems: they run in phase order whatever order they came in, in both system steps of
// the frame, and a phase holds one system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/Scene.h"

using namespace host;

namespace {

std::vector<std::string> calls;

template <SystemPhase P>
struct PhaseRecorder : SceneSystem {
    SystemPhase phase() const override { return P; }
    void simulate(float) override {
        calls.push_back(std::string("simulate ") + systemPhaseName(P));
    }
    void present() override { calls.push_back(std::string("present ") + systemPhaseName(P)); }
};

// Another system that asks for the audio phase.
struct SecondAudio : SceneSystem {
    SystemPhase phase() const override { return SystemPhase::Audio; }
};

TEST(SceneSystemTest, SystemsRunInPhaseOrderWhateverOrderTheyCameIn) {
    calls.clear();
    Scene scene;
    scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Ui>>());
    scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Audio>>());
    scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Physics>>());
    scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Animation>>());
    scene.simulate(1.0f / 60);
    scene.present();
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "simulate physics", "simulate animation", "simulate audio", "simulate ui",
                         "present physics", "present animation", "present audio", "present ui"}));
}

TEST(SceneSystemTest, ReplacingASystemKeepsItsPlace) {
    calls.clear();
    Scene scene;
    scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Audio>>());
    scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Physics>>());
    auto& again = scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Audio>>());
    EXPECT_EQ(scene.system<PhaseRecorder<SystemPhase::Audio>>(), &again);
    scene.simulate(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"simulate physics", "simulate audio"}));
}

// A death test runs the statement in a child process: where GoogleTest has none (the web build
// under node), the test is not built.
#if GTEST_HAS_DEATH_TEST
TEST(SceneSystemDeathTest, ASecondSystemInATakenPhaseIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Scene scene("town");
            scene.addSystem(std::make_unique<PhaseRecorder<SystemPhase::Audio>>());
            scene.addSystem(std::make_unique<SecondAudio>());
        },
        "scene: town: systems .* and .*SecondAudio.* both ask for the audio phase");
}
#endif

}  // namespace
