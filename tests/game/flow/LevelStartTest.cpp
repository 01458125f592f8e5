// The intro: the mission panel until the start button is tapped, then 0.1 s of scaled time to
// the countdown; repeated taps and the back key during the intro.
#include "LevelCycleFixture.h"

namespace level_cycle_test {
namespace {

using IntroTest = LevelCycleTest;

TEST_F(IntroTest, ShowsTheMissionUntilStartThenHandsOverAfterATenthOfASecond) {
    open(3);
    frame();
    EXPECT_TRUE(active("mission"));
    EXPECT_FALSE(active("carcontrols"));
    EXPECT_FALSE(countdown().enabled());
    auto* introCamera = at("introcam").getComponent<host::Camera>();

    tap("scenery");  // a collider that is not the start button
    frames(20);
    EXPECT_TRUE(active("mission"));
    EXPECT_EQ(intro().runningRoutines(), 0u);

    // The finger goes down in this frame; the sequence waits 0.1 s from here.
    frame([&](host::Input& in) {
        in.setTouch(0, host::TouchPhase::Began, screenOf("mission/start"));
    });
    EXPECT_EQ(intro().runningRoutines(), 1u);
    frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Ended, {0, 0}); }, 0.05f);
    frameOf(0.04f);
    EXPECT_TRUE(active("mission"));
    EXPECT_TRUE(introCamera->enabled());
    EXPECT_FALSE(countdown().enabled());

    frameOf(0.02f);
    EXPECT_FALSE(introCamera->enabled());
    EXPECT_TRUE(active("carcontrols"));
    EXPECT_FALSE(active("mission"));
    EXPECT_TRUE(countdown().enabled());
    frameOf(0);
    EXPECT_TRUE(countdown().countdownStarted());
    EXPECT_EQ(timeText(), "200");
}

TEST_F(IntroTest, HeldByAZeroTimeScale) {
    open(3);
    frame();
    tap("mission/start");
    host::time().timeScale = 0;
    frames(30);
    EXPECT_TRUE(active("mission"));
    host::time().timeScale = 1;
    frames(7);
    EXPECT_FALSE(active("mission"));
}

TEST_F(IntroTest, TwoTapsRunTheSequenceTwiceAndTheSecondChangesNothing) {
    open(3);
    frame();
    const host::Vector2 start = screenOf("mission/start");
    auto press = [&](host::Input& in) { in.setTouch(0, host::TouchPhase::Began, start); };
    auto lift = [&](host::Input& in) { in.setTouch(0, host::TouchPhase::Ended, start); };
    frame(press);  // first run waits from t0
    frame(lift, 0.02f);
    frame(press, 0.02f);  // second run waits from t0 + 0.04
    EXPECT_EQ(intro().runningRoutines(), 2u);
    frame(lift, 0.02f);

    frameOf(0.05f);  // t0 + 0.11: the first run hands over
    EXPECT_EQ(intro().runningRoutines(), 1u);
    EXPECT_TRUE(countdown().enabled());
    frameOf(0.01f);  // the countdown starts
    ASSERT_TRUE(countdown().countdownStarted());
    const float afterFirst = TimeController::timeToCompleteLevel;
    EXPECT_FLOAT_EQ(afterFirst, 200 - 0.01f);

    frameOf(0.03f);  // t0 + 0.15: the second run repeats the same settings
    EXPECT_EQ(intro().runningRoutines(), 0u);
    EXPECT_FALSE(active("mission"));
    EXPECT_TRUE(active("carcontrols"));
    EXPECT_FALSE(at("introcam").getComponent<host::Camera>()->enabled());
    EXPECT_TRUE(countdown().enabled());
    // The countdown went on from where it was: enabling it again did not restart it.
    EXPECT_FLOAT_EQ(TimeController::timeToCompleteLevel, afterFirst - 0.03f);
}

TEST_F(IntroTest, BackKeyDuringTheIntroDoesNothing) {
    host::input().setPlatform(host::Platform::Android);
    open(3);
    frame();
    host::Scene* level = &scene();
    backKey();
    frames(2);
    EXPECT_EQ(&scene(), level);
    EXPECT_EQ(host::scenes().currentIndex(), 3);
    EXPECT_TRUE(active("mission"));
}

}  // namespace
}  // namespace level_cycle_test
