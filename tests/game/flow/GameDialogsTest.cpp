// The dialogs: each one's effects in order, the level unlock, the cash display, the start-up
// of the dialog host, the buttons' scene changes and the scene-data faults.
#include <sstream>

#include "LevelCycleFixture.h"
#include "common/PrefKeys.h"
#include "host/prefs/Prefs.h"
#include "support/FrameStepper.h"

namespace level_cycle_test {
namespace {

// Writes a line whenever its object comes or goes, with the level's state at that moment.
struct Probe : host::Behaviour {
    // Both hooks log at the instant of the switch, so the volume, pause flag and time scale in a
    // line tell which of those assignments had already run when the object was toggled.
    void OnEnable() override { note("on"); }
    void OnDisable() override { note("off"); }
    void note(const char* what) {
        std::ostringstream line;
        // The expected strings rely on this stream format: a whole number prints without decimals
        // and a bool prints as 0 or 1, giving text such as "volume 1 paused 0 scale 1".
        line << "probe " << object().path() << " " << what << " volume " << host::audio().volume()
             << " paused " << TimeController::isGamePaused << " scale " << host::time().timeScale;
        host::debugLog(line.str());
    }
};

// Tests that compare probe lines call runLevel() first; the others open a scene themselves and run
// without probes.
class DialogsTest : public LevelCycleTest {
  protected:
    // Level 2 running: countdown on, vehicle controls shown, a probe on every object the
    // dialogs switch.
    void runLevel() {
        // Scene indices run two ahead of level numbers, so index 4 is level 2.
        open(4);
        startCountdown();
        frameOf(0);
        // Switched on by hand, because a dialog that hides an object already off would leave no
        // "off" line to compare.
        at("carcontrols").setActive(true);
        for (const char* path :
             {"controllers/pause", "dialogs/success", "dialogs/failed", "dialogs/timesup",
              "dialogs/gameover", "dialogs/paused", "dialogs/allBG", "hud/cashbar", "hud/timebg",
              "hud/pausebg", "carcontrols"})
            at(path).addComponent<Probe>();
        // Drops what the set-up logged, including any line a probe wrote on being added, so the
        // list starts with the dialog's own effects.
        lines.clear();
    }
};

// One result dialog: the member function to call, the path of the panel it must show, and the time
// scale it leaves behind. Success and failed stop time at 0; timesup and gameover leave it at 1.
struct ResultCase {
    const char* name;
    void (GameDialogs::*call)();
    const char* panel;
    float scaleAfter;
};
// GoogleTest finds this overload through the namespace of ResultCase, so it has to stay beside the
// type; without it a failing case is printed as raw bytes.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

// DialogsTest already brings in ::testing::Test, so the parameter interface alone is added;
// TestWithParam would bring in a second Test base.
class ResultDialogTest : public DialogsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultDialogTest, EffectsInOrder) {
    const ResultCase& c = GetParam();
    runLevel();
    (dialogs().*c.call)();
    // The states give the order of the steps. The interstitial attempt and the hiding of the pause
    // button come while the sound is still on; mute and pause flag are set before the panel
    // appears. The scale is still 1 in the last line, so a dialog that stops time does it after
    // all the switches.
    const std::vector<std::string> expected = {
        "Interstitial is not ready yet",
        "probe controllers/pause off volume 1 paused 0 scale 1",
        std::string("probe ") + c.panel + " on volume 0 paused 1 scale 1",
        "probe dialogs/allBG on volume 0 paused 1 scale 1",
        "probe hud/cashbar off volume 0 paused 1 scale 1",
        "probe hud/timebg off volume 0 paused 1 scale 1",
        "probe hud/pausebg off volume 0 paused 1 scale 1",
        "probe carcontrols off volume 0 paused 1 scale 1",
    };
    // Keeps the log order but skips unrelated lines. Because the whole vector is compared, an
    // extra switch fails the test just as a missing one does.
    std::vector<std::string> got;
    for (const auto& l : lines)
        if (l.rfind("probe ", 0) == 0 || l == "Interstitial is not ready yet") got.push_back(l);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(host::time().timeScale, c.scaleAfter);
    EXPECT_EQ(host::audio().volume(), 0);
    EXPECT_TRUE(TimeController::isGamePaused);

    // No guard against a second call: every effect repeats.
    (dialogs().*c.call)();
    // The objects already stand in their final state by now, so the interstitial line is the sign
    // of the repeat: one line from each call makes 2.
    EXPECT_EQ(count("Interstitial is not ready yet"), 2);
}

// The last argument builds the test name from the row's name, which must therefore be unique and
// hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ResultDialogTest,
    ::testing::Values(ResultCase{"success", &GameDialogs::Dia_Success, "dialogs/success", 0},
                      ResultCase{"failed", &GameDialogs::Dia_Failed, "dialogs/failed", 0},
                      ResultCase{"timesup", &GameDialogs::Dia_TimesUp, "dialogs/timesup", 1},
                      ResultCase{"gameover", &GameDialogs::Dia_GameOver, "dialogs/gameover", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsTest, PausedShowsOrHidesWithoutTouchingFlagsOrTime) {
    runLevel();
    dialogs().Dia_Paused(true);
    dialogs().Dia_Paused(false);
    std::vector<std::string> got;
    for (const auto& l : lines)
        if (l.rfind("probe ", 0) == 0 || l == "Interstitial is not ready yet") got.push_back(l);
    // Hiding is not a full mirror of showing. The second call tries the interstitial again and
    // brings back the HUD and the vehicle controls, but there is no "on" line for
    // controllers/pause, and the volume stays 0.
    const std::vector<std::string> expected = {
        "Interstitial is not ready yet",
        "probe controllers/pause off volume 1 paused 0 scale 1",
        "probe dialogs/paused on volume 0 paused 0 scale 1",
        "probe dialogs/allBG on volume 0 paused 0 scale 1",
        "probe hud/cashbar off volume 0 paused 0 scale 1",
        "probe hud/timebg off volume 0 paused 0 scale 1",
        "probe hud/pausebg off volume 0 paused 0 scale 1",
        "probe carcontrols off volume 0 paused 0 scale 1",
        "Interstitial is not ready yet",
        "probe dialogs/paused off volume 0 paused 0 scale 1",
        "probe dialogs/allBG off volume 0 paused 0 scale 1",
        "probe hud/cashbar on volume 0 paused 0 scale 1",
        "probe hud/timebg on volume 0 paused 0 scale 1",
        "probe hud/pausebg on volume 0 paused 0 scale 1",
        "probe carcontrols on volume 0 paused 0 scale 1",
    };
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_EQ(host::time().timeScale, 1);
    EXPECT_EQ(host::audio().volume(), 0);  // Btn_Resume restores it, not Dia_Paused
}

// The expected value is the larger of the stored one and index - 1, since winning level k (index k
// + 2) opens level k + 1.
struct UnlockCase {
    int index;
    int stored;  // -1: absent
    int expected;
};
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << "index " << c.index << ", stored " << c.stored << ", expected " << c.expected;
}

class UnlockTest : public LevelCycleTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, SuccessRaisesLevelOpenAndNeverLowersIt) {
    const UnlockCase& c = GetParam();
    // For -1 the key is left unwritten, which covers a first win with no stored progress.
    if (c.stored >= 0) host::prefs().setInt(PrefKeys::LevelOpen, c.stored);
    // The ladder ends at index 7, so a case such as index 17 needs the level file opened at a
    // chosen index.
    openLevelAt(c.index);
    frame();
    dialogs().Dia_Success();
    EXPECT_EQ(host::prefs().getInt(PrefKeys::LevelOpen), c.expected);
}

// Index 7 is level 5 and lifts 3 to 6; index 4 would give 3 and leaves 6 alone. Index 6 gives
// exactly the stored 5. Index 17 is level 15 and stores 16, one more than the level list has
// buttons; the list brings that back to 15 when it wakes.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockTest,
                         ::testing::Values(UnlockCase{7, 3, 6}, UnlockCase{4, 6, 6},
                                           UnlockCase{5, 9, 9}, UnlockCase{3, -1, 2},
                                           UnlockCase{17, 15, 16}, UnlockCase{6, 5, 5}));

// The stored value outlives the scene change: level 5 writes 6, then level 2, which would give 3,
// must not overwrite it.
TEST_F(DialogsTest, CompletingThenReplayingAnEarlierLevelKeepsTheUnlock) {
    host::prefs().setInt(PrefKeys::LevelOpen, 3);
    open(7);
    frame();
    dialogs().Dia_Success();
    EXPECT_EQ(host::prefs().getInt(PrefKeys::LevelOpen), 6);
    open(4);
    frame();
    dialogs().Dia_Success();
    EXPECT_EQ(host::prefs().getInt(PrefKeys::LevelOpen), 6);
}

struct ButtonCase {
    const char* name;
    void (GameDialogs::*press)();
    int from;
    int to;
    bool levelAfter;  // the scene it reaches has a dialog host, which sets the time scale to 1
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonTest : public DialogsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, RestoresTheVolumeAndLoadsItsScene) {
    const ButtonCase& c = GetParam();
    open(c.from);
    startCountdown();
    frameOf(0);
    // Failing first leaves volume 0 and time scale 0, so the checks below can tell what a button
    // restores from what it leaves alone.
    dialogs().Dia_Failed();
    // An assertion that stops the test, because the volume check after the press proves nothing
    // unless the sound was off before it.
    ASSERT_EQ(host::audio().volume(), 0);
    (dialogs().*c.press)();
    EXPECT_EQ(host::audio().volume(), 1);
    EXPECT_EQ(host::time().timeScale, 0);  // none of the buttons restores it
    frame();
    EXPECT_EQ(host::scenes().currentIndex(), c.to);
    // The first frame swaps the scene; this one lets a new dialog host start up and set the time
    // scale. Scene 0 has no such host, so there the 0 remains.
    frame();
    EXPECT_EQ(host::time().timeScale, c.levelAfter ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonTest,
                         ::testing::Values(ButtonCase{"main", &GameDialogs::Btn_Main, 4, 0, false},
                                           ButtonCase{"restart", &GameDialogs::Btn_Restart, 4, 4,
                                                      true},
                                           ButtonCase{"next", &GameDialogs::Btn_Next, 4, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogsTest, RestartShowsTheLoadingOverlayUntilTheReload) {
    open(5);
    frame();
    dialogs().Btn_Restart();
    // Has to be read before the next frame, while the old scene and its overlay still exist.
    EXPECT_TRUE(active("dialogs/loading"));
    frame();
    EXPECT_EQ(host::scenes().currentIndex(), 5);
    EXPECT_FALSE(active("dialogs/loading"));  // the fresh copy of the level
}

TEST_F(DialogsTest, NextFromTheLastSceneOfTheLadderLoadsNothing) {
    open(7);
    frame();
    // The index would also be 7 after a reload of the same level; comparing the scene's address
    // rules that out.
    host::Scene* before = &scene();
    dialogs().Btn_Next();
    frame();
    EXPECT_EQ(&scene(), before);
    EXPECT_EQ(host::scenes().currentIndex(), 7);
    EXPECT_TRUE(loggedPrefix("scene: cannot load scene index 8"))
        << ::testing::PrintToString(lines);
}

class CashTest : public LevelCycleTest, public ::testing::WithParamInterface<int> {};

TEST_P(CashTest, ShowsTheStoredCashEveryFrame) {
    open(3);
    frame();
    EXPECT_EQ(at("hud/cashbar/cash").getComponent<host::TextMesh>()->text, "0");
    // Changed while the level is open, so the new text shows that the display reads the store
    // again rather than once at the start. The value -40 must appear with its sign.
    host::prefs().setInt(PrefKeys::myCash, GetParam());
    frame();
    EXPECT_EQ(at("hud/cashbar/cash").getComponent<host::TextMesh>()->text,
              std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Values, CashTest, ::testing::Values(500, 2600, -40));

TEST_F(DialogsTest, StartUpSetsTimeRequestsAnInterstitialAndFindsThePauseButton) {
    host::time().timeScale = 0;  // as the previous level's dialog left it
    open(3);
    frame();
    EXPECT_EQ(host::time().timeScale, 1);
    EXPECT_EQ(dialogs().btn_Paused.get(), scene().find("controllers/pause"));
    std::vector<std::string> ads = callsOf("interstitial.");
    // The size is asserted before the two entries are indexed; then creation has to come before
    // loading.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].rfind("interstitial.create", 0), 0u);
    EXPECT_EQ(ads[1].rfind("interstitial.load", 0), 0u);
}

// A dialog host in a scene without "controllers/pause" and with its panels left unset: each
// missing reference is reported once, the rest of each dialog still happens.
TEST_F(DialogsTest, MissingReferencesAreReportedOnceAndSkipped) {
    // Built by hand to control which references are set: the backdrop is the one panel given, and
    // no object is called "controllers/pause".
    host::Scene built("built", 5);
    host::Object& hostObject = built.createObject("dialog host");
    hostObject.tag = "MainCamera";
    host::Object& backdrop = built.createObject("backdrop");
    // Starts hidden so that finding it active later proves Dia_Failed went on past the unset
    // fields.
    backdrop.setActive(false);
    auto& d = hostObject.addComponent<GameDialogs>();
    d.allBG = backdrop.ref();
    testing_support::stepFrame(built);
    EXPECT_FALSE(d.btn_Paused);

    // Called twice so that a count of 1 below means reported once, not once per call.
    d.Dia_Failed();
    d.Dia_Failed();
    EXPECT_TRUE(backdrop.activeSelf());
    EXPECT_EQ(host::audio().volume(), 0);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(host::time().timeScale, 0);
    for (const char* field : {"failed", "cashbar", "timebg", "pausebg", "carcontrols"})
        EXPECT_EQ(
            count(std::string("scene: built: dialog host: GameDialogs.") + field + " is not set"),
            1)
            << field;
    // The field tmcash belongs to the cash display that runs every frame, so a second frame is
    // what could repeat its report.
    testing_support::stepFrame(built);
    EXPECT_EQ(count("scene: built: dialog host: GameDialogs.tmcash is not set"), 1);
}

}  // namespace
}  // namespace level_cycle_test
