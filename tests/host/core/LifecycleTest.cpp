// Behaviour hook order: Awake, OnEnable, Start before the first Update, activation and
// deactivation during a frame, deferred destruction and weak references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "support/FrameStepper.h"

using namespace host;
using testing_support::stepFrame;

namespace {

// Recorder appends its id and the hook's name to this list from each hook, so a test can compare
// the whole list and catch a missing, extra or misplaced hook. Toggler acts on another object from
// inside the update pass. Between beginBuild and finishBuild no hook runs, which leaves time to
// name, link and switch things off; without a build, a component wakes inside addComponent. The
// list outlives a test, so the fixture empties it before each one.
std::vector<std::string> events;

struct Recorder : Behaviour {
    std::string id = "r";
    void Awake() override { events.push_back(id + ".Awake"); }
    void OnEnable() override { events.push_back(id + ".OnEnable"); }
    void Start() override { events.push_back(id + ".Start"); }
    void Update() override { events.push_back(id + ".Update"); }
    void LateUpdate() override { events.push_back(id + ".LateUpdate"); }
    void OnDisable() override { events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { events.push_back(id + ".OnDestroy"); }
};

// Activates or destroys another object from its Update.
struct Toggler : Behaviour {
    // A weak reference: it reads null once the object is destroyed, and Update then does nothing.
    Ref<Object> target;
    bool activate = true;
    bool destroy = false;
    void Update() override {
        if (!target) return;
        if (destroy)
            scene().destroy(*target);
        else
            target->setActive(activate);
    }
};

// The id is set after addComponent, so hooks carry it only while a build holds them back; outside
// a build Awake and OnEnable have already logged under the default "r".
Recorder& addRecorder(Object& o, std::string id) {
    auto& r = o.addComponent<Recorder>();
    r.id = std::move(id);
    return r;
}

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        events.clear();
    }
};

TEST_F(Lifecycle, BuiltSceneWakesEverythingThenStartsBeforeFirstUpdate) {
    Scene s;
    s.beginBuild();
    Object& a = s.createObject("a");
    addRecorder(a, "a");
    Object& b = s.createObject("b");
    addRecorder(b, "b");
    EXPECT_TRUE(events.empty()) << "no hooks while the scene is being built";
    s.finishBuild();
    stepFrame(s);
    // Waking goes object by object, Awake then OnEnable, while Start, Update and LateUpdate each
    // finish for both objects before the next pass begins.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                                "a.Start", "b.Start", "a.Update", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    Scene s;
    s.beginBuild();
    Object& parent = s.createObject("parent");
    Object& child = s.createObject("child", &parent);
    addRecorder(child, "c");
    // Only the parent is switched off; the child's own flag is untouched, yet it must stay asleep
    // under an inactive ancestor.
    parent.setActive(false);
    s.finishBuild();
    stepFrame(s);
    EXPECT_TRUE(events.empty());
    parent.setActive(true);
    // No frame is stepped after the activation, so both hooks must have run inside setActive.
    // Start is absent because it waits for a frame.
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(events,
              (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}))
        << "Awake runs once";
}

TEST_F(Lifecycle, DisabledBehaviourIsAwakeButNotStartedUntilEnabled) {
    Scene s;
    Object& o = s.createObject("o");
    s.beginBuild();
    auto& r = addRecorder(o, "r");
    // Has to come before finishBuild, or OnEnable would be logged too. Awake depends on the object
    // being active, not on the behaviour being enabled.
    r.setEnabled(false);
    s.finishBuild();
    stepFrame(s);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake"}));
    r.setEnabled(true);
    stepFrame(s);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                "r.LateUpdate"}));
}

TEST_F(Lifecycle, BehavioursWithoutHooksLeaveThePassesAndLaterOnesStillJoinInOrder) {
    struct Quiet : Behaviour {};  // no Update, LateUpdate or OnGUI of its own
    Scene s;
    Object& o = s.createObject("o");
    s.beginBuild();
    o.addComponent<Quiet>();
    addRecorder(o, "a");
    o.addComponent<Quiet>();
    auto& b = addRecorder(o, "b");
    b.setEnabled(false);
    s.finishBuild();
    // These frames get a's Start out of the way while b stays disabled, so after the clear b is
    // the only recorder still to start.
    for (int i = 0; i < 3; ++i) stepFrame(s);
    events.clear();
    b.setEnabled(true);
    stepFrame(s);
    // b.Start precedes a.Update although a was added first, as starting is done before the update
    // pass; b then updates after a, in the order they were added.
    EXPECT_EQ(events, (std::vector<std::string>{"b.OnEnable", "b.Start", "a.Update", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate"}));
    events.clear();
    o.addComponent<Quiet>();
    stepFrame(s);
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectActivatedDuringUpdateWakesAtOnceAndUpdatesNextFrame) {
    Scene s;
    s.beginBuild();
    Object& driver = s.createObject("driver");
    Object& late = s.createObject("late");
    addRecorder(late, "late");
    late.setActive(false);
    auto& t = driver.addComponent<Toggler>();
    t.target = late.ref();
    s.finishBuild();

    stepFrame(s);
    // Even LateUpdate is missed in the frame that woke the object: its Start has not run yet, and
    // that comes at the beginning of the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    events.clear();
    t.target.reset();
    stepFrame(s);
    EXPECT_EQ(events, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectDeactivatedDuringUpdateMissesTheRestOfTheFrame) {
    Scene s;
    s.beginBuild();
    Object& driver = s.createObject("driver");
    Object& victim = s.createObject("victim");
    auto& t = driver.addComponent<Toggler>();
    addRecorder(victim, "v");
    t.target = victim.ref();
    t.activate = false;
    s.finishBuild();
    stepFrame(s);
    // The driver was created first, so it updates before the victim. Start had already run ahead
    // of the update pass; the deactivation then cuts off both Update and LateUpdate.
    EXPECT_EQ(events,
              (std::vector<std::string>{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndClearsWeakReferences) {
    Scene s;
    s.beginBuild();
    Object& driver = s.createObject("driver");
    Object& doomed = s.createObject("doomed");
    Object& child = s.createObject("child", &doomed);
    auto& rec = addRecorder(doomed, "d");
    auto& t = driver.addComponent<Toggler>();
    t.target = doomed.ref();
    t.destroy = true;
    s.finishBuild();

    Ref<Object> weakDoomed = doomed.ref();
    Ref<Object> weakChild = child.ref();
    Ref<Recorder> weakRec = doomed.refTo(&rec);

    // The frame's steps are called singly instead of through stepFrame, so that the state between
    // update and endFrame can be checked.
    s.update();  // the toggler destroys `doomed` here
    EXPECT_TRUE(weakDoomed) << "still there until the end of the frame";
    EXPECT_EQ(s.find("doomed"), nullptr) << "but no longer found";
    s.lateUpdate();
    s.endFrame();
    EXPECT_FALSE(weakDoomed);
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakRec);
    EXPECT_EQ(events.back(), "d.OnDestroy");
    // Only the driver is left: the child was never a root and went with its parent.
    EXPECT_EQ(s.roots().size(), 1u);
    stepFrame(s);  // the toggler's target now reads null: nothing happens
}

TEST_F(Lifecycle, HooksSkipBehavioursAddedDuringThePass) {
    struct Spawner : Behaviour {
        void Update() override {
            if (!spawned) {
                spawned = true;
                // Awake runs inside addComponent, before any id could be set.
                scene().createObject("spawned").addComponent<Recorder>();
            }
        }
        bool spawned = false;
    };
    Scene s;
    s.createObject("spawner").addComponent<Spawner>();
    stepFrame(s);
    // The recorder is added outside a build, so it wakes within the pass that creates it, but its
    // Start waits for the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    stepFrame(s);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                "r.LateUpdate"}));
}

TEST_F(Lifecycle, FindAllWithTagSeesOnlyActiveObjects) {
    Scene s;
    for (int i = 0; i < 3; ++i) s.createObject("car" + std::to_string(i)).tag = "Traffic";
    s.find("car1")->setActive(false);
    // The inactive car1 is left out and the others keep their creation order, so car2 is the
    // second result.
    auto found = s.findAllWithTag("Traffic");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name, "car0");
    EXPECT_EQ(found[1]->name, "car2");
    EXPECT_EQ(s.findWithTag("Traffic")->name, "car0");
    EXPECT_EQ(s.findWithTag("Nothing"), nullptr);
}

}  // namespace
