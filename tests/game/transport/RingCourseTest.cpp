// The ring courses and the two-car hand-over: the chain of names and successors, the arrow
// that follows each ring, the tenth ring's win, and the goals that hand over or win.
#include <cctype>
#include <map>

#include "TransportFixture.h"
#include "packages/vehicle/FollowCamera.h"
#include "transport/CarsWorking.h"
#include "transport/TargetPod.h"

namespace transport_test {
namespace {

// Turns a ring number into the matching member, so that tests can loop over the rings. k must lie
// between 1 and 19; ring 1 is entry 0.
Ref<Object> CarsWorking::*ringField(int k) {
    static Ref<Object> CarsWorking::*const fields[] = {
        &CarsWorking::ring1,  &CarsWorking::ring2,  &CarsWorking::ring3,  &CarsWorking::ring4,
        &CarsWorking::ring5,  &CarsWorking::ring6,  &CarsWorking::ring7,  &CarsWorking::ring8,
        &CarsWorking::ring9,  &CarsWorking::ring10, &CarsWorking::ring11, &CarsWorking::ring12,
        &CarsWorking::ring13, &CarsWorking::ring14, &CarsWorking::ring15, &CarsWorking::ring16,
        &CarsWorking::ring17, &CarsWorking::ring18, &CarsWorking::ring19};
    return fields[k - 1];
}

// The first ring carries no number: 1 gives "Ring", 2 gives "Ring 2". "Ring 1" is not a ring name
// at all.
std::string ringName(int k) {
    return k == 1 ? "Ring" : "Ring " + std::to_string(k);
}

class CourseFixture : public TransportFixture {
  protected:
    // Opens the scene, so it has to run before a test creates its cars and volumes.
    void base(int index) {
        open(index);
        host = &dialogHost("Main Camera", true);
        arrow = &object("arrow");
        arrow->transform().setPosition({0, 5, 0});
        pod = &arrow->addComponent<TargetPod>();
        sceneTarget = &object("scene target");
        // Far off to the side of the track, and not a ring, so a test can tell whether the arrow
        // still has the target it was given or has been pointed elsewhere.
        sceneTarget->transform().setPosition({100, 0, 0});
        pod->arrowTarget = sceneTarget->ref();
    }
    // Sets the two role flags and the link to the arrow; the remaining fields stay empty until the
    // test binds what it needs.
    CarsWorking& carsWorking(Object& car, bool one, bool two) {
        auto& cw = car.addComponent<CarsWorking>();
        cw.car1 = one;
        cw.car2 = two;
        cw.arrowtruck = arrow->ref();
        return cw;
    }
    // Pushes `car` along +z until it stops, goes inactive or passes `z`.
    void drive(Object& car, float z, float speed = 10) {
        // The velocity is set once and the car coasts from there. The limit of 2000 frames ends
        // the loop if none of the stop conditions is met.
        auto* rb = car.getComponent<Rigidbody>();
        rb->setVelocity({0, 0, speed});
        for (int i = 0;
             i < 2000 && car.activeSelf() && !rb->isKinematic && car.transform().position().z < z;
             ++i)
            frame();
    }
    Object* target() { return pod->arrowTarget.get(); }

    Object* host = nullptr;
    Object* arrow = nullptr;
    TargetPod* pod = nullptr;
    Object* sceneTarget = nullptr;
};

// ---- the chain: one ring entered, by name and scene index ---------------------------------

struct ChainCase {
    int index;
    const char* entered;
    const char* lit;  // the field whose object the step switches on; "" for none
};

// The same ring can lead to different places: "Ring 9" lights ring10 at index 15 but the
// destination at index 8, and "Ring 19" lights destination2 at index 17 but nothing at index 5.
const ChainCase kChain[] = {
    // Ring course.
    {5, "Ring", "ring2"},
    {5, "Ring 2", "ring3"},
    {10, "Ring 8", "ring9"},
    {15, "Ring 9", "ring10"},
    {5, "Ring 11", ""},
    {5, "Ring 19", ""},
    // Two-car course.
    {3, "Ring", "ring2"},
    {4, "Ring 8", "ring9"},
    {8, "Ring 9", "destination"},
    {9, "Ring 10", ""},
    {11, "Ring 11", "ring12"},
    {16, "Ring 18", "ring19"},
    {17, "Ring 19", "destination2"},
    // No rings at all.
    {6, "Ring", ""},
    {7, "Ring 9", ""},
    // Names match exactly.
    {5, "Ring 02", ""},
    {3, "ring 2", ""},
    {3, "Ring2", ""},
    {3, "Ring 1", ""},
    {3, "Ring 20", ""},
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << "\"" << c.entered << "\" at scene index " << c.index;
}

class RingChainTest : public CourseFixture, public ::testing::WithParamInterface<ChainCase> {};

// Enters a single volume with the given name and checks every slot that could have been lit, so a
// wrong successor and an extra one both fail.
TEST_P(RingChainTest, EnteringARingLightsItsSuccessor) {
    const ChainCase& c = GetParam();
    base(c.index);
    Object& car = vehicle("car", {0, 0, 0});
    CarsWorking& cw = carsWorking(car, true, false);
    std::map<std::string, Object*> slots;
    for (int k = 1; k <= CarsWorking::kRings; ++k) {
        Object& s = inactive("slot " + std::to_string(k));
        // About 1000 units ahead, so the car cannot run into the slot it has just lit and set off
        // a second step.
        s.transform().setPosition({0, 0, 1000.0f + k});
        cw.*ringField(k) = s.ref();
        slots["ring" + std::to_string(k)] = &s;
    }
    slots["destination"] = &inactive("slot destination");
    slots["destination2"] = &inactive("slot destination2");
    cw.destination = slots["destination"]->ref();
    cw.destination2 = slots["destination2"]->ref();
    // This volume is not bound to any ring field: the step has to recognise it by its name and
    // switch off the object that was entered.
    Object& v = volume(c.entered, {0, 0, 10});
    frame();
    // Read after the first frame, because at index 5 the start of the component already moves the
    // arrow from the scene's target to ring 1.
    Object* before = target();
    drive(car, 16);

    const std::string lit = c.lit;
    // An empty `lit` equals no field name, so in those cases each slot must still be off.
    for (auto& [field, o] : slots) EXPECT_EQ(o->activeSelf(), field == lit) << field;
    // The entered ring goes out just when a successor was lit; otherwise it stays.
    EXPECT_EQ(v.activeSelf(), lit.empty());
    if (lit.empty())
        EXPECT_EQ(target(), before);
    else
        EXPECT_EQ(target(), slots[lit]);
    // No case in the table is a win. The tenth ring of a ring course, which stops the car, is
    // covered by RingCourseTest.
    EXPECT_FALSE(car.getComponent<Rigidbody>()->isKinematic);
}

INSTANTIATE_TEST_SUITE_P(Chain, RingChainTest, ::testing::ValuesIn(kChain), [](const auto& info) {
    std::string n = "index" + std::to_string(info.param.index) + "_";
    // Test names allow no spaces, so the second case becomes "index5_Ring_2_1". The position at
    // the end keeps names apart when two entered names turn into the same text.
    for (char ch : std::string(info.param.entered)) n += std::isalnum(ch) ? ch : '_';
    return n + "_" + std::to_string(info.index);
});

TEST(RingNames, OnlyExactNamesAreRings) {
    EXPECT_EQ(CarsWorking::ringNumber("Ring"), 1);
    EXPECT_EQ(CarsWorking::ringNumber("Ring 2"), 2);
    EXPECT_EQ(CarsWorking::ringNumber("Ring 12"), 12);
    EXPECT_EQ(CarsWorking::ringNumber("Ring 19"), 19);
    // Several of these would get through a lenient number parser: the leading zero, the plus sign,
    // the trailing space and the trailing letter. 0 means "not a ring".
    for (const char* n : {"Ring 1", "Ring 02", "Ring 20", "ring", "Ring ", "Ring2", " Ring 3",
                          "Ring 3 ", "Ring +4", "Ring 0", "Ring 100", "Ring 2x", "Ring -2"})
        EXPECT_EQ(CarsWorking::ringNumber(n), 0) << n;
}

// ---- a whole ring course -------------------------------------------------------------------

class RingCourseTest : public CourseFixture {
  protected:
    // Rings "Ring" .. "Ring 10" every 10 m along +z; only the first is lit.
    CarsWorking& course(int index) {
        // Both car flags stay false in the courses built here, so the win at the tenth ring does
        // not depend on them.
        base(index);
        car = &vehicle("car", {0, 0, 0});
        CarsWorking& cw = carsWorking(*car, false, false);
        for (int k = 1; k <= 10; ++k) {
            // Here the volumes themselves are bound to the ring fields, so each ring lit by the
            // chain is one the car can really enter next.
            rings[k] = &volume(ringName(k), {0, 0, 10.0f * k});
            rings[k]->setActive(k == 1);
            cw.*ringField(k) = rings[k]->ref();
        }
        return cw;
    }
    Object* car = nullptr;
    // Eleven entries, so that ring k sits at index k; entry 0 stays null.
    Object* rings[11] = {};
};

TEST_F(RingCourseTest, LevelThreeDrivesThroughTenRingsWithTheArrowFollowing) {
    course(5);
    frame();
    EXPECT_EQ(target(), rings[1]);  // only scene index 5 points the arrow at the first ring
    // Starts with the first target and then records each change, giving the order in which the
    // arrow moved.
    std::vector<Object*> targets{target()};
    auto* rb = car->getComponent<Rigidbody>();
    rb->setVelocity({0, 0, 10});
    // The tenth ring at z 100 is about 10 s away, or 600 frames of 1/60 s; 900 leaves room to
    // spare. The loop normally ends when the win makes the body kinematic.
    for (int i = 0; i < 900 && !rb->isKinematic; ++i) {
        frame();
        if (target() != targets.back()) {
            targets.push_back(target());
            // The arrow has turned towards its new target by the next frame.
            frame();
            const Vector3 want =
                (target()->transform().position() - arrow->transform().position()).normalized();
            // Both vectors have length 1, so a dot product above 0.999 means the arrow points
            // within about 2.6 degrees of the ring.
            EXPECT_GT(dot(arrow->transform().forward(), want), 0.999f);
        }
    }
    ASSERT_TRUE(rb->isKinematic);
    // The half-open range gives rings 1 to 10. Comparing whole lists rules out skipped rings,
    // repeats and a further target after the tenth.
    std::vector<Object*> expected(rings + 1, rings + 11);
    EXPECT_EQ(targets, expected);
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(rings[k]->activeSelf()) << k;
    const float stoppedAt = car->transform().position().z;
    // The car stops on touching the volume, before it reaches the ring's centre.
    EXPECT_LT(stoppedAt, 100);

    // The success dialog comes 1 s after the win: not yet at 0.95 s, but there by 1 s plus one
    // frame, the frame allowing for time that advances in steps.
    seconds(0.95);
    EXPECT_FALSE(successShown(*host));
    seconds(0.05 + 1.0 / 60);
    EXPECT_TRUE(successShown(*host));
    EXPECT_FLOAT_EQ(car->transform().position().z, stoppedAt);
}

TEST_F(RingCourseTest, OtherRingCoursesKeepTheScenesArrowUntilTheFirstRing) {
    for (int index : {10, 15}) {
        // Each pass opens a new scene and replaces `car` and `rings`, so nothing carries over from
        // index 10 to 15.
        course(index);
        frame();
        EXPECT_EQ(target(), sceneTarget) << index;
        // Ends between ring 1 at z 10 and ring 2 at z 20, so just one step of the chain has run.
        drive(*car, 12);
        EXPECT_EQ(target(), rings[2]) << index;
    }
}

TEST_F(RingCourseTest, TheChainGoesOnFromALaterRingReachedFirst) {
    course(5);
    // Rings 1 and 5 change places in effect: the car meets "Ring 5" first. The chain must go on
    // from the name entered, not from a count of rings passed, and ring 1 stays lit because it was
    // never reached.
    rings[1]->transform().setPosition({0, 0, 80});
    rings[5]->transform().setPosition({0, 0, 10});
    rings[5]->setActive(true);
    frame();
    drive(*car, 14);
    EXPECT_FALSE(rings[5]->activeSelf());
    EXPECT_TRUE(rings[6]->activeSelf());
    EXPECT_EQ(target(), rings[6]);
    EXPECT_TRUE(rings[1]->activeSelf());
}

TEST_F(RingCourseTest, AGoalOnTheRingCourseDoesNothing) {
    course(5);
    Object& goal = volume("Destination", {0, 0, 5}, {6, 4, 1});
    goal.tag = "Destination";
    frame();
    drive(*car, 7);
    EXPECT_TRUE(goal.activeSelf());
    EXPECT_FALSE(car->getComponent<Rigidbody>()->isKinematic);
    // Longer than the 1 s a win would take to show its dialog, yet too short for a real win: the
    // car coasts from z 7 to about 27, far from the tenth ring at 100.
    seconds(2);
    EXPECT_FALSE(successShown(*host));
}

TEST_F(RingCourseTest, MissingSuccessorIsReported) {
    CarsWorking& cw = course(5);
    // Cleared before the first frame. Entering ring 1 must still switch that ring off, and the
    // empty field is reported by object and field name.
    cw.ring2.reset();
    frame();
    drive(*car, 14);
    EXPECT_FALSE(rings[1]->activeSelf());
    EXPECT_TRUE(logged("scene: transport: car: CarsWorking.ring2 is not set"));
}

// ---- two cars: the first goal hands over, the second wins ------------------------------------

struct TwoCarCase {
    int index;
    bool carOneFirst;
    const char* litAtHandOver;  // "ring11" or "destination2"
};

void PrintTo(const TwoCarCase& c, std::ostream* os) {
    *os << "scene index " << c.index;
}

class TwoCarTest : public CourseFixture, public ::testing::WithParamInterface<TwoCarCase> {};

// Plays the course through twice over: the first car reaches its goal and is replaced, then the
// second reaches its own and wins. Both goals have the same name and tag, so the outcome depends
// on which car arrives.
TEST_P(TwoCarTest, FirstGoalHandsOverAndSecondGoalWins) {
    const TwoCarCase& c = GetParam();
    base(c.index);
    Object& one = vehicle("car 1", {0, 0, 0});
    // 50 units to the side, so that neither car can touch the other's goal on its way along z.
    Object& two = vehicle("car 2", {50, 0, 0});
    Object& camera = object("car camera");
    auto& follow = camera.addComponent<vehicle::FollowCamera>();
    Object& first = c.carOneFirst ? one : two;
    Object& second = c.carOneFirst ? two : one;
    // The camera starts on the first car, so the later check proves that the hand-over moved it.
    follow.follow(first);
    second.setActive(false);
    Object& fake1 = object("car 1 fake");
    fake1.setActive(false);
    Object& fake2 = object("car 2 fake");
    Object& ring11 = inactive("ring 11");
    Object& firstGoal = volume("Destination", first.transform().position() + Vector3{0, 0, 20});
    firstGoal.tag = "Destination";
    Object& secondGoal = volume("Destination", second.transform().position() + Vector3{0, 0, 20});
    secondGoal.tag = "Destination";
    // At these indices the hand-over itself must light the second goal, so it starts switched off.
    // In the other cases the hand-over lights ring 11 and the goal is simply left on, which lets
    // the second car win without driving the rings between.
    const bool secondGoalLitByHandOver = std::string(c.litAtHandOver) == "destination2";
    if (secondGoalLitByHandOver) secondGoal.setActive(false);
    // Both cars get the same references and differ just in their flags: car 1 has car1 set, car 2
    // has car2 set.
    for (auto [car, isOne] : {std::pair{&one, true}, std::pair{&two, false}}) {
        CarsWorking& cw = carsWorking(*car, isOne, !isOne);
        cw.car1original = one.ref();
        cw.car2original = two.ref();
        cw.car1fake = fake1.ref();
        cw.car2fake = fake2.ref();
        cw.carcamera = camera.ref();
        cw.ring11 = ring11.ref();
        cw.destination2 = secondGoal.ref();
    }
    frame();

    drive(first, 30);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(first.getComponent<CarsWorking>()->enabled());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(firstGoal.activeSelf());
    EXPECT_EQ(follow.target.get(), &second);
    // The camera keeps the target's body in a field of its own; if that were left behind, it would
    // still refer to the car that was switched off.
    EXPECT_EQ(follow.targetBody.get(), second.getComponent<Rigidbody>());
    // Was off at the start, so it must have been switched on whichever car went first.
    EXPECT_TRUE(fake1.activeSelf());
    EXPECT_EQ(fake2.activeSelf(), c.carOneFirst);  // car 1 taking over hides car 2's look-alike
    EXPECT_EQ(ring11.activeSelf(), !secondGoalLitByHandOver);
    EXPECT_TRUE(secondGoal.activeSelf());
    // Handing over is not winning: the first car is not frozen, and 2 s later, twice the delay of
    // a win, there is still no dialog.
    EXPECT_FALSE(first.getComponent<Rigidbody>()->isKinematic);
    seconds(2);
    EXPECT_FALSE(successShown(*host));

    drive(second, 30);
    EXPECT_TRUE(second.getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(secondGoal.activeSelf());
    seconds(0.95);
    EXPECT_FALSE(successShown(*host));
    seconds(0.05 + 1.0 / 60);
    EXPECT_TRUE(successShown(*host));
}

// Indices 6 and 7 have no rings, so their hand-over lights the second goal directly; the others go
// on with ring 11.
const TwoCarCase kTwoCar[] = {
    {3, true, "ring11"},   {14, true, "ring11"},       {11, false, "ring11"},
    {17, false, "ring11"}, {6, false, "destination2"}, {7, false, "destination2"},
};

INSTANTIATE_TEST_SUITE_P(SceneIndices, TwoCarTest, ::testing::ValuesIn(kTwoCar),
                         [](const auto& info) {
                             return "index" + std::to_string(info.param.index);
                         });

class TwoCarFlagsTest : public CourseFixture {};

// Both flags on one car: the goal hands over and wins in the same event; the win still comes,
// though the car that reached the goal has been switched off.
TEST_F(TwoCarFlagsTest, BothFlagsHandOverAndWinAtOnce) {
    base(3);
    Object& one = vehicle("car 1", {0, 0, 0});
    Object& two = inactive("car 2");
    // Car 2 is a bare object here, not a vehicle. It needs a body for the win to freeze, and
    // without gravity it does not fall.
    two.addComponent<Rigidbody>().useGravity = false;
    Object& camera = object("car camera");
    camera.addComponent<vehicle::FollowCamera>();
    CarsWorking& cw = carsWorking(one, true, true);
    cw.car1original = one.ref();
    cw.car2original = two.ref();
    cw.car1fake = inactive("car 1 fake").ref();
    cw.ring11 = inactive("ring 11").ref();
    cw.carcamera = camera.ref();
    Object& goal = volume("Destination", {0, 0, 20});
    goal.tag = "Destination";
    frame();
    drive(one, 30);
    EXPECT_FALSE(one.activeSelf());
    EXPECT_TRUE(two.activeSelf());
    // Car 1 entered the goal, but the freeze is expected on car 2, which has just taken over.
    EXPECT_TRUE(two.getComponent<Rigidbody>()->isKinematic);
    seconds(1.05);
    EXPECT_TRUE(successShown(*host));
}

TEST_F(TwoCarFlagsTest, NeitherFlagMeansGoalsDoNothing) {
    base(3);
    Object& car = vehicle("car", {0, 0, 0});
    // Index 3 is a two-car course, so the missing flags alone must be what keeps the goal from
    // acting.
    carsWorking(car, false, false);
    Object& goal = volume("Destination", {0, 0, 20});
    goal.tag = "Destination";
    frame();
    drive(car, 30);
    EXPECT_TRUE(goal.activeSelf());
    EXPECT_TRUE(car.activeSelf());
    // Half a second beyond the delay of a win, so a dialog that was merely late would be caught.
    seconds(1.5);
    EXPECT_FALSE(successShown(*host));
}

}  // namespace
}  // namespace transport_test
