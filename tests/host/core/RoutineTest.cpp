// Routines: waits in scaled time, time scale 0, several at once, stop rules.
#include <gtest/gtest.h>

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "support/FrameStepper.h"

using namespace host;
using testing_support::stepFrame;
using testing_support::stepFrames;

namespace {

// The routines of this component push a line to its log as they pass each wait, and the tests step
// frames of 1/60 s, then read the log and the count of running routines to see how far each one
// got. The fixture adds the component outside any build, so it is live at once and can start
// routines before the first frame. The time scale is shared by the whole process, so the fixture
// sets it to 1 before and after each test.
struct Sequencer : Behaviour {
    std::vector<std::string> log;
    Routine twoSteps() {
        log.push_back("begin");
        co_await Wait(0.1f);
        log.push_back("after 0.1");
        co_await Wait(1.0f);
        log.push_back("after 1.1");
    }
    Routine byName() {
        log.push_back("named");
        co_return;
    }
    Routine stopsEverything() {
        co_await NextFrame{};
        // Stops the very routine that is running. The next line still uses the routine's own
        // state, so that state must survive until the body ends.
        StopAllCoroutines();
        log.push_back("stopped from inside");
    }
    Routine untilFlag() {
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag seen");
    }
    bool flag = false;
    // Only byName is bound, so it is the one routine that can be started by a string; another name
    // makes StartCoroutine return false.
    static void bind(Binder<Sequencer>& b) { b.routine("byName", &Sequencer::byName); }
};
HOST_REGISTER_COMPONENT(Sequencer, "TestSequencer");

class Routines : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        time().timeScale = 1;
    }
    void TearDown() override { time().timeScale = 1; }
    // Must be declared before seq, whose initialiser uses it: members are built in declaration
    // order.
    Scene scene;
    Sequencer& seq = scene.createObject("seq").addComponent<Sequencer>();
};

TEST_F(Routines, RunsToFirstWaitAtOnceThenWaitsScaledTime) {
    seq.StartCoroutine(seq.twoSteps());
    EXPECT_EQ(seq.log, (std::vector<std::string>{"begin"}));
    stepFrames(scene, 5);
    EXPECT_EQ(seq.log.size(), 1u) << "5 frames are less than 0.1 s";
    stepFrame(scene);
    EXPECT_EQ(seq.log.back(), "after 0.1") << "the sixth frame of 1/60 s makes 0.1 s";
    // The second wait counts from the frame that ended the first: 59 frames make about 0.983 s,
    // and the 60th reaches 1.0 s.
    stepFrames(scene, 59);
    EXPECT_EQ(seq.log.size(), 2u);
    stepFrame(scene);
    EXPECT_EQ(seq.log.back(), "after 1.1");
    EXPECT_EQ(seq.runningRoutines(), 0u);
}

TEST_F(Routines, TimeScaleZeroHoldsThem) {
    seq.StartCoroutine(seq.twoSteps());
    time().timeScale = 0;
    stepFrames(scene, 600);
    EXPECT_EQ(seq.log.size(), 1u);
    time().timeScale = 1;
    stepFrames(scene, 6);
    EXPECT_EQ(seq.log.back(), "after 0.1");
}

TEST_F(Routines, SeveralRunAtOnceAndStartByName) {
    seq.StartCoroutine(seq.twoSteps());
    seq.StartCoroutine(seq.twoSteps());
    EXPECT_TRUE(seq.StartCoroutine("byName"));
    EXPECT_FALSE(seq.StartCoroutine("noSuchRoutine"));
    // Two, not three: byName has no wait, so it ran to its end inside StartCoroutine.
    EXPECT_EQ(seq.runningRoutines(), 2u);
    stepFrames(scene, 6);
    EXPECT_EQ(std::count(seq.log.begin(), seq.log.end(), "after 0.1"), 2);
    EXPECT_EQ(std::count(seq.log.begin(), seq.log.end(), "named"), 1);
}

TEST_F(Routines, DeactivatingTheObjectStopsThemDisablingTheBehaviourDoesNot) {
    seq.StartCoroutine(seq.twoSteps());
    seq.setEnabled(false);
    stepFrames(scene, 6);
    EXPECT_EQ(seq.log.back(), "after 0.1") << "a disabled behaviour's routines run on";
    seq.object().setActive(false);
    EXPECT_EQ(seq.runningRoutines(), 0u);
    seq.object().setActive(true);
    // Switching the object back on does not resume the routine. 120 frames are 2 s, well past the
    // 1 s wait that was pending.
    stepFrames(scene, 120);
    EXPECT_EQ(seq.log.back(), "after 0.1");
}

TEST_F(Routines, CannotStartOnInactiveObject) {
    seq.object().setActive(false);
    EXPECT_FALSE(seq.StartCoroutine(seq.twoSteps()));
    // Not even "begin" is logged: calling twoSteps only creates the routine, and its body runs
    // once StartCoroutine accepts it.
    EXPECT_TRUE(seq.log.empty());
}

TEST_F(Routines, StopAllFromInsideARoutineIsSafe) {
    seq.StartCoroutine(seq.twoSteps());
    seq.StartCoroutine(seq.stopsEverything());
    stepFrame(scene);
    EXPECT_EQ(seq.log.back(), "stopped from inside");
    EXPECT_EQ(seq.runningRoutines(), 0u);
    // Long enough for twoSteps to have logged both of its later lines had it survived the stop.
    stepFrames(scene, 120);
    EXPECT_EQ(seq.log.back(), "stopped from inside");
}

TEST_F(Routines, WaitUntilChecksEachFrame) {
    seq.StartCoroutine(seq.untilFlag());
    stepFrames(scene, 10);
    EXPECT_TRUE(seq.log.empty());
    seq.flag = true;
    stepFrame(scene);
    EXPECT_EQ(seq.log, (std::vector<std::string>{"flag seen"}));
}

TEST_F(Routines, StartedLateOnABehaviourThatHadNoneTheyStillRun) {
    // The frame keeps the list of behaviours holding routines between frames: a routine that a
    // quiet behaviour starts later must join it.
    seq.StartCoroutine(seq.untilFlag());
    stepFrames(scene, 3);
    Sequencer& late = scene.createObject("late").addComponent<Sequencer>();
    stepFrames(scene, 3);
    late.StartCoroutine(late.untilFlag());
    stepFrame(scene);
    late.flag = true;
    stepFrame(scene);
    EXPECT_EQ(late.log, (std::vector<std::string>{"flag seen"}));
}

TEST_F(Routines, DestroyingTheOwnerEndsThem) {
    seq.StartCoroutine(seq.twoSteps());
    scene.destroy(seq.object());
    // The first frame removes the object at its end; the rest run past both waits, where a
    // surviving routine would resume on a destroyed owner.
    stepFrames(scene, 120);
    EXPECT_TRUE(scene.roots().empty());
}

}  // namespace
