// The scene manager: loads by index and by name at the end of the frame, the order of hooks
// across a scene change, background loads with their progress, failures that keep the
// running scene, scene files from outside the ladder, and quitting.
#include <algorithm>
#include <fstream>

#include "SceneTestSupport.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"

using namespace host;
using namespace scene_test;

namespace {

// Runs the scene manager against a ladder of seven scenes. A load request only records what is
// wanted; the load step that ends each frame() carries it out, so the tests look at the state on
// both sides of that step. SetUp resets the process and reads the ladder, then start() puts one
// scene in place and empties the hook list, leaving only what happens later to compare. The
// manager, the clock, the log and the hook list are shared by the whole process, so the order of
// calls inside a test matters.
class SceneManagerTest : public SceneTest {
  protected:
    void SetUp() override {
        // The base reset has to come first, so that the ladder is read into the fresh process
        // state.
        SceneTest::SetUp();
        auto problems = scenes().loadLadder(fixture("ladder/ladder.json"));
        ASSERT_TRUE(problems.empty()) << joined(problems);
    }
    // Loads a scene of the ladder the way the game does, and forgets the hooks it ran.
    void start(int index) {
        // The scene wakes in the load step of this frame(), so Awake and OnEnable are already
        // noted when the list is cleared. Start has not run yet and is the first hook a test sees
        // in the next frame.
        ASSERT_TRUE(scenes().loadScene(index));
        ASSERT_TRUE(frame().loaded);
        hooks().clear();
    }
};

TEST_F(SceneManagerTest, LoadsByIndexAndByNameOnlyAtTheEndOfTheFrame) {
    EXPECT_EQ(scenes().ladder().count(), 7);
    EXPECT_EQ(scenes().current(), nullptr);
    EXPECT_EQ(scenes().currentIndex(), -1);
    ASSERT_TRUE(scenes().loadScene(0));
    EXPECT_EQ(scenes().current(), nullptr);  // requested, not applied
    EXPECT_TRUE(scenes().hasPendingLoad());
    // Applies the request without stepping a frame, which shows that the load step alone makes the
    // change.
    EXPECT_TRUE(scenes().applyPendingLoad().loaded);
    EXPECT_EQ(scenes().currentIndex(), 0);
    EXPECT_EQ(scenes().currentName(), "menu");
    EXPECT_EQ(scenes().current()->buildIndex(), 0);
    EXPECT_EQ(scenes().current()->sourceFile(), "menu.json");

    ASSERT_TRUE(scenes().loadScene("level1"));
    // The pointer stays good only until the next load is applied, so it is compared before that
    // and not after.
    Scene* menu = scenes().current();
    testing_support::stepFrame(*menu);  // the rest of the frame still runs on the menu
    EXPECT_EQ(scenes().current(), menu);
    EXPECT_EQ(scenes().currentIndex(), 0);
    EXPECT_TRUE(scenes().applyPendingLoad().loaded);
    EXPECT_EQ(scenes().currentIndex(), 3);
    EXPECT_EQ(scenes().currentName(), "level1");
    EXPECT_FALSE(scenes().hasPendingLoad());
    EXPECT_FALSE(scenes().applyPendingLoad().loaded);  // nothing more to do
}

TEST_F(SceneManagerTest, OldSceneGoesBeforeTheNewOneWakesWithFreshClockAndLog) {
    start(3);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(time().timeSinceLevelLoad, 0.4);
    debugLog("said in level1");
    // Drops what level1 noted during its thirty frames, so the comparison below holds the scene
    // change alone.
    hooks().clear();
    ASSERT_TRUE(scenes().loadScene("list"));
    ASSERT_TRUE(frame().loaded);
    // The old scene is disabled and destroyed in full before the new one has its first Awake.
    // There is no list.Start here, because Start waits for the first frame the new scene runs.
    EXPECT_EQ(hooks(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "list.Awake",
                                                 "list.OnEnable"}));
    EXPECT_EQ(time().timeSinceLevelLoad, 0.0);
    EXPECT_FALSE(Log::instance().contains("said in level1"));
    frame();
    EXPECT_EQ(hooks().back(), "list.Start");
}

TEST_F(SceneManagerTest, LastRequestOfAFrameWinsAndReloadGivesAFreshScene) {
    start(3);
    // A mark on the running scene: if the restart kept any of the old objects, the label would
    // still read "changed" at the end.
    scenes().current()->find("a")->getComponent<Probe>()->label = "changed";
    scenes().loadScene(2);
    // currentIndex() is still 3, since the request for 2 has only been noted. This second request
    // replaces the first, and the single load step that follows loads 3 again.
    scenes().loadScene(scenes().currentIndex());  // a restart
    ASSERT_TRUE(frame().loaded);
    EXPECT_EQ(scenes().currentIndex(), 3);
    EXPECT_EQ(scenes().current()->find("a")->getComponent<Probe>()->label, "level1");
}

TEST_F(SceneManagerTest, RequestsMadeWhileASceneWakesWaitForTheNextFrameEnd) {
    start(2);
    // The chain scene makes its own request while the load step is still busy waking it. That
    // request must outlast the step without being applied in it, so chain is current after one
    // frame and menu after two.
    ASSERT_TRUE(scenes().loadScene("chain"));
    ASSERT_TRUE(frame().loaded);
    EXPECT_EQ(scenes().currentName(), "chain");  // its Awake asked for index 0
    EXPECT_TRUE(scenes().hasPendingLoad());
    ASSERT_TRUE(frame().loaded);
    EXPECT_EQ(scenes().currentName(), "menu");
}

TEST_F(SceneManagerTest, UnknownIndexOrNameIsLoggedAndLoadsNothing) {
    start(0);
    Scene* menu = scenes().current();
    struct Case {
        int index;
        const char* name;  // used when not null
        const char* line;
    };
    // With seven scenes, -1 and 7 are the nearest indices on either side of the valid range 0 to
    // 6. Names must match exactly, so "Menu" does not find "menu". The zeros beside the names are
    // not used.
    const Case cases[] = {
        {-1, nullptr, "scene: cannot load scene index -1: the ladder has scenes 0 to 6"},
        {7, nullptr, "scene: cannot load scene index 7: the ladder has scenes 0 to 6"},
        {1000000, nullptr, "scene: cannot load scene index 1000000: the ladder has scenes 0 to 6"},
        {0, "level99", "scene: cannot load scene 'level99': no scene of that name in the ladder"},
        {0, "", "scene: cannot load scene '': no scene of that name in the ladder"},
        {0, "Menu", "scene: cannot load scene 'Menu': no scene of that name in the ladder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool accepted =
            c.name ? scenes().loadScene(std::string(c.name)) : scenes().loadScene(c.index);
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(Log::instance().contains(c.line));
        // A refused request leaves nothing pending, so this frame's load step has no work and the
        // menu keeps its pointer and its index.
        EXPECT_FALSE(frame().loaded);
        EXPECT_EQ(scenes().current(), menu);
        EXPECT_EQ(scenes().currentIndex(), 0);
    }
    // An unknown name gives a handle that is done and failed at once, before a frame has run.
    SceneLoadHandle h = scenes().loadSceneAsync("level99");
    EXPECT_TRUE(h.isDone());
    EXPECT_TRUE(h.failed());
    EXPECT_FALSE(frame().loaded);
    EXPECT_EQ(scenes().current(), menu);
    EXPECT_TRUE(hooks().size() >= 1 && hooks().front() == "menu.Start");  // it ran on, untouched

    // Index 0 was valid a moment ago; after the reset there is no range to quote, so the message
    // changes too.
    scenes().reset();
    EXPECT_FALSE(scenes().loadScene(0));
    EXPECT_TRUE(Log::instance().contains("scene: cannot load scene index 0: the ladder is empty"));
}

TEST_F(SceneManagerTest, SceneThatFailsToLoadLeavesTheRunningOne) {
    start(0);
    Scene* menu = scenes().current();
    struct Case {
        const char* name;
        const char* problem;
    };
    // Both names are in the ladder, so the requests are accepted. The failure only shows when the
    // load step reads the file: one has a wrong field value, the other cannot be read.
    const Case cases[] = {
        {"broken", "broken.json: /objects/0/components/0/fields/count: expected an integer"},
        {"absent", "absent.json: /: cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scenes().loadScene(std::string(c.name)));  // the name is in the ladder
        SceneLoadResult r = frame();
        EXPECT_FALSE(r.loaded);
        ASSERT_EQ(r.problems.size(), 1u);
        // rfind with position 0 matches only at the start of the text, so whatever follows the
        // given beginning is left open.
        EXPECT_EQ(r.problems[0].text().rfind(c.problem, 0), 0u) << r.problems[0].text();
        EXPECT_TRUE(Log::instance().contains("scene: " + r.problems[0].text()));
        EXPECT_TRUE(Log::instance().contains(std::string("scene: ") + c.name +
                                             ".json: not loaded (1 problem); the running scene "
                                             "stays"));
        EXPECT_EQ(scenes().current(), menu);
        EXPECT_EQ(scenes().currentName(), "menu");
    }
    // A hook from another path would mean that part of the failed scene had woken, and
    // menu.OnDestroy that the running one was given up too early.
    for (const std::string& h : hooks()) EXPECT_EQ(h.rfind("menu.", 0), 0u) << h;
    for (const std::string& h : hooks()) EXPECT_NE(h, "menu.OnDestroy");
}

// Steps frames until the load ends and returns the progress after each one, so the length of the
// result is the number of frames used. The name is checked before the frame because the last frame
// may already swap the scene. The limit of 100 ends the loop if a load never finishes.
std::vector<float> progressUntilDone(SceneLoadHandle& h, const std::string& stayingScene) {
    std::vector<float> seen;
    for (int i = 0; i < 100 && !h.isDone(); ++i) {
        EXPECT_EQ(scenes().currentName(), stayingScene);  // the old scene runs meanwhile
        frame();
        seen.push_back(h.progress());
    }
    return seen;
}

TEST_F(SceneManagerTest, BackgroundLoadProgressesInFixedStepsAndReplacesWhenDone) {
    start(2);
    SceneLoadHandle h = scenes().loadSceneAsync("level1");
    EXPECT_TRUE(h.valid());
    EXPECT_FALSE(h.isDone());
    EXPECT_EQ(h.progress(), 0.0f);
    std::vector<float> seen = progressUntilDone(h, "list");
    // Five objects take ten steps; the load still spreads over the ten-frame minimum.
    std::vector<float> expected;
    // The comparison is exact, so each value is one division, k / 10. Adding 0.1 again and again
    // would gather rounding errors.
    for (int k = 1; k < 10; ++k) expected.push_back(static_cast<float>(k) / 10.0f);
    expected.push_back(1.0f);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(h.isDone());
    EXPECT_FALSE(h.failed());
    EXPECT_EQ(scenes().currentName(), "level1");
    EXPECT_EQ(scenes().currentIndex(), 3);
    // The new scene woke only once the old one was gone, at the frame end it was done.
    ASSERT_GE(hooks().size(), 4u);
    // Only the last four hooks are compared, because the old scene ran its Start earlier, during
    // the wait. The size check above keeps end() - 4 inside the list.
    EXPECT_EQ(
        std::vector<std::string>(hooks().end() - 4, hooks().end()),
        (std::vector<std::string>{"list.OnDisable", "list.OnDestroy", "a.Awake", "a.OnEnable"}));
    // Building in the background must not wake objects early or twice.
    EXPECT_EQ(std::count(hooks().begin(), hooks().end(), "a.Awake"), 1);
    EXPECT_TRUE(Log::instance().sinceSceneStart().empty());
}

TEST_F(SceneManagerTest, BackgroundLoadFrameCountFollowsThePacing) {
    struct Case {
        AsyncPacing pacing;
        int frames;  // level1: 5 objects, 10 steps, plus the frame that reads the file
    };
    // Frames are one for reading the file plus the ten steps divided by the steps per frame,
    // rounded up, but not fewer than the minimum. So {2, 1} takes 1 + 5 = 6, {3, 1} takes 1 + 4 =
    // 5 and {200, 1} takes 1 + 1 = 2, while {200, 10} is stretched to 10. {0, 0} still moves one
    // step a frame: 1 + 10 = 11.
    const Case cases[] = {{{200, 10}, 10}, {{2, 1}, 6}, {{3, 1}, 5}, {{200, 1}, 2}, {{0, 0}, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pacing.stepsPerFrame) + " " +
                     std::to_string(c.pacing.minFrames));
        start(0);
        scenes().setAsyncPacing(c.pacing);
        SceneLoadHandle h = scenes().loadSceneAsync(3);
        std::vector<float> seen = progressUntilDone(h, "menu");
        EXPECT_EQ(static_cast<int>(seen.size()), c.frames);
        for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
        EXPECT_EQ(scenes().currentName(), "level1");
        // Puts a default pacing back, so that no case's values outlast its pass.
        scenes().setAsyncPacing({});
    }
}

TEST_F(SceneManagerTest, BackgroundLoadThatFailsKeepsTheRunningScene) {
    start(0);
    Scene* menu = scenes().current();
    SceneLoadHandle h = scenes().loadSceneAsync("broken");
    progressUntilDone(h, "menu");
    EXPECT_TRUE(h.isDone());
    EXPECT_TRUE(h.failed());
    ASSERT_EQ(h.problems().size(), 1u);
    EXPECT_EQ(h.problems()[0].text(),
              "broken.json: /objects/0/components/0/fields/count: expected an integer");
    // A failed load counts as done, yet its progress stays short of 1, so only failed() tells the
    // two endings apart.
    EXPECT_LT(h.progress(), 1.0f);
    EXPECT_EQ(scenes().current(), menu);
}

TEST_F(SceneManagerTest, FileFromOutsideTheLadderReportsTheGivenIndex) {
    // openFile loads at once, with no frame in between. The index is simply what the caller gives:
    // 2 belongs to another scene of the ladder, and 2 + 1 then leads to level1.
    SceneLoadResult r = scenes().openFile(fixture("round_trip.json"), 2);
    ASSERT_TRUE(r.loaded) << joined(r.problems);
    EXPECT_EQ(scenes().currentIndex(), 2);
    EXPECT_EQ(scenes().currentName(), "round_trip");
    EXPECT_EQ(scenes().current()->buildIndex(), 2);
    ASSERT_TRUE(scenes().loadScene(scenes().currentIndex() + 1));  // "next" goes to the ladder
    ASSERT_TRUE(frame().loaded);
    EXPECT_EQ(scenes().currentName(), "level1");
    EXPECT_EQ(scenes().currentIndex(), 3);
}

TEST_F(SceneManagerTest, QuitIsRecordedUntilTheProcessIsReset) {
    EXPECT_FALSE(scenes().quitRequested());
    // Quitting only sets a flag that can be read back; the process goes on until someone acts on
    // it.
    scenes().quit();
    EXPECT_TRUE(scenes().quitRequested());
    resetProcessState();
    EXPECT_FALSE(scenes().quitRequested());
}

TEST_F(SceneManagerTest, BadLadderIsReportedAndThePreviousOneStays) {
    auto path = std::filesystem::temp_directory_path() / "haulage_bad_ladder.json";
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each text breaks one rule. The last one stops after 12 characters, so the parser reports
    // column 13, where the input ends.
    const Case cases[] = {
        {"[]", "haulage_bad_ladder.json: /: a ladder file holds {\"scenes\": [...]}"},
        {R"({"scenes": {}})", "haulage_bad_ladder.json: /scenes: expected a list of scenes"},
        {R"({"scenes": [3]})", "haulage_bad_ladder.json: /scenes/0: expected {\"name\""},
        {R"({"scenes": [{"name": "a"}]})",
         "haulage_bad_ladder.json: /scenes/0: a ladder entry needs a \"file\""},
        {R"({"scenes": [{"name": 1, "file": "a.json"}]})",
         "haulage_bad_ladder.json: /scenes/0/name: expected a text"},
        {R"({"scenes": [{"name": "a", "file": "a.json"}, {"name": "a", "file": "b.json"}]})",
         "haulage_bad_ladder.json: /scenes/1/name: the scene name 'a' is already used at "
         "/scenes/0"},
        {R"({"scenes": [{"name": "a", "file": "a.json", "index": 3}]})",
         "haulage_bad_ladder.json: /scenes/0/index: unknown key 'index'"},
        {R"({"scenes": [)", "haulage_bad_ladder.json: /: malformed JSON at line 1, column 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before loadLadder reads it. Opening it again in the next pass empties the file first.
        std::ofstream(path) << c.text;
        auto problems = scenes().loadLadder(path);
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].text().rfind(c.problem, 0), 0u) << joined(problems);
        EXPECT_TRUE(Log::instance().contains("scene: " + problems[0].text()));
        // Count and index still come from the ladder read in SetUp. Even the duplicate case, whose
        // first entry is valid, takes over nothing.
        EXPECT_EQ(scenes().ladder().count(), 7);
        EXPECT_EQ(scenes().ladder().indexOf("level1"), 3);
    }
    std::filesystem::remove(path);
}

}  // namespace
