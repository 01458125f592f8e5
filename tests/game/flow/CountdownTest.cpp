// The countdown: the seconds of the scene's index, the display, time up once, freezing by a
// result dialog or the pause button, the back key, the focus-loss pause and the exit dialog.
#include <nlohmann/json.hpp>

#include "LevelCycleFixture.h"

namespace level_cycle_test {
namespace {

using CountdownTest = LevelCycleTest;

TEST_F(CountdownTest, DisplayTruncatesAndTimeUpFiresOnce) {
    open(3);  // level1: 200 s
    startCountdown();
    // A frame of zero length lets the countdown start and show its seconds without using any of
    // them up.
    frameOf(0);
    EXPECT_EQ(timeText(), "200");
    frameOf(0.6f);
    EXPECT_EQ(timeText(), "199");
    // 200 - 0.6 - 199 leaves 0.4 s. The display cuts the fraction and already shows 0, but time up
    // waits for the real value to run out.
    frameOf(199.0f);  // 0.4 s left
    EXPECT_EQ(timeText(), "0");
    EXPECT_FALSE(active("dialogs/timesup"));
    EXPECT_FALSE(TimeController::isTimeOver);

    // Takes the remaining 0.4 s below zero, to -0.1. The display must still read "0" and not a
    // negative number.
    frameOf(0.5f);
    EXPECT_TRUE(active("dialogs/timesup"));
    EXPECT_TRUE(active("dialogs/allBG"));
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(host::time().timeScale, 0);
    EXPECT_EQ(host::audio().volume(), 0);
    EXPECT_EQ(timeText(), "0");

    // Even with time running again the countdown stays stopped and time up does not repeat.
    host::time().timeScale = 1;
    // Undoes both effects of the dialog by hand, which leaves isTimeOver as the thing that must
    // hold the countdown still.
    TimeController::isGamePaused = false;
    const float left = TimeController::timeToCompleteLevel;
    frames(30);
    EXPECT_EQ(TimeController::timeToCompleteLevel, left);
    EXPECT_EQ(timeText(), "0");
    EXPECT_EQ(count("Interstitial is not ready yet"), 1);  // one dialog's ShowAdd
}

struct SecondsCase {
    int index;
    int seconds;
};
// GoogleTest prints a failing case with this, so the report shows the scene index and its seconds.
void PrintTo(const SecondsCase& c, std::ostream* os) {
    *os << "index " << c.index << ": " << c.seconds << " s";
}

class CountdownSecondsTest : public LevelCycleTest,
                             public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(CountdownSecondsTest, StartsFromTheEntryOfTheSceneIndex) {
    openLevelAt(GetParam().index);
    startCountdown();
    // Starts the countdown without using up time, so the full entry can be compared. Whole seconds
    // of this size are exact in a float, which makes plain equality valid.
    frameOf(0);
    EXPECT_EQ(TimeController::timeToCompleteLevel, static_cast<float>(GetParam().seconds));
    EXPECT_EQ(timeText(), std::to_string(GetParam().seconds));
}

// Samples both ends of the table, 0 and 22, and some entries between, including neighbours with
// different values: 17 has 200 s and 18 has 180 s.
INSTANTIATE_TEST_SUITE_P(Table, CountdownSecondsTest,
                         ::testing::Values(SecondsCase{0, 500}, SecondsCase{2, 120},
                                           SecondsCase{5, 300}, SecondsCase{10, 300},
                                           SecondsCase{15, 300}, SecondsCase{17, 200},
                                           SecondsCase{18, 180}, SecondsCase{22, 180}));

class CountdownOutOfTableTest : public LevelCycleTest, public ::testing::WithParamInterface<int> {};

// A scene past the table is reported by name and runs no countdown, even when the previous
// level left the shared seconds below zero; the rest of the level cycle still works.
TEST_P(CountdownOutOfTableTest, IsASceneDataErrorAndNoCountdown) {
    // These values are static and survive a scene change. A value below zero looks like an expired
    // countdown, so a scene with no entry of its own could otherwise report time up at once.
    TimeController::timeToCompleteLevel = -3;
    TimeController::isGamePaused = true;
    TimeController::isTimeOver = true;
    openLevelAt(GetParam());
    startCountdown();
    frames(10);
    const std::string index = std::to_string(GetParam());
    // Ten frames have run and the message still appears once, so the missing entry is reported at
    // start and not in each frame.
    EXPECT_EQ(count("scene: level.json"
                    ": Main Camera: TimeController.timeToCompleteLevels has no entry for scene "
                    "index " +
                    index +
                    " (scene \"level\"; entries cover 0 to 22); the "
                    "countdown does not run"),
              1);
    EXPECT_FALSE(countdown().countdownStarted());
    // The flags from the previous level are cleared even though no countdown runs. A pause flag
    // left on would make this level look paused from the start.
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_FALSE(active("dialogs/timesup"));
    EXPECT_EQ(timeText(), "");
    EXPECT_EQ(host::time().timeScale, 1);

    // Pausing does not depend on the countdown, so the button must still work here.
    tap("controllers/pause");
    EXPECT_TRUE(active("dialogs/paused"));
    EXPECT_TRUE(TimeController::isGamePaused);
}

// Tries the first index past the end, one far beyond it, and a negative one, which a check of the
// upper bound alone would let through.
INSTANTIATE_TEST_SUITE_P(Indices, CountdownOutOfTableTest, ::testing::Values(23, 40, -1));

TEST_F(CountdownTest, SuccessFreezesItSoTimeUpCannotFire) {
    open(5);  // level3: 300 s
    startCountdown();
    frameOf(0);
    // 300 - 100 leaves 200 s, the value the success dialog must freeze.
    frameOf(100);
    dialogs().Dia_Success();
    const float left = TimeController::timeToCompleteLevel;
    EXPECT_FLOAT_EQ(left, 200);
    host::time().timeScale = 1;  // even if something let time run again
    // 250 s is more than the 200 s left, so a countdown that was still running would certainly
    // reach time up here.
    frameOf(250);
    frames(5);
    EXPECT_EQ(TimeController::timeToCompleteLevel, left);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(active("dialogs/timesup"));
    EXPECT_EQ(timeText(), "200");
}

TEST_F(CountdownTest, PauseButtonPausesAndResumeRestores) {
    open(3);
    startCountdown();
    frameOf(0);
    // Uses up some time first, so that the pause comes in the middle of a countdown.
    frameOf(10);

    tap("scenery");  // a collider that is not the pause button
    EXPECT_FALSE(active("dialogs/paused"));
    EXPECT_FALSE(TimeController::isGamePaused);

    tap("controllers/pause");
    EXPECT_TRUE(active("dialogs/paused"));
    EXPECT_TRUE(active("dialogs/allBG"));
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(host::time().timeScale, 0);
    EXPECT_EQ(host::audio().volume(), 0);
    // The pause dialog takes these HUD parts and the driving controls off the screen, and the
    // resume below has to bring the same ones back.
    for (const char* hud : {"hud/cashbar", "hud/timebg", "hud/pausebg", "carcontrols"})
        EXPECT_FALSE(active(hud)) << hud;
    EXPECT_FALSE(active("controllers/pause"));

    // Standing still while paused, even if the time scale were 1.
    const float left = TimeController::timeToCompleteLevel;
    // The first 20 frames stand still because of the time scale. The next 20 run at scale 1, so
    // there the pause flag alone must stop the countdown.
    frames(20);
    host::time().timeScale = 1;
    frames(20);
    EXPECT_EQ(TimeController::timeToCompleteLevel, left);

    dialogs().Btn_Resume();
    EXPECT_FALSE(active("dialogs/paused"));
    EXPECT_FALSE(active("dialogs/allBG"));
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_EQ(host::time().timeScale, 1);
    EXPECT_EQ(host::audio().volume(), 1);
    for (const char* hud : {"hud/cashbar", "hud/timebg", "hud/pausebg", "carcontrols"})
        EXPECT_TRUE(active(hud)) << hud;
    EXPECT_TRUE(active("controllers/pause"));              // back after the resume's ShowAdd hid it
    EXPECT_EQ(count("Interstitial is not ready yet"), 2);  // pause and resume both ask

    frameOf(1);
    // The count goes on from where the pause left it: one second later it is one second lower,
    // with nothing lost or restored.
    EXPECT_FLOAT_EQ(TimeController::timeToCompleteLevel, left - 1);

    // The player can pause again, as often as they like.
    tap("controllers/pause");
    // The button has to work again after a resume, which depends on it having been switched back
    // on.
    EXPECT_TRUE(active("dialogs/paused"));
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(host::time().timeScale, 0);
    dialogs().Btn_Resume();
    EXPECT_TRUE(active("controllers/pause"));
    EXPECT_FALSE(TimeController::isGamePaused);
}

// Losing the window's focus pauses a running level like the pause button, and nothing else.
struct FocusCase {
    const char* name;
    // Brings the freshly opened level into the state under test before the focus is lost.
    std::function<void(LevelCycleTest&)> before;
    // The value passed with OnApplicationPause: true when the focus goes, false when it comes
    // back.
    bool argument;
    bool pauses;
};
void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusLossTest : public LevelCycleTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLossTest, PausesOnlyARunningLevel) {
    const FocusCase& c = GetParam();
    open(3);
    c.before(*this);
    // Read after the case has prepared its level. A failed or paused level has already asked for
    // an interstitial and changed the time scale, so the checks compare against these values and
    // not against fixed ones.
    const float scale = host::time().timeScale;
    const bool wasPaused = TimeController::isGamePaused;
    const bool dialogWasUp = active("dialogs/paused");
    const int asks = count("Interstitial is not ready yet");
    // The message goes to every object in the scene, so more than one receiver could act on it.
    // Counting the requests shows that one pause happened and not several.
    for (host::Object* o : scene().allObjects()) o->sendMessage("OnApplicationPause", c.argument);
    EXPECT_EQ(count("Interstitial is not ready yet") - asks, c.pauses ? 1 : 0);
    // In the "paused" case the dialog is already up and must stay up, so its being visible does
    // not by itself mean a new pause.
    EXPECT_EQ(active("dialogs/paused"), c.pauses || dialogWasUp);
    EXPECT_EQ(TimeController::isGamePaused, c.pauses || wasPaused);
    EXPECT_EQ(host::time().timeScale, c.pauses ? 0 : scale);
}

// The shared starting point for most states: the countdown is running with one second used.
void running(LevelCycleTest& t) {
    t.startCountdown();
    t.frameOf(1);
}

// Just the running level with argument true may pause. The intro has no countdown yet, and the
// failed, timed-out and paused levels are already stopped. In "timed_out" the 300 s frame is more
// than the 199 s left in scene 3.
INSTANTIATE_TEST_SUITE_P(States, FocusLossTest,
                         ::testing::Values(FocusCase{"running", running, true, true},
                                           FocusCase{"running_focus_back", running, false, false},
                                           FocusCase{"intro", [](LevelCycleTest&) {}, true, false},
                                           FocusCase{"failed",
                                                     [](LevelCycleTest& t) {
                                                         running(t);
                                                         t.dialogs().Dia_Failed();
                                                     },
                                                     true, false},
                                           FocusCase{"timed_out",
                                                     [](LevelCycleTest& t) {
                                                         running(t);
                                                         t.frameOf(300);
                                                     },
                                                     true, false},
                                           FocusCase{"paused",
                                                     [](LevelCycleTest& t) {
                                                         running(t);
                                                         t.tap("controllers/pause");
                                                     },
                                                     true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownTest, BackKeyOnAndroidGoesToTheLevelListWithTheListenerOn) {
    // Set before the scene opens, so that the countdown's start also sees Android.
    host::input().setPlatform(host::Platform::Android);
    open(4);
    startCountdown();
    frameOf(0);
    tap("controllers/pause");  // the pause dialog mutes the listener
    ASSERT_EQ(host::audio().volume(), 0);
    backKey();
    // Index 2 is the level list. The volume is not tied to a scene, so without being restored the
    // mute from the pause dialog would carry over into the list.
    EXPECT_EQ(host::scenes().currentIndex(), 2);
    EXPECT_EQ(host::audio().volume(), 1);
}

TEST_F(CountdownTest, BackKeyInTheFrameOfTimeUpStillLeavesTheListenerOn) {
    host::input().setPlatform(host::Platform::Android);
    open(3);
    startCountdown();
    frameOf(0);
    // Leaves 0.5 s of the 200, which the 0.5 s release frame below is long enough to use up.
    frameOf(199.5f);
    frame([](host::Input& in) { in.key("escape", true); });
    // Released in the frame in which the countdown runs out: time up mutes after the key.
    frame([](host::Input& in) { in.key("escape", false); }, 0.5f);
    EXPECT_EQ(host::scenes().currentIndex(), 2);
    EXPECT_EQ(host::audio().volume(), 1);
}

TEST_F(CountdownTest, BackKeyDoesNothingOffAndroid) {
    open(4);
    startCountdown();
    frameOf(0);
    // The same key that leaves the level on Android; here the scene index has to stay at 4.
    backKey();
    EXPECT_EQ(host::scenes().currentIndex(), 4);
}

TEST_F(CountdownTest, StartUpMakesTheExitDialogOnAndroidOnly) {
    open(3);
    startCountdown();
    frameOf(0);
    // Off Android no Java call may be made at all, since there is no Java side to answer it.
    EXPECT_TRUE(callsOf("java.").empty());
    EXPECT_TRUE(countdown().exitClassObject.isNull());

    host::input().setPlatform(host::Platform::Android);
    open(4);
    startCountdown();
    frameOf(0);
    std::vector<std::string> java = callsOf("java.");
    // Three calls in a fixed order: look up the class, ask it for its instance, then have that
    // instance create the dialog. Each needs the result of the one before.
    ASSERT_EQ(java.size(), 3u);
    EXPECT_EQ(java[0], "java.class \"com.corvane.exitdialog.MainActivity\"");
    // Finding the text at position 0 means the line starts with it. The number after "#" is a
    // handle given out at run time, so just the parts around it are compared.
    EXPECT_EQ(java[1].rfind("java.callStatic #", 0), 0u) << java[1];
    EXPECT_NE(java[1].find("\"com.corvane.exitdialog.MainActivity\" instance()"), std::string::npos)
        << java[1];
    // Here the handle is compared, which proves that the dialog is created on the very object the
    // countdown keeps in exitClassObject.
    EXPECT_EQ(java[2], "java.call #" + std::to_string(countdown().exitClassObject.handle()) +
                           " \"com.corvane.exitdialog.MainActivity\" CreateExitDialog()");
    EXPECT_EQ(countdown().exitClass.className(), "com.corvane.exitdialog.MainActivity");
    EXPECT_FALSE(countdown().exitClassObject.isNull());
}

TEST_F(CountdownTest, StartUpResetsTheFlagsThePreviousLevelLeft) {
    TimeController::isGamePaused = true;
    TimeController::isTimeOver = true;
    open(3);
    // Loading the scene alone must not clear the flags. The reset belongs to the start of the
    // countdown, after the intro.
    frames(3);  // the intro keeps them
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_TRUE(TimeController::isTimeOver);
    startCountdown();
    frameOf(0);
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_FALSE(TimeController::isTimeOver);
}

}  // namespace
}  // namespace level_cycle_test
