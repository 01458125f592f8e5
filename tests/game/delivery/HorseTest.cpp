// The horse transport: each scene index's two goal rules, the walkers swapped on the dialog
// host, the truck taking over, the success dialog 1 s after the last delivery, repeated
// contacts, and goals reached through the physics events.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "delivery/HorseWorking.h"
#include "delivery/JoystickWalkers.h"
#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Physics.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "packages/vehicle/FollowCamera.h"
#include "packages/vehicle/VehicleButtons.h"
#include "packages/vehicle/VehicleDrive.h"
#include "support/FrameStepper.h"

namespace horse_test {
namespace {

using Rule = HorseWorking::Rule;

// Counts how often its object is switched on.
struct ShownCount : host::Behaviour {
    // Adds one each time the object is enabled, so a dialog hidden and shown again reads 2, which
    // a plain active check could not tell from 1.
    int shown = 0;
    void OnEnable() override { ++shown; }
};

// Each name is used three ways: as the scene object's name, as the key in the fixture's object
// map, and as the HorseWorking field that field() and the registry look up. A name added here also
// needs an entry in field(), where at() throws for an unknown one.
const std::vector<std::string> kFields = {
    "horseplayer1", "horseplayer2", "horsedummy1", "horsedummy2",  "destination1",
    "destination2", "joystick1",    "joystick2",   "arrow1",       "arrow2",
    "arrow3",       "truckdummy",   "truckdrive",  "truckcontrol", "truckcam"};

class HorseFixture : public ::testing::Test {
  protected:
    // The process state is reset before anything is logged or built, since the log and the clock
    // are shared between tests. The source file name set here is the one the expected log lines
    // start with.
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
        scene.setSourceFile("horses.json");
        for (const std::string& f : kFields) objects[f] = &scene.createObject(f);
        // The goals the horses touch lie inside their markers.
        goal1 = &scene.createObject("destination", objects["destination1"]);
        // The goal names run one behind their markers: "destination" under destination1 triggers
        // the first rule of a scene index, "destination 1" under destination2 the second.
        goal2 = &scene.createObject("destination 1", objects["destination2"]);
        makeTruckButtons();
        objects["truckcam"]->addComponent<vehicle::FollowCamera>();
        objects["truckdrive"]->addComponent<host::Rigidbody>();

        host::Object& cam = scene.createObject("Main Camera");
        cam.tag = "MainCamera";
        dialogs = &cam.addComponent<GameDialogs>();
        success = &scene.createObject("success", &cam);
        // Hidden before the counter is attached, so that building the scene adds nothing to the
        // number of times the dialog counts as shown.
        success->setActive(false);
        successShown = &success->addComponent<ShownCount>();
        dialogs->success = success->ref();
        horseWalker = &cam.addComponent<JoystickEvent1>();
        boyWalker = &cam.addComponent<JoystickEvent>();

        // One rule set on each walking horse, both pointing at the same objects.
        horse1 = &addRules(*objects["horseplayer1"]);
        horse2 = &addRules(*objects["horseplayer2"]);
    }

    // Binds each field to the object of the same name, so several handlers act on one shared set
    // of objects. The object map must be filled first, because a missing key would yield a null
    // pointer that is dereferenced here.
    HorseWorking& addRules(host::Object& o) {
        auto& h = o.addComponent<HorseWorking>();
        for (const std::string& f : kFields) *field(h, f) = objects[f]->ref();
        return h;
    }
    static host::Ref<host::Object>* field(HorseWorking& h, const std::string& name) {
        // A table of pointers to members lets the tests set or clear a field by its name. It is
        // static, so it is built once on the first call.
        static const std::map<std::string, host::Ref<host::Object> HorseWorking::*> members = {
            {"horseplayer1", &HorseWorking::horseplayer1},
            {"horseplayer2", &HorseWorking::horseplayer2},
            {"horsedummy1", &HorseWorking::horsedummy1},
            {"horsedummy2", &HorseWorking::horsedummy2},
            {"destination1", &HorseWorking::destination1},
            {"destination2", &HorseWorking::destination2},
            {"joystick1", &HorseWorking::joystick1},
            {"joystick2", &HorseWorking::joystick2},
            {"arrow1", &HorseWorking::arrow1},
            {"arrow2", &HorseWorking::arrow2},
            {"arrow3", &HorseWorking::arrow3},
            {"truckdummy", &HorseWorking::truckdummy},
            {"truckdrive", &HorseWorking::truckdrive},
            {"truckcontrol", &HorseWorking::truckcontrol},
            {"truckcam", &HorseWorking::truckcam}};
        return &(h.*members.at(name));
    }

    // Builds the five driving buttons under truckcontrol, so it has to run after the object map is
    // filled. The image pointers are kept for imagesShown().
    void makeTruckButtons() {
        auto& set = objects["truckcontrol"]->addComponent<vehicle::VehicleButtons>();
        for (host::Ref<host::Button>* b :
             {&set.race, &set.brake, &set.handbrake, &set.left, &set.right}) {
            host::Object& o = scene.createObject("button", objects["truckcontrol"]);
            auto& button = o.addComponent<host::Button>();
            auto& image = o.addComponent<host::Image>();
            // Starting disabled makes an enabled image proof that the truck handover switched it
            // on.
            image.setEnabled(false);
            images.push_back(&image);
            *b = o.refTo(&button);
        }
    }

    // The first horse walking, as a level starts: horse 1 first unless `horse2First`.
    void firstHorsePhase(bool horse2First) {
        // Clears the whole set first, then turns on one horse's goal, arrow and joystick by adding
        // the number to the name: with horse 1 first, "arrow" + "1" gives arrow1. Both horses are
        // on, so the second one's handler can already receive contacts.
        for (auto& [name, o] : objects) o->setActive(false);
        const char* n = horse2First ? "2" : "1";
        for (std::string f : {"horseplayer1", "horseplayer2"}) objects[f]->setActive(true);
        for (std::string f : {"destination", "arrow", "joystick"}) objects[f + n]->setActive(true);
        objects["truckdummy"]->setActive(true);
        horseWalker->setEnabled(!horse2First);
        boyWalker->setEnabled(horse2First);
    }

    // Sends the contact through the object that carries the handler instead of calling the handler
    // directly, so the object's active state counts as it does in play. Just the touched object is
    // filled in; the controller and collider of the hit stay at their defaults.
    void touch(HorseWorking& h, host::Object& what) {
        host::ControllerColliderHit hit;
        hit.object = &what;
        h.object().dispatchControllerColliderHit(hit);
    }
    // The name must be one of kFields: operator[] would insert a null pointer for another name and
    // this line would dereference it.
    bool on(const std::string& f) { return objects[f]->activeSelf(); }
    bool imagesShown() const {
        for (host::Image* i : images)
            if (!i->enabled()) return false;
        return true;
    }
    // Adds up both horses, so a result of 1 also rules out one sequence on each. Handlers on extra
    // rigs are not included and have to be asked themselves.
    int pending() const {
        return static_cast<int>(horse1->runningRoutines() + horse2->runningRoutines());
    }
    void frames(int n) { testing_support::stepFrames(scene, n); }
    // Counts matching lines since SetUp marked the scene start, which lets a test check that a
    // message came once and not merely that it came.
    static int linesWith(const std::string& part) {
        int n = 0;
        for (const auto& l : host::Log::instance().sinceSceneStart())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    // The index 3 given here is a starting value; the tests set their own with setBuildIndex()
    // before the first contact. The raw pointers below refer to objects and components in this
    // scene.
    host::Scene scene{"horses", 3};
    std::map<std::string, host::Object*> objects;
    host::Object* goal1 = nullptr;
    host::Object* goal2 = nullptr;
    std::vector<host::Image*> images;
    GameDialogs* dialogs = nullptr;
    host::Object* success = nullptr;
    ShownCount* successShown = nullptr;
    JoystickEvent1* horseWalker = nullptr;
    JoystickEvent* boyWalker = nullptr;
    HorseWorking* horse1 = nullptr;
    HorseWorking* horse2 = nullptr;
};

// ---- the table: every listed index, both goals, and indices without a row -----------------

struct RowCase {
    int index;
    Rule onFirst, onSecond;
};
// GoogleTest finds this by its name and uses it in failure messages, where a struct it cannot
// print would show up as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << "index " << c.index;
}

// Each object the rule switches starts the other way round, so every step shows; the rest
// must be left alone.
struct Outcome {
    // Maps an object's name to the active state it must end in. A name that is absent means the
    // rule must not touch that object.
    std::map<std::string, bool> objects;
    bool horseWalker = false;  // JoystickEvent1 enabled afterwards (when walkersSwapped)
    bool walkersSwapped = false;
    bool truck = false;
    // The two endings exclude each other: a truck handover starts no success sequence, and a win
    // leaves the truck alone.
    bool wins = false;
};

Outcome outcomeOf(Rule r) {
    Outcome o;
    // With "1", "2" and true, horse 1 and its goal, arrow and joystick go off, its dummy comes on,
    // and the goal, arrow and joystick of horse 2 come on. horseplayer2 is not listed, so the test
    // also demands that it is left as it was.
    const auto switchTo = [&](const char* from, const char* to, bool horseWalker) {
        const std::string f = from, t = to;
        o.objects = {{"destination" + f, false}, {"arrow" + f, false},
                     {"horsedummy" + f, true},   {"joystick" + f, false},
                     {"arrow" + t, true},        {"destination" + t, true},
                     {"joystick" + t, true},     {"horseplayer" + f, false}};
        o.walkersSwapped = true;
        o.horseWalker = horseWalker;
    };
    // A win lists just three objects, so the horse and its dummy must stay untouched. With the
    // truck, seven more are added: for "2" these are horsedummy2, horseplayer2, the four truck
    // objects that come on, and truckdummy, which goes off.
    const auto last = [&](const char* h, bool truck) {
        const std::string n = h;
        o.objects = {{"joystick" + n, false}, {"arrow" + n, false}, {"destination" + n, false}};
        if (truck) {
            o.objects["horsedummy" + n] = true;
            o.objects["horseplayer" + n] = false;
            for (const char* f : {"truckcam", "truckcontrol", "truckdrive", "arrow3"})
                o.objects[f] = true;
            o.objects["truckdummy"] = false;
        }
        o.truck = truck;
        o.wins = !truck;
    };
    switch (r) {
        case Rule::None:
            break;
        case Rule::SwitchTo2:
            switchTo("1", "2", true);
            break;
        case Rule::SwitchTo1:
            switchTo("2", "1", false);
            break;
        case Rule::Truck2:
            last("2", true);
            break;
        case Rule::Truck1:
            last("1", true);
            break;
        case Rule::Win2:
            last("2", false);
            break;
        case Rule::Win1:
            last("1", false);
            break;
    }
    return o;
}

// Runs each index once per goal: 19 rows times 2 goals make 38 cases.
class HorseRowTest : public HorseFixture,
                     public ::testing::WithParamInterface<std::tuple<RowCase, int>> {};

TEST_P(HorseRowTest, EachGoalAppliesItsRuleAndNothingElse) {
    const auto& [c, goal] = GetParam();
    scene.setBuildIndex(c.index);
    // A handler on an object of its own, so that no start state of the horses silences it.
    host::Object& rig = scene.createObject("rig");
    HorseWorking& h = addRules(rig);
    const Outcome want = outcomeOf(goal == 0 ? c.onFirst : c.onSecond);
    // For SwitchTo2, destination1 must end off and so starts on, while arrow2 must end on and so
    // starts off. Objects the rule does not name start on and must still be on afterwards.
    for (auto& [name, o] : objects)
        o->setActive(want.objects.count(name) ? !want.objects.at(name) : true);
    // The walkers start opposite to the wanted end state. For a rule without a swap the wanted
    // flag is false, so horseWalker starts on and boyWalker off, and both must stay that way.
    horseWalker->setEnabled(!want.horseWalker);
    boyWalker->setEnabled(want.horseWalker);

    touch(h, goal == 0 ? *goal1 : *goal2);

    for (const std::string& f : kFields) {
        // Objects missing from the expected outcome fall back to true, the state they were given
        // above.
        const bool expected = want.objects.count(f) ? want.objects.at(f) : true;
        EXPECT_EQ(on(f), expected) << f;
    }
    if (want.walkersSwapped) {
        EXPECT_EQ(horseWalker->enabled(), want.horseWalker);
        EXPECT_EQ(boyWalker->enabled(), !want.horseWalker);
    } else {
        EXPECT_EQ(horseWalker->enabled(), !want.horseWalker);  // untouched
        EXPECT_EQ(boyWalker->enabled(), want.horseWalker);
    }
    EXPECT_EQ(imagesShown(), want.truck);
    // Read before a frame passes: a win must leave one routine waiting at once, and the other
    // rules none.
    EXPECT_EQ(h.runningRoutines(), want.wins ? 1u : 0u);
    // One second is 60 frames; the extra frame puts the check clearly past it, so a dialog that is
    // still hidden is not just late.
    frames(61);
    EXPECT_EQ(success->activeSelf(), want.wins);
    // With each field bound, a handler that logs anything here has complained about a complete
    // scene.
    EXPECT_EQ(linesWith("HorseWorking"), 0);
}

// Combine pairs each row with goal 0, which touches the first goal, and goal 1, which touches the
// second. Index 16, for example, gives Truck1 in one case and SwitchTo1 in the other.
INSTANTIATE_TEST_SUITE_P(
    SceneIndices, HorseRowTest,
    ::testing::Combine(
        ::testing::Values(
            RowCase{3, Rule::SwitchTo2, Rule::Truck2}, RowCase{10, Rule::SwitchTo2, Rule::Truck2},
            RowCase{4, Rule::Win1, Rule::SwitchTo1}, RowCase{9, Rule::Win1, Rule::SwitchTo1},
            RowCase{11, Rule::Win1, Rule::SwitchTo1}, RowCase{6, Rule::SwitchTo2, Rule::Win2},
            RowCase{7, Rule::SwitchTo2, Rule::Win2}, RowCase{13, Rule::SwitchTo2, Rule::Win2},
            RowCase{14, Rule::SwitchTo2, Rule::Win2}, RowCase{17, Rule::SwitchTo2, Rule::Win2},
            RowCase{16, Rule::Truck1, Rule::SwitchTo1},
            // no row: nothing happens
            RowCase{0, Rule::None, Rule::None}, RowCase{2, Rule::None, Rule::None},
            RowCase{5, Rule::None, Rule::None}, RowCase{8, Rule::None, Rule::None},
            RowCase{12, Rule::None, Rule::None}, RowCase{15, Rule::None, Rule::None},
            RowCase{18, Rule::None, Rule::None}, RowCase{-1, Rule::None, Rule::None}),
        ::testing::Values(0, 1)));

// ---- whole missions, played with a handler on each horse ------------------------------------

TEST_F(HorseFixture, FirstDeliveryLeavesHorseOneStandingAndHandsEverythingToHorseTwo) {
    scene.setBuildIndex(3);
    firstHorsePhase(false);
    // At index 3 the first goal is SwitchTo2, so a single contact has to do the whole handover.
    touch(*horse1, *goal1);
    EXPECT_FALSE(on("horseplayer1"));
    EXPECT_TRUE(on("horsedummy1"));
    EXPECT_FALSE(on("destination1"));
    EXPECT_FALSE(on("arrow1"));
    EXPECT_FALSE(on("joystick1"));
    EXPECT_TRUE(on("arrow2"));
    EXPECT_TRUE(on("destination2"));
    EXPECT_TRUE(on("joystick2"));
    EXPECT_TRUE(on("horseplayer2"));
    EXPECT_TRUE(horseWalker->enabled());
    EXPECT_FALSE(boyWalker->enabled());
    // The handler sits on the horse that was switched off, so it goes inactive along with it, and
    // later contacts are left to horse 2's handler.
    EXPECT_FALSE(horse1->isActiveAndEnabled());
    EXPECT_TRUE(horse2->isActiveAndEnabled());
}

TEST_F(HorseFixture, HorseTwoFirstSwapsTheWalkersBack) {
    // Index 16 runs the other way round: its second goal is SwitchTo1, so horse 2 delivers first.
    scene.setBuildIndex(16);
    firstHorsePhase(true);
    touch(*horse2, *goal2);
    EXPECT_TRUE(on("joystick1"));
    EXPECT_FALSE(on("joystick2"));
    EXPECT_FALSE(horseWalker->enabled());
    EXPECT_TRUE(boyWalker->enabled());
    EXPECT_TRUE(on("horsedummy2"));
    EXPECT_FALSE(on("horseplayer2"));
}

TEST_F(HorseFixture, TruckTakesOverAfterTheSecondHorse) {
    scene.setBuildIndex(10);
    firstHorsePhase(false);
    touch(*horse1, *goal1);
    frames(1);
    // Index 10 maps this goal to Truck2. The checks below cover the sum of both contacts, which is
    // why objects of horse 1 are among them.
    touch(*horse2, *goal2);
    frames(1);
    for (const char* f : {"joystick1", "joystick2", "arrow1", "arrow2", "destination2",
                          "horseplayer2", "truckdummy"})
        EXPECT_FALSE(on(f)) << f;
    for (const char* f :
         {"horsedummy1", "horsedummy2", "truckcam", "truckcontrol", "truckdrive", "arrow3"})
        EXPECT_TRUE(on(f)) << f;
    EXPECT_TRUE(imagesShown());
    auto* follow = objects["truckcam"]->getComponent<vehicle::FollowCamera>();
    // SetUp gives the camera no target, so both the drivable truck and its rigid body must have
    // been assigned during the handover.
    EXPECT_EQ(follow->target.get(), objects["truckdrive"]);
    EXPECT_EQ(follow->targetBody.get(), objects["truckdrive"]->getComponent<host::Rigidbody>());
    // Two seconds, twice the delay of a win, so a success sequence started by mistake would have
    // shown its dialog by now.
    frames(120);
    EXPECT_FALSE(success->activeSelf());  // the truck's own goal ends the level
}

TEST_F(HorseFixture, TruckButtonsNamedByTheDrivableTruckAreShownToo) {
    // A controls panel without the set: the set the drivable truck names is shown.
    scene.setBuildIndex(16);
    auto* set = objects["truckcontrol"]->getComponent<vehicle::VehicleButtons>();
    host::Object& panel = scene.createObject("plain panel");
    // Replaces the reference on horse 1's handler alone; the panel has no button set, so the
    // images can be reached just through the truck's VehicleDrive.
    horse1->truckcontrol = panel.ref();
    objects["truckdrive"]->addComponent<vehicle::VehicleDrive>().buttons =
        objects["truckcontrol"]->refTo(set);
    firstHorsePhase(false);
    // At index 16 the first goal is Truck1, so the truck takes over on this contact without a
    // switch before it.
    touch(*horse1, *goal1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(imagesShown());
}

// ---- the win ---------------------------------------------------------------------------------

TEST_F(HorseFixture, SuccessDialogOneSecondAfterTheLastDelivery) {
    scene.setBuildIndex(6);
    firstHorsePhase(false);
    frames(1);
    touch(*horse1, *goal1);
    // Horse 2 delivers in the same frame as horse 1; at index 6 the first contact is SwitchTo2 and
    // this one Win2, which starts the one-second wait.
    touch(*horse2, *goal2);
    EXPECT_FALSE(on("joystick2"));
    EXPECT_FALSE(on("arrow2"));
    EXPECT_FALSE(on("destination2"));
    EXPECT_TRUE(on("horseplayer2"));  // the winning horse stays where it is
    frames(59);                       // 59/60 s
    EXPECT_FALSE(success->activeSelf());
    EXPECT_EQ(host::time().timeScale, 1.0f);
    // The 60th frame completes the second. The dialog then also stops the game, which is why the
    // time scale is compared on both sides of this step.
    frames(1);
    EXPECT_TRUE(success->activeSelf());
    EXPECT_EQ(host::time().timeScale, 0.0f);
}

TEST_F(HorseFixture, PausedGameHoldsTheSuccessSequence) {
    scene.setBuildIndex(4);
    firstHorsePhase(true);
    frames(1);
    touch(*horse2, *goal2);
    touch(*horse1, *goal1);
    // The wait counts scaled time, so 120 frames at scale 0 add nothing to it, and the full 60
    // frames are still needed after the game resumes.
    host::time().timeScale = 0;
    frames(120);
    EXPECT_FALSE(success->activeSelf());
    host::time().timeScale = 1;
    frames(60);
    EXPECT_TRUE(success->activeSelf());
}

// ---- repeated contacts -----------------------------------------------------------------------

// A goal touched again (same move, later frames, or by the other horse's handler) starts no
// second success sequence, so the dialog comes once.
TEST_F(HorseFixture, RepeatedWinContactsStartOneSequenceAndOneDialog) {
    scene.setBuildIndex(7);
    firstHorsePhase(false);
    frames(1);
    touch(*horse1, *goal1);
    // Three contacts without a frame between them must leave one waiting routine, so the guard has
    // to work at once and not from the next frame on.
    for (int i = 0; i < 3; ++i) touch(*horse2, *goal2);
    EXPECT_EQ(pending(), 1);
    frames(30);
    touch(*horse2, *goal2);
    // The other handler sees it too, as a scene with a trigger on the rig would.
    objects["horseplayer1"]->setActive(true);
    // The switch turned horse 1 off, so it was enabled again just above to let its handler receive
    // this. pending() adds both handlers, so 1 means the second handler knows of the sequence the
    // first one started.
    touch(*horse1, *goal2);
    EXPECT_EQ(pending(), 1);
    // This makes 60 frames since the first winning contact. Had a contact at frame 30 restarted
    // the wait, the dialog would not be up yet and the count would be 0.
    frames(30);
    EXPECT_EQ(successShown->shown, 1);
    // Even with the game running on after the dialog, nothing is left to show it again.
    success->setActive(false);
    // The dialog set the scale to 0. Left like that, a wrongly started second wait could not run
    // out, and the check below would pass without proving anything.
    host::time().timeScale = 1;
    touch(*horse2, *goal2);
    frames(120);
    EXPECT_EQ(successShown->shown, 1);
    EXPECT_EQ(pending(), 0);
}

TEST_F(HorseFixture, RepeatedSwitchContactsChangeNothingMore) {
    scene.setBuildIndex(13);
    firstHorsePhase(false);
    host::ControllerColliderHit hit;
    hit.object = goal1;
    // One move reporting the goal twice: the second arrives after the horse is gone.
    objects["horseplayer1"]->dispatchControllerColliderHit(hit);
    // The first dispatch has switched the horse off, so this one must neither repeat the switch
    // nor log a complaint.
    objects["horseplayer1"]->dispatchControllerColliderHit(hit);
    EXPECT_TRUE(on("joystick2"));
    EXPECT_TRUE(horseWalker->enabled());
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(linesWith("HorseWorking"), 0);
}

// ---- other names, physics events, scene-data faults ------------------------------------------

TEST_F(HorseFixture, OtherNamesAreIgnored) {
    scene.setBuildIndex(3);
    firstHorsePhase(false);
    // Near misses in case, trailing space, number and spacing, plus an empty name: the goal names
    // have to match exactly. "destination1" is also the name of the marker around the goal.
    for (const char* name : {"Destination", "destination ", "destination 2", "destination1", ""}) {
        host::Object& o = scene.createObject(name);
        touch(*horse1, o);
    }
    EXPECT_TRUE(on("horseplayer1"));
    EXPECT_TRUE(on("joystick1"));
    EXPECT_FALSE(on("joystick2"));
}

TEST_F(HorseFixture, WalkingIntoTheGoalWithTheCharacterControllerDelivers) {
    scene.setBuildIndex(3);
    firstHorsePhase(false);
    host::Object& horse = *objects["horseplayer1"];
    auto& capsule = horse.addComponent<host::CharacterController>();
    // The box is 1 deep and centred at z = 3, so its near face is at 2.5. Steps of 0.1 reach it in
    // at most 25 moves, well within the 60 allowed.
    goal1->transform().setPosition({0, 1, 3});
    auto& wall = goal1->addComponent<host::BoxCollider>();
    wall.size = {4, 2, 1};
    frames(1);
    // Stops as soon as the horse is switched off. No contact is dispatched by hand here, so the
    // delivery has to come out of Move() itself.
    for (int i = 0; i < 60 && horse.activeSelf(); ++i) {
        capsule.Move({0, 0, 0.1f});
        frames(1);
    }
    EXPECT_FALSE(on("horseplayer1"));
    EXPECT_TRUE(on("joystick2"));
}

TEST_F(HorseFixture, TriggerGoalDelivers) {
    scene.setBuildIndex(6);
    firstHorsePhase(false);
    auto& trigger = goal1->addComponent<host::BoxCollider>();
    trigger.isTrigger = true;
    // A trigger event passes a collider and no controller hit, so the goal has to be recognised
    // from the object the collider sits on.
    horse1->object().dispatchTriggerEnter(trigger);
    EXPECT_TRUE(on("joystick2"));
    EXPECT_FALSE(on("horseplayer1"));
}

TEST_F(HorseFixture, EmptyFieldsAreReportedOnceAndTheOtherStepsStillRun) {
    scene.setBuildIndex(3);
    firstHorsePhase(false);
    // Clears the fields of horse 1's handler only. Both belong to the SwitchTo2 steps, so the
    // checks below show that an empty reference is reported and skipped while the remaining steps
    // go on.
    horse1->arrow2 = {};
    horse1->horsedummy1 = {};
    touch(*horse1, *goal1);
    const std::string head = "scene: horses.json: horseplayer1: HorseWorking.";
    EXPECT_TRUE(host::Log::instance().contains(head + "arrow2 is not set"));
    EXPECT_TRUE(host::Log::instance().contains(head + "horsedummy1 is not set"));
    EXPECT_TRUE(on("joystick2"));
    EXPECT_TRUE(on("destination2"));
    EXPECT_FALSE(on("horseplayer1"));

    // Every truck field empty: reported, nothing else happens.
    HorseWorking& bare = addRules(scene.createObject("rig"));
    for (const std::string& f : kFields) *field(bare, f) = {};
    touch(bare, *goal2);
    // The second contact meets the same empty fields; the count of 1 below shows that a missing
    // field is not reported again for the same handler.
    touch(bare, *goal2);
    EXPECT_EQ(linesWith("HorseWorking.truckcam is not set"), 1);
}

TEST_F(HorseFixture, MissingDialogHostOrWalkersAreReported) {
    scene.setBuildIndex(6);
    firstHorsePhase(false);
    host::Object& cam = dialogs->object();
    // The host stays active and keeps its walkers and dialogs; without the tag the handler no
    // longer finds it.
    cam.tag = "Untagged";
    touch(*horse1, *goal1);
    EXPECT_TRUE(host::Log::instance().contains(
        "scene: horses.json: horseplayer1: HorseWorking found no active object tagged "
        "\"MainCamera\" to swap the walkers on"));
    EXPECT_TRUE(on("joystick2"));  // the other steps of the switch ran

    // This is the winning contact of index 6. The frames after it let the one-second wait run out,
    // so the missing host is met at the end of the sequence too.
    touch(*horse2, *goal2);
    frames(61);
    EXPECT_TRUE(host::Log::instance().contains(
        "scene: horses.json: horseplayer2: HorseWorking found no active object tagged "
        "\"MainCamera\" for Dia_Success"));
    EXPECT_FALSE(success->activeSelf());
}

TEST_F(HorseFixture, BoundForSceneData) {
    const auto* type = host::Registry::instance().find("HorseWorking");
    ASSERT_NE(type, nullptr);
    // Scene data refers to fields by name, so a field renamed in the class but not registered
    // under the old name fails here.
    for (const std::string& f : kFields) EXPECT_NE(type->field(f), nullptr) << f;
    EXPECT_NE(type->routine("lvlcomplt"), nullptr);
    scene.setBuildIndex(9);
    firstHorsePhase(true);
    frames(1);
    // Starts the sequence by its registered name with no goal touched; the dialog must still come
    // 60 frames later.
    EXPECT_TRUE(horse2->StartCoroutine("lvlcomplt"));
    frames(60);
    EXPECT_TRUE(success->activeSelf());
}

}  // namespace
}  // namespace horse_test
