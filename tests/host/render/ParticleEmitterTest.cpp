// Particle emitters: bursts and streams, particles that age, fall, fade and die, the burst of
// an emitter switched off, and the scene data that could never emit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/render/ParticleEmitter.h"
#include "host/scene/SceneBuilder.h"
#include "support/FrameStepper.h"

using namespace host;
using testing_support::stepFrames;

namespace {

class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        // Tests change timeScale, so the clock goes back to its defaults before each one.
        time() = Time{};
        scene.beginBuild();
        emitterObject = &scene.createObject("emitter");
        emitterObject->transform().setPosition({0, 2, 0});
        emitter = &emitterObject->addComponent<ParticleEmitter>();
        // Half a second is 30 frames at 60 a second. The frame counts in the tests below depend on
        // this lifetime and on the burst of 10.
        emitter->lifetime.value = 0.5f;
        emitter->burst = 10;
        scene.finishBuild();
    }
    // This counts the particles of the whole scene, not those of one emitter, so it still works
    // after the emitter is switched off or destroyed.
    std::size_t alive() const { return particlesOf(scene).size(); }

    Scene scene;
    Object* emitterObject = nullptr;
    ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeAndThenDies) {
    EXPECT_EQ(alive(), 0u);
    emitter->play();
    ASSERT_EQ(alive(), 10u);
    // No frame has run yet, so each particle still sits exactly at the emitter's position.
    for (const Particle& p : particlesOf(scene)) EXPECT_EQ(p.position, (Vector3{0, 2, 0}));
    stepFrames(scene, 29);  // 0.483 s
    EXPECT_EQ(alive(), 10u);
    // 31 frames are 0.517 s, just past the lifetime of 0.5 s.
    stepFrames(scene, 2);
    EXPECT_EQ(alive(), 0u);
}

TEST_F(ParticleTest, AStreamEmitsAtItsRateAndKeepsOnlyTheLiving) {
    emitter->emitting = true;
    emitter->rate.value = 30;
    emitter->lifetime.value = 0.2f;
    // One second is five lifetimes, long enough for births and deaths to balance.
    stepFrames(scene, 60);
    // 30 a second, each living 0.2 s: six alive at a time.
    EXPECT_GE(alive(), 5u);
    // The margin of one either way allows for where births and deaths fall within a frame.
    EXPECT_LE(alive(), 7u);
    emitter->emitting = false;
    // 13 frames are 0.217 s, so even a particle born in the last emitting frame has outlived its
    // 0.2 s.
    stepFrames(scene, 13);
    EXPECT_EQ(alive(), 0u);
}

TEST_F(ParticleTest, ParticlesFallShrinkAndChangeColourAsTheyAge) {
    // With no starting speed, gravity alone moves the particle, which makes the height below
    // predictable.
    emitter->speed = 0;
    emitter->gravity = 10;
    emitter->lifetime.value = 1;
    emitter->startSize = 0.4f;
    emitter->endSize = 0;
    emitter->startColor = {1, 0, 0, 1};
    emitter->endColor = {0, 0, 1, 1};
    emitter->emit(1);
    // 30 frames are 0.5 s, half of the lifetime of 1 s, so size and colour should be midway
    // between start and end.
    stepFrames(scene, 30);
    ASSERT_EQ(alive(), 1u);
    const Particle& p = particlesOf(scene).front();
    // Free fall covers 0.5 * 10 * 0.5 * 0.5 = 1.25, from 2 down to 0.75. The extra 0.1 leaves room
    // for the error of stepping frame by frame.
    EXPECT_LT(p.position.y, 2 - 0.5f * 10 * 0.5f * 0.5f + 0.1f);
    EXPECT_NEAR(particleSize(p), 0.2f, 0.01f);
    EXPECT_NEAR(particleColor(p).r, 0.5f, 0.01f);
    EXPECT_NEAR(particleColor(p).b, 0.5f, 0.01f);
}

TEST_F(ParticleTest, TheyStandStillWhileTheTimeScaleIsZero) {
    emitter->play();
    time().timeScale = 0;
    // At normal speed 120 frames would be 2 s, four times the lifetime, and no particle would be
    // left.
    stepFrames(scene, 120);
    EXPECT_EQ(alive(), 10u);
    time().timeScale = 1;
}

TEST_F(ParticleTest, AnEmitterSwitchedOffBurstsWhereItStoodAndItsParticlesFlyOn) {
    emitter->burstOnHide = true;
    // Switching the object off sets off the burst by itself; play() is not called.
    emitterObject->setActive(false);
    ASSERT_EQ(alive(), 10u);
    stepFrames(scene, 10);
    EXPECT_EQ(alive(), 10u) << "no emitter needed to move them";
    // Destroyed, it leaves quietly.
    stepFrames(scene, 30);
    // The first burst has died by now, 40 frames after it began. The emitter is switched on again
    // with burstOnHide still set, so a burst caused by its destruction would show up in the count
    // one frame later.
    emitterObject->setActive(true);
    scene.destroy(*emitterObject);
    stepFrames(scene, 1);
    EXPECT_EQ(alive(), 0u);
}

TEST_F(ParticleTest, OneSceneHoldsABoundedNumberOfParticles) {
    emitter->emit(100000);
    EXPECT_GT(alive(), 0u);
    // The exact cap is left open: the test asks only that a huge request yields some particles and
    // fewer than 1000.
    EXPECT_LT(alive(), 1000u);
}

TEST(ParticleSceneData, ARateOrLifetimeOfZeroOrLessIsReportedWithItsField) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("haulage_particles_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "sparks.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before checkSceneFile() reads it.
    std::ofstream(file) << R"({"objects": [{"name": "sparks", "components": [
        {"type": "ParticleEmitter", "fields": {"rate": 0, "lifetime": -1, "burst": 4}},
        {"type": "ParticleEmitter", "fields": {"rate": 5, "lifetime": "long"}}]}]})";
    const std::vector<SceneProblem> problems = checkSceneFile(file, dir);
    std::vector<std::string> texts;
    for (const SceneProblem& p : problems) texts.push_back(p.text());
    // The second component has a valid rate of 5, so only its lifetime is listed. Text in place of
    // a number gets the same message as a number that is too low.
    const std::vector<std::string> want = {
        "sparks.json: /objects/0/components/0/fields/rate: expected a number above 0",
        "sparks.json: /objects/0/components/0/fields/lifetime: expected a number above 0",
        "sparks.json: /objects/0/components/1/fields/lifetime: expected a number above 0",
    };
    for (const std::string& w : want)
        EXPECT_NE(std::find(texts.begin(), texts.end(), w), texts.end())
            << w << "\nin:\n"
            << ::testing::PrintToString(texts);
    // The search above ignores order and extra entries; the equal count rules out reports about
    // valid fields such as burst.
    EXPECT_EQ(problems.size(), want.size()) << ::testing::PrintToString(texts);
    std::filesystem::remove_all(dir);
}

}  // namespace
