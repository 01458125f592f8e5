// The animation player: play and cross-fade weights, clip lengths and ends, scaled time,
// unknown clip names, the scene-data clip list, and the poses a window will draw.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/anim/Animation.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "support/FrameStepper.h"

using namespace host;
using testing_support::stepFrame;
using testing_support::stepFrames;

namespace {

// Steps an animation player frame by frame and compares its weights, clip times, phase and poses
// with values worked out by hand. Most tests share one object with five clips, start a clip with
// play() or crossFade(), and let frames of 1/60 s move it on, so 9 frames are 0.15 s. Problems the
// player reports are counted in the log, where a message given twice would count as two. The limb
// test builds its own scene and advances the player directly, while the last test needs no scene
// and feeds clip lists as JSON through the registry's field binding.
int logLinesContaining(std::string_view text) {
    int n = 0;
    for (const auto& line : Log::instance().sinceSceneStart())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// Compares height and the x and z angles only; the other components of the pose are not looked at.
void expectPose(const Pose& got, const Pose& want, const char* what) {
    EXPECT_NEAR(got.offset.y, want.offset.y, 1e-4) << what;
    EXPECT_NEAR(got.euler.x, want.euler.x, 1e-3) << what;
    EXPECT_NEAR(got.euler.z, want.euler.z, 1e-3) << what;
}

class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Object& o = scene.createObject("boy");
        anim = &o.addComponent<Animation>();
        // The order matters: the blending test changes idle and run by their positions, 0 and 2.
        // "Take 001" carries its motion separately, as its name doesn't tell it.
        anim->clips = {{"idle", 2.0f, true, "", {}},
                       {"walk", 1.0f, true, "", {}},
                       {"run", 0.6f, true, "", {}},
                       {"Take 001", 1.5f, false, "dig", {}},
                       {"death", 1.0f, false, "", {}}};
    }

    Scene scene;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, CrossFadeMovesTheWeightsOverTheDefaultFadeTime) {
    anim->play("idle");
    EXPECT_FLOAT_EQ(anim->weight("idle"), 1);
    ASSERT_TRUE(anim->crossFade("walk"));
    // The target becomes the current clip at once, while its weight has yet to rise.
    EXPECT_EQ(anim->currentClip(), "walk");
    stepFrames(scene, 9);  // half of 0.3 s
    EXPECT_NEAR(anim->weight("idle"), 0.5, 1e-4);
    EXPECT_NEAR(anim->weight("walk"), 0.5, 1e-4);
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_TRUE(anim->isPlaying("walk"));
    stepFrames(scene, 9);
    EXPECT_FALSE(anim->isPlaying("idle"));
    EXPECT_FLOAT_EQ(anim->weight("idle"), 0);
    EXPECT_FLOAT_EQ(anim->weight("walk"), 1);
    EXPECT_NEAR(anim->time("walk"), 0.3, 1e-4);
}

TEST_F(AnimationTest, AFadeStartedMidFadeBringsEveryWeightToItsTargetTogether) {
    anim->play("idle");
    anim->crossFade("walk", 0.3f);
    stepFrames(scene, 9);
    anim->crossFade("run", 0.3f);
    stepFrames(scene, 9);
    // The second fade starts from the weights reached so far, 0.5 and 0.5. Half way through it
    // both have halved to 0.25 and run has risen to 0.5, so the sum stays 1.
    EXPECT_NEAR(anim->weight("idle"), 0.25, 1e-4);
    EXPECT_NEAR(anim->weight("walk"), 0.25, 1e-4);
    EXPECT_NEAR(anim->weight("run"), 0.5, 1e-4);
    stepFrames(scene, 9);
    EXPECT_FALSE(anim->isPlaying("idle"));
    EXPECT_FALSE(anim->isPlaying("walk"));
    EXPECT_FLOAT_EQ(anim->weight("run"), 1);
}

TEST_F(AnimationTest, FadingToTheClipPlayingNowKeepsItsTime) {
    // The joystick asks for "walk" in every frame the stick is held.
    anim->crossFade("walk");
    for (int i = 0; i < 30; ++i) {
        stepFrame(scene);
        anim->crossFade("walk");
    }
    EXPECT_NEAR(anim->time("walk"), 0.5, 1e-4);
    EXPECT_NEAR(anim->normalizedTime("walk"), 0.5, 1e-4);
    // 30 frames and 45 more make 1.25 s of a 1 s clip, which leaves 0.25.
    stepFrames(scene, 45);  // a looping clip wraps
    EXPECT_NEAR(anim->normalizedTime("walk"), 0.25, 1e-3);
    // play() doesn't restart a clip that is still playing either.
    anim->play("walk");
    EXPECT_NEAR(anim->time("walk"), 0.25, 1e-3);
}

TEST_F(AnimationTest, AClipThatDoesNotLoopEndsAtItsLength) {
    EXPECT_FLOAT_EQ(anim->length("Take 001"), 1.5f);
    anim->play("walk");
    anim->play("Take 001");
    // play() drops the other clip at once, where crossFade() would let it fade out.
    EXPECT_FALSE(anim->isPlaying("walk"));
    // 1.5 s are 90 frames, so the clip still plays after 89 and ends on the next one.
    stepFrames(scene, 89);
    EXPECT_TRUE(anim->isPlaying("Take 001"));
    EXPECT_NEAR(anim->phase(), 89.0 / 90, 1e-3);
    stepFrame(scene);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentClip(), "");
    EXPECT_FLOAT_EQ(anim->phase(), 0);
    anim->play("Take 001");  // the next dig starts from the beginning
    EXPECT_FLOAT_EQ(anim->time("Take 001"), 0);
}

TEST_F(AnimationTest, AnimationsFollowScaledTime) {
    anim->play("idle");
    anim->crossFade("run");
    time().timeScale = 0;
    stepFrames(scene, 60);
    // The fade stands still together with the clip time, so run has no weight yet after 60 frames.
    EXPECT_FLOAT_EQ(anim->time("run"), 0);
    EXPECT_FLOAT_EQ(anim->weight("run"), 0);
    time().timeScale = 1;
    stepFrames(scene, 9);
    EXPECT_NEAR(anim->weight("run"), 0.5, 1e-4);
}

TEST_F(AnimationTest, ADisabledPlayerStandsStill) {
    anim->play("walk");
    anim->setEnabled(false);
    stepFrames(scene, 30);
    EXPECT_FLOAT_EQ(anim->time("walk"), 0);
    anim->setEnabled(true);
    stepFrames(scene, 30);
    // Only the 30 frames after enabling count; the time spent disabled is not caught up.
    EXPECT_NEAR(anim->time("walk"), 0.5, 1e-4);
}

TEST_F(AnimationTest, AnUnknownClipIsReportedOnceAndChangesNothing) {
    anim->play("walk");
    EXPECT_FALSE(anim->play("fly"));
    EXPECT_FALSE(anim->crossFade("fly"));
    EXPECT_FALSE(anim->isPlaying("fly"));
    EXPECT_FLOAT_EQ(anim->length("fly"), 0);
    EXPECT_EQ(anim->currentClip(), "walk");
    EXPECT_FLOAT_EQ(anim->weight("walk"), 1);
    // Four calls named "fly" but left one line: a missing clip is reported once per name, and
    // "swim" gets a line of its own.
    EXPECT_EQ(logLinesContaining("animation: boy: no clip 'fly'"), 1);
    anim->crossFade("swim");
    EXPECT_EQ(logLinesContaining("no clip 'swim'"), 1);
}

TEST_F(AnimationTest, TheDefaultClipPlaysWhenThePlayerComesToLife) {
    Scene loaded;
    loaded.beginBuild();
    auto& a = loaded.createObject("horse").addComponent<Animation>();
    a.clips = {{"Idle", 1.0f, true, "", {}}, {"Trot", 0.5f, true, "run", {}}};
    a.clip = "Idle";
    // The clip list and the default clip have to be set before this call, which is where the
    // player comes to life and starts "Idle".
    loaded.finishBuild();
    EXPECT_EQ(a.currentClip(), "Idle");

    auto& still = loaded.createObject("statue").addComponent<Animation>();
    still.clips = a.clips;
    still.clip = "Idle";
    still.playAutomatically = false;
    // Enabling the player again, now that its clips are set, must not start the default clip while
    // playAutomatically is false.
    still.setEnabled(false);
    still.setEnabled(true);
    EXPECT_FALSE(still.isPlaying());
}

TEST_F(AnimationTest, PosesTellWalkingRunningAndDiggingApart) {
    struct Case {
        const char* clip;
        Motion motion;
    };
    // About a quarter of a cycle in: the top of a step, or the digger bowing.
    for (Case c :
         {Case{"walk", Motion::Walk}, Case{"run", Motion::Run}, Case{"Take 001", Motion::Dig}}) {
        anim->play(c.clip);
        // Gives 15 frames for walk and 9 for run. Take 001 would need 22.5 and gets 22, a phase of
        // 0.244, hence the wide tolerance below and an expected pose taken at the actual phase.
        stepFrames(scene, static_cast<int>(anim->length(c.clip) * 60 / 4));
        EXPECT_NEAR(anim->phase(), 0.25, 0.02) << c.clip;
        expectPose(anim->pose(), motionPose(c.motion, anim->phase()), c.clip);
        anim->stop();
    }
    const Pose walk = motionPose(Motion::Walk, 0.25f);
    const Pose run = motionPose(Motion::Run, 0.25f);
    const Pose dig = motionPose(Motion::Dig, 0.25f);
    EXPECT_GT(run.offset.y, walk.offset.y);
    EXPECT_GT(run.euler.x, walk.euler.x);
    EXPECT_GT(dig.euler.x, run.euler.x);
}

TEST_F(AnimationTest, APoseDuringAFadeBlendsBothMotions) {
    // With their own lengths, 15 frames would put idle at phase 0.125 and run at about 0.42, and
    // the average below would not match.
    anim->clips[0].length = 1.0f;  // idle and run in step, so both sit at the same phase
    anim->clips[2].length = 1.0f;
    anim->play("idle");
    anim->crossFade("run", 0.5f);
    stepFrames(scene, 15);  // weights 0.5 / 0.5 at phase 0.25
    const Pose idle = motionPose(Motion::Idle, 0.25f);
    const Pose run = motionPose(Motion::Run, 0.25f);
    Pose half;
    half.offset = (idle.offset + run.offset) * 0.5f;
    half.euler = (idle.euler + run.euler) * 0.5f;
    expectPose(anim->pose(), half, "half way");
}

TEST_F(AnimationTest, TheLastPoseOfAClipThatEndedIsHeld) {
    anim->crossFade("death");
    // The clip ends after 60 frames; the other 10 show that its final pose stays although nothing
    // plays any more.
    stepFrames(scene, 70);
    EXPECT_FALSE(anim->isPlaying("death"));
    expectPose(anim->pose(), motionPose(Motion::Death, 1), "lying down");
    anim->play("idle");
    expectPose(anim->pose(), motionPose(Motion::Idle, 0), "up again");
}

// Each limb by its phase, weighted by its clip; a path that leads nowhere is reported once,
// with the clip's entry, and swings nothing.
TEST_F(AnimationTest, LimbsSwingByTheirPhaseAndTheirClipsWeight) {
    Scene s;
    s.beginBuild();
    Object& horse = s.createObject("horse");
    Object& front = s.createObject("leg front", &horse);
    Object& back = s.createObject("leg back", &horse);
    auto& a = horse.addComponent<Animation>();
    a.clips = {{"Idle", 1.0f, true, "", {}},
               {"Trot",
                1.0f,
                true,
                "run",
                {{"leg front", {40, 0, 0}, 0, {}},
                 {"leg back", {40, 0, 0}, 0.5f, {}},
                 {"tail", {0, 9, 0}, 0, {}}}}};
    s.finishBuild();
    // Positions in the path count from 0: clip 1 is "Trot" and limb 2 is "tail".
    EXPECT_EQ(logLinesContaining("horse: /clips/1/limbs/2/path: no child 'tail'"), 1);
    a.play("Trot");
    a.advance(0.25f);
    EXPECT_NEAR(a.limbSwing(front).x, 40, 1e-3);
    // This leg is half a cycle ahead, so it is at 0.75 of its swing when the front one is at 0.25,
    // and swings the opposite way.
    EXPECT_NEAR(a.limbSwing(back).x, -40, 1e-3);
    EXPECT_EQ(a.limbSwing(horse), (Vector3{}));
    a.crossFade("Idle", 1.0f);
    a.advance(0.5f);  // half way through the fade, and a half cycle on
    // Trot is now at 0.75 of its cycle, where the front leg swings to -40, and its weight of 0.5
    // halves that.
    EXPECT_NEAR(a.limbSwing(front).x, -20, 1e-2);
}

TEST(AnimationClipList, SceneDataGivesTheClipsWithTheirLengths) {
    const ComponentType* t = Registry::instance().find("Animation");
    ASSERT_NE(t, nullptr);
    const FieldBinding* f = t->field("clips");
    ASSERT_NE(f, nullptr);
    auto made = t->create();
    auto& a = static_cast<Animation&>(*made);
    FieldContext ctx;
    std::string err;
    // The first entry leaves out "loop" and "motion": it then loops, and its motion comes from its
    // name.
    const Json good = Json::parse(R"([{"name": "walk", "length": 1.2},
        {"name": "Take 001", "length": 2.5, "loop": false, "motion": "dig"}])");
    ASSERT_TRUE(f->set(a, good, ctx, err)) << err;
    ASSERT_EQ(a.clips.size(), 2u);
    EXPECT_FLOAT_EQ(a.clips[0].length, 1.2f);
    EXPECT_TRUE(a.clips[0].loop);
    EXPECT_EQ(motionOf(a.clips[0]), Motion::Walk);
    EXPECT_FALSE(a.clips[1].loop);
    EXPECT_EQ(motionOf(a.clips[1]), Motion::Dig);
    // 1.2 is stored as a float and reads back with that rounding. "loop" is written even when it
    // was left out, "motion" only where it was given.
    EXPECT_EQ(f->get(a), Json::parse(R"([{"name": "walk", "length": 1.2000000476837158,
        "loop": true}, {"name": "Take 001", "length": 2.5, "loop": false, "motion": "dig"}])"));

    struct Case {
        const char* json;
        const char* error;
    };
    // Each list is refused with the zero-based position of the bad entry, then the key at fault.
    // The misspelt "lenght" is deliberate, as unknown keys are refused too.
    const Case bad[] = {
        {R"({"name": "walk"})", "expected a list"},
        {R"(["walk"])", "/0: expected an object"},
        {R"([{"length": 1}])", "/0: name:"},
        {R"([{"name": "", "length": 1}])", "/0: name:"},
        {R"([{"name": "walk"}])", "/0: length:"},
        {R"([{"name": "walk", "length": -1}])", "/0: length:"},
        {R"([{"name": "walk", "length": "1"}])", "/0: length:"},
        {R"([{"name": "walk", "length": 1, "loop": 1}])", "/0: loop:"},
        {R"([{"name": "walk", "length": 1, "motion": "fly"}])", "/0: motion:"},
        {R"([{"name": "walk", "length": 1, "lenght": 2}])", "/0: unknown key 'lenght'"},
        {R"([{"name": "a", "length": 1}, {"name": "a", "length": 2}])",
         "/1: clip 'a' is listed twice"},
        {R"([{"name": "walk", "length": 1, "limbs": {}}])", "/0: limbs: expected a list"},
        {R"([{"name": "walk", "length": 1, "limbs": [{"swing": [1, 0, 0]}]}])",
         "/0: limbs/0/path:"},
        {R"([{"name": "walk", "length": 1, "limbs": [{"path": "leg", "swing": [1, 0]}]}])",
         "/0: limbs/0/swing:"},
        {R"([{"name": "walk", "length": 1, "limbs": [{"path": "leg", "swing": [1, 0, 0],
            "phase": 1.5}]}])",
         "/0: limbs/0/phase:"},
        {R"([{"name": "walk", "length": 1, "limbs": [{"path": "leg", "swing": [1, 0, 0],
            "angle": 3}]}])",
         "/0: limbs/0: unknown key 'angle'"},
    };
    for (const Case& c : bad) {
        // Cleared so that the message of the previous case can't pass for this one's.
        err.clear();
        EXPECT_FALSE(f->set(a, Json::parse(c.json), ctx, err)) << c.json;
        // True when the message starts with the expected text; what follows it is free.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.json << " gave: " << err;
        EXPECT_EQ(a.clips.size(), 2u) << "a refused list leaves the clips alone";
    }
}

}  // namespace
