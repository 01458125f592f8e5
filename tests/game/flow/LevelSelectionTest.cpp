// The level list: "LevelOpen" is pulled into range when the list wakes and unlocks that many
// buttons (never more than exist), every tap on a collider clicks, the back key and back button
// return to the main menu, and a level button shows the loading screen, whose bar follows the
// background load of "level" k until that scene replaces the list.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "MenuFlowSupport.h"
#include "flow/LevelSelection.h"
#include "flow/LoadingSpinners.h"
#include "flow/loadingbar.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Time.h"
#include "host/prefs/Prefs.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"

namespace {

using menu_test::MenuFlowTest;

// The helpers look their object up by path at each call, so they stay right after a test reopens
// the scene, where a kept reference would point into the old one.
class LevelSelectionTest : public MenuFlowTest {
  protected:
    LevelSelection& list() { return component<LevelSelection>("LevelSelection"); }
    host::Button& levelButton(int k) {
        return component<host::Button>("Canvas/levels/" + std::to_string(k));
    }
    // Which level buttons are usable, and which still show their lock.
    std::vector<int> usable() {
        // Asks for buttons 1 to 15, so it fits the full list; the test with the short scene checks
        // its three buttons itself.
        std::vector<int> out;
        for (int k = 1; k <= 15; ++k)
            if (levelButton(k).enabled()) out.push_back(k);
        return out;
    }
    // Reads the lock object's own active flag, apart from the button's enabled state, so comparing
    // both lists catches a button that works but still shows its lock.
    std::vector<int> locked() {
        std::vector<int> out;
        for (int k = 1; k <= 15; ++k)
            if (at("Canvas/levels/" + std::to_string(k) + "/lock").activeSelf()) out.push_back(k);
        return out;
    }
    // Both ends are included, and the result is empty when from is above to: with all 15 unlocked,
    // range(16, 15) means no locks are left.
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int k = from; k <= to; ++k) out.push_back(k);
        return out;
    }
};

TEST_F(LevelSelectionTest, StoredProgressIsPulledIntoRangeAndUnlocksThatManyButtons) {
    struct Case {
        int stored;  // -1: absent (first run)
        int kept;    // "LevelOpen" after the list woke
        int unlocked;
    };
    // Absent and 0 become 1, and 16, the value a win on level 15 stores, becomes 15. The number of
    // unlocked buttons is limited separately: 40 stays stored as 40, yet 15 buttons open.
    const Case cases[] = {{-1, 1, 1},   {0, 1, 1},    {1, 1, 1},   {7, 7, 7},
                          {15, 15, 15}, {16, 15, 15}, {40, 40, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Removes the value of the previous row; the -1 row depends on the key being absent.
        host::prefs().clear();
        if (c.stored >= 0) host::prefs().setInt("LevelOpen", c.stored);
        lines.clear();
        open(2);
        // The list logs the number as it was stored, before any correction: 16 is logged for the
        // row that ends with 15, and 0 for an absent key.
        EXPECT_TRUE(logged(std::to_string(c.stored < 0 ? 0 : c.stored)));
        EXPECT_EQ(host::prefs().getInt("LevelOpen"), c.kept);
        EXPECT_EQ(list().levelOpen, c.kept);
        // The stored value is checked before this frame, so the correction has to happen while the
        // scene opens; the buttons are checked after it.
        frame();
        EXPECT_EQ(usable(), range(1, c.unlocked));
        EXPECT_EQ(locked(), range(c.unlocked + 1, 15));
        // The reference ends on the lock of the highest unlocked level, for example levels/7/lock
        // when 7 is stored.
        EXPECT_EQ(list().lockicon.get(),
                  &at("Canvas/levels/" + std::to_string(c.unlocked) + "/lock"));
        for (const std::string& l : lines) EXPECT_EQ(l.rfind("scene: ", 0), std::string::npos) << l;
    }
}

TEST_F(LevelSelectionTest, FirstRunOffersOnlyLevelOneAndLockedButtonsDoNothing) {
    open(2);
    frame();
    EXPECT_EQ(usable(), std::vector<int>{1});
    levelButton(2).click();
    EXPECT_FALSE(at("Canvas/loading").activeSelf());
    // A static member, so it belongs to no single list object; 0 means that no level has been
    // chosen yet.
    EXPECT_EQ(LevelSelection::lnumber, 0);
    levelButton(1).click();
    EXPECT_TRUE(at("Canvas/loading").activeSelf());
    EXPECT_EQ(LevelSelection::lnumber, 1);
}

TEST_F(LevelSelectionTest, EveryTapOnAnyColliderClicksOnce) {
    open(2);
    frame();
    auto& source = component<host::AudioSource>("LevelSelection");
    // A second long, so every click of the test is still sounding.
    list().bsound = host::makeClip("click", 8000, 1, std::vector<std::int16_t>(8000, 100));

    tap("hitbox");
    EXPECT_TRUE(list().check);
    EXPECT_EQ(source.oneShotCount(), 1u);
    tap("other");
    EXPECT_EQ(source.oneShotCount(), 2u);
    // Holding the finger, or tapping empty sky, adds nothing.
    frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Began, screenOf("hitbox")); });
    for (int i = 0; i < 5; ++i)
        frame([&](host::Input& in) {
            // Only the Began frame may click: two taps made 2, this press makes 3, and five
            // stationary frames must leave it at 3.
            in.setTouch(0, host::TouchPhase::Stationary, screenOf("hitbox"));
        });
    EXPECT_EQ(source.oneShotCount(), 3u);
    // Ends the held touch so that the tap below counts as a new one.
    frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Ended, screenOf("hitbox")); });
    // This point hits no collider, so check falls back to false and the count stays at 3.
    tapAt({5, 5});
    EXPECT_FALSE(list().check);
    EXPECT_EQ(source.oneShotCount(), 3u);
}

TEST_F(LevelSelectionTest, BackKeyOnAndroidAndBackButtonReturnToTheMainMenu) {
    open(2);
    frame();
    releaseKey("escape");  // desktop: nothing
    EXPECT_EQ(host::scenes().currentIndex(), 2);
    // The same list stays open and the same key is released again, so the platform is the one
    // thing that differs between the two results.
    host::input().setPlatform(host::Platform::Android);
    releaseKey("escape");
    EXPECT_EQ(host::scenes().currentIndex(), 0);

    open(2);
    frame();
    component<host::Button>("Canvas/back").click();
    // The click requests the scene; the change takes place in the following frame.
    frame();
    EXPECT_EQ(host::scenes().currentIndex(), 0);
}

TEST_F(LevelSelectionTest, ExitDialogPluginIsCreatedOnAndroidOnly) {
    struct Case {
        host::Platform platform;
        int created;
    };
    for (Case c : {Case{host::Platform::Desktop, 0}, Case{host::Platform::Android, 1}}) {
        // Clears what the previous platform left behind, including its recorded calls. The ladder
        // has to be loaded again afterwards, and the platform set before the list opens.
        host::resetProcessState();
        ASSERT_TRUE(host::scenes().loadLadder(fixture("ladder.json")).empty());
        host::input().setPlatform(c.platform);
        open(2);
        frame();
        int classes = 0, creates = 0;
        for (const host::PlatformCall& call : calls()) {
            // Adds 1 for each matching call, so the test demands exactly one class lookup and one
            // CreateExitDialog call on Android, and none of either on desktop.
            classes +=
                call.kind == "java.class" && call.name == "com.corvane.exitdialog.MainActivity";
            creates += call.kind == "java.call" && call.method == "CreateExitDialog";
        }
        EXPECT_EQ(classes, c.created);
        EXPECT_EQ(creates, c.created);
        EXPECT_EQ(list().exitClassObject.isNull(), c.created == 0);
    }
}

// Pressing level 3: the bar shows the load's progress each frame and "level3" (index 5)
// replaces the list; with the time scale left at 0 by a dialog the spinner stands still while
// the bar still moves.
TEST_F(LevelSelectionTest, LevelButtonLoadsItsSceneInTheBackgroundWhileTheBarFollows) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        host::prefs().setInt("LevelOpen", 3);
        open(2);
        frame();
        // Set once the list is running and put back to 1 at the end of the pass, so the next pass
        // opens its list at normal speed.
        host::time().timeScale = scale;
        levelButton(3).click();
        EXPECT_EQ(LevelSelection::lnumber, 3);
        ASSERT_TRUE(at("Canvas/loading").activeSelf());
        frame();  // the bar starts its load
        auto& bar = component<loadingbar>("Canvas/loading/bar");
        auto& fill = component<host::Image>("Canvas/loading/bar");
        // A copy, not a reference, because the spinner's later rotations are compared with this
        // starting one.
        const host::Quaternion spinnerAtStart = at("Canvas/loading/spinner").transform().rotation();
        ASSERT_TRUE(bar.asych.valid());
        std::vector<float> shown, progress;
        // The limit of 100 frames ends the loop if the load never finishes.
        while (host::scenes().currentIndex() == 2 && shown.size() < 100) {
            // Read before the frame, since the bar shows the progress as it stood when that frame
            // began.
            progress.push_back(bar.asych.progress());
            frame();
            // The frame that completes the load replaces the list, and bar and fill belong to the
            // old scene, so they must not be read any more. It also leaves progress one entry
            // longer than shown, which is why the comparison below runs over the size of shown.
            if (host::scenes().currentIndex() != 2) break;
            shown.push_back(fill.fillAmount());
            // Both sides are booleans: at scale 1 the rotation must differ from the start, at
            // scale 0 it must equal it.
            EXPECT_EQ(at("Canvas/loading/spinner").transform().rotation() == spinnerAtStart,
                      scale == 0);
        }
        // With an empty or one-element list the loops below would pass without comparing any
        // growth.
        ASSERT_GE(shown.size(), 5u);
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], progress[i]) << i;
        for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i - 1], shown[i]) << i;
        EXPECT_EQ(host::scenes().currentName(), "level3");
        // Level k sits at index k + 2, so level 3 is scene 5.
        EXPECT_EQ(host::scenes().currentIndex(), 5);
        host::time().timeScale = 1;
    }
}

TEST_F(LevelSelectionTest, FewerButtonsThanLevelsAndUnknownLevelsAreReported) {
    host::prefs().setInt("LevelOpen", 16);
    openFile("levelselection_short.json", 2);
    frame();
    // The second frame gives a report made every frame the chance to show up twice; the counts
    // below demand 1.
    frame();
    const std::string file = "levelselection_short.json: ";
    EXPECT_EQ(count("scene: " + file +
                          "LevelSelection: LevelSelection.levels holds 3 level buttons; the level "
                          "list needs 15"),
              1);
    EXPECT_EQ(count("scene: " + file +
                          "Canvas/levels/3: Button.onClick/0 calls LevelSelection.button(16), but "
                          "the ladder has no scene 'level16'"),
              1);
    // The progress unlocks the buttons that exist.
    EXPECT_EQ(list().levelOpen, 15);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(levelButton(k).enabled()) << k;
        EXPECT_FALSE(at("Canvas/levels/" + std::to_string(k) + "/lock").activeSelf()) << k;
    }
    // Pressing the button of the missing level keeps the list as it is.
    levelButton(3).click();
    // Gives a load time to happen if one had been requested; the index must still be 2 afterwards.
    frame();
    EXPECT_EQ(count("scene: " + file +
                          "LevelSelection: LevelSelection.button(16) names no scene 'level16' in "
                          "the ladder; the loading screen stays hidden"),
              1);
    EXPECT_FALSE(at("Canvas/loading").activeSelf());
    EXPECT_EQ(LevelSelection::lnumber, 0);
    EXPECT_EQ(host::scenes().currentIndex(), 2);
}

TEST_F(LevelSelectionTest, LevelMisplacedInTheLadderIsReported) {
    const std::string ladder = ::testing::TempDir() + "haulage_menu_ladder.json";
    {
        // The inner block closes the stream, which writes the file out before loadLadder reads it.
        std::ofstream out(ladder);
        // With just two scenes ahead of it, level1 lands at index 2 instead of 1 + 2 = 3, and the
        // list itself moves to index 1, which is why open(1) is used below.
        out << R"({"scenes": [
            {"name": "mainmenu", "file": ")"
            << fixture("mainmenu.json") << R"("},
            {"name": "LevelSelection", "file": ")"
            << fixture("levelselection.json") << R"("},
            {"name": "level1", "file": ")"
            << fixture("level.json") << R"("}]})";
    }
    ASSERT_TRUE(host::scenes().loadLadder(ladder).empty());
    open(1);
    frame();
    bool misplaced = false, missing = false;
    // Searches inside the lines, because the report starts with a scene prefix that is not part of
    // the text looked for.
    for (const std::string& l : lines) {
        misplaced |= l.find(
                         "Canvas/levels/1: Button.onClick/0 calls LevelSelection.button(1), but "
                         "scene 'level1' sits at index 2; level k belongs at index k + 2") !=
                     std::string::npos;
        missing |= l.find(
                       "Canvas/levels/15: Button.onClick/0 calls LevelSelection.button(15), "
                       "but the ladder has no scene 'level15'") != std::string::npos;
    }
    EXPECT_TRUE(misplaced);
    // Button 15 stands for the levels this three-scene ladder leaves out.
    EXPECT_TRUE(missing);
    std::remove(ladder.c_str());
}

}  // namespace
