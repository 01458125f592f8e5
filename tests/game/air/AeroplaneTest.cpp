// The aeroplane's goal and obstacle ray (both variants), their endings, and PlaneController.
#include <gtest/gtest.h>

#include "AirFixture.h"
#include "air/AeroplaneFunctions.h"
#include "air/PlaneController.h"

namespace air_test {
namespace {

// Two variants of the plane's watcher, and the trigger-driven PlaneController, are run through
// simulated time to see which dialog comes up and when. AeroplaneFunctions casts its ray along the
// plane's forward axis and AeroplaneFunctions1, the twin, along its up axis; the tag of what is
// hit decides between nothing, success and failure. A test builds the scene, places tagged
// obstacles on an axis, then advances by seconds or frames. Where a test calls SetUp again, it
// wants a fresh scene for its next case.
class AeroplaneTest : public AirFixture {
  protected:
    // A plane at the origin carrying the watcher, with its arrow, goal marker, blast template
    // (far away) and blast position.
    template <class W>
    W& plane(Quaternion heading = Quaternion::identity()) {
        dialogHost();
        Object& p = object("plane");
        p.transform().setRotation(heading);
        auto& w = p.addComponent<W>();
        Object& arrow = object("arrow");
        Object& goal = object("goalMarker");
        blast_ = &object("blast");
        blast_->transform().setPosition({0, -500, 0});
        Object& at = object("blastpos");
        // Away from both the plane and the template, so a copy's position shows that it was placed
        // here.
        at.transform().setPosition({4, 5, 6});
        w.plane = p.ref();
        w.arrow = arrow.ref();
        w.destination = goal.ref();
        w.blast = blast_->ref();
        w.blastpos = at.ref();
        return w;
    }
    Object& named(const std::string& n) { return *scene().find(n); }
    // The template itself is not counted: tests expect 0 while it is in the scene.
    int blasts() { return copiesOf("blast", *blast_); }

    Object* blast_ = nullptr;
};

struct GoalCase {
    bool twin;
    float gap;
    bool wins;
};

TEST_F(AeroplaneTest, GoalWithinTwoUnitsAlongTheTestedAxisWins) {
    for (GoalCase c : {GoalCase{false, 1.9f, true}, GoalCase{false, 2.5f, false},
                       GoalCase{true, 1.9f, true}, GoalCase{true, 2.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "twin " << c.twin << " gap " << c.gap);
        // A won case leaves its dialog, its log lines and possibly a stopped clock behind, any of
        // which would spoil the next one.
        SetUp();
        // Both arms of the conditional need one type, so each variant is cast to the shared base.
        AeroplaneWatch& w = c.twin ? static_cast<AeroplaneWatch&>(plane<AeroplaneFunctions1>())
                                   : static_cast<AeroplaneWatch&>(plane<AeroplaneFunctions>());
        const Vector3 axis = c.twin ? Vector3::up() : Vector3::forward();
        obstacle("goal", "lvlcmplt", {}, axis, c.gap);
        // Long enough for the slower of the two success sequences, which waits 1 s.
        seconds(1.2);
        EXPECT_EQ(w.completing(), c.wins);
        EXPECT_EQ(successShown(), c.wins);
        EXPECT_EQ(named("goalMarker").activeSelf(), !c.wins);
        EXPECT_EQ(named("arrow").activeSelf(), !c.wins);
        EXPECT_EQ(logged("My DSTlvlcmplt"), c.wins);
        EXPECT_EQ(logged("My Failgoal"), c.wins);
        EXPECT_FALSE(failureShown());
    }
}

TEST_F(AeroplaneTest, GroundIsHarmlessAndAnyOtherTagFails) {
    plane<AeroplaneFunctions>();
    // At 1 unit the ground is well within the ray's reach of 2, so it is hit and logged, and only
    // its tag spares the plane.
    obstacle("runway", "ground", {}, Vector3::forward(), 1);
    seconds(2);
    EXPECT_TRUE(logged("My DSTground"));
    EXPECT_FALSE(failureShown());
    EXPECT_EQ(blasts(), 0);

    SetUp();
    plane<AeroplaneFunctions>();
    obstacle("tower", "Untagged", {}, Vector3::forward(), 1);
    seconds(1.3);
    EXPECT_TRUE(logged("My DSTUntagged"));
    EXPECT_TRUE(logged("tower"));
    EXPECT_TRUE(failureShown());
}

TEST_F(AeroplaneTest, TwinTestsOnlyItsUpAxis) {
    plane<AeroplaneFunctions1>();
    obstacle("tower", "Untagged", {}, Vector3::forward(), 1);
    seconds(2);
    EXPECT_FALSE(logged("My Failtower"));
    EXPECT_FALSE(failureShown());

    SetUp();
    plane<AeroplaneFunctions1>();
    obstacle("bridge", "Untagged", {}, Vector3::up(), 1);
    seconds(1.3);
    EXPECT_TRUE(failureShown());
}

TEST_F(AeroplaneTest, OriginOffsetStaysInWorldAxes) {
    // Flying along world -z; the offset (3, 0, 0) is not turned with the plane.
    auto& w = plane<AeroplaneFunctions>(Quaternion::euler(0, 180, 0));
    w.frontoffSets = {3, 0, 0};
    // If the offset turned with the plane, the ray would start at x = -3 and meet the decoy, which
    // would start a failure, instead of the goal.
    obstacle("goal", "lvlcmplt", {3, 0, 0}, {0, 0, -1}, 1.5f);
    obstacle("decoy", "Untagged", {-3, 0, 0}, {0, 0, -1}, 1.5f);
    seconds(1.2);
    EXPECT_TRUE(successShown());
    EXPECT_FALSE(logged("My Faildecoy"));
}

TEST_F(AeroplaneTest, FailureSequenceOfTheForwardVariantKeepsThePlane) {
    auto& w = plane<AeroplaneFunctions>();
    obstacle("tower", "Untagged", {}, Vector3::forward(), 1);
    // The failure runs in two waits, 0.1 s to the blast and 1 s more to the dialog, about 1.1 s in
    // all. The checks stand on either side of each: 0.05 and 0.15 s for the blast, 1.05 and 1.2 s
    // for the dialog.
    seconds(0.05);
    EXPECT_TRUE(named("arrow").activeSelf());
    EXPECT_EQ(blasts(), 0);
    seconds(0.1);  // 0.1 s after the hit: arrow off, one blast at blastpos
    EXPECT_FALSE(named("arrow").activeSelf());
    ASSERT_EQ(blasts(), 1);
    for (Object* o : scene().allObjects()) {
        if (o->name == "blast" && o != blast_) {
            EXPECT_EQ(o->transform().position(), (Vector3{4, 5, 6}));
        }
    }
    seconds(0.9);
    EXPECT_FALSE(failureShown());
    EXPECT_EQ(time().timeScale, 1);
    seconds(0.15);
    EXPECT_TRUE(failureShown());
    EXPECT_EQ(time().timeScale, 0);
    EXPECT_NE(scene().find("plane"), nullptr);
    // The tower stays in the ray: later frames start nothing more.
    frames(120);
    EXPECT_EQ(blasts(), 1);
    // The sequence has run to its end, and the obstacle still in the ray has not started another.
    EXPECT_EQ(w.runningRoutines(), 0u);
}

// Level designers keep the blast template as an inactive object of the scene; the copy that
// goes off must show.
TEST_F(AeroplaneTest, BlastFromAnInactiveTemplateShows) {
    plane<AeroplaneFunctions>();
    // A plain copy of an inactive object is inactive as well, so the copy has to be switched on
    // while the template stays off.
    blast_->setActive(false);
    obstacle("tower", "Untagged", {}, Vector3::forward(), 1);
    seconds(0.2);
    ASSERT_EQ(blasts(), 1);
    for (Object* o : scene().allObjects()) {
        if (o->name == "blast" && o != blast_) {
            EXPECT_TRUE(o->activeInHierarchy());
        }
    }
    EXPECT_FALSE(blast_->activeSelf());
}

TEST_F(AeroplaneTest, FailureSequenceOfTheTwinDestroysThePlaneItRunsOn) {
    // The returned watcher is not kept, because it is destroyed along with the plane. The sequence
    // runs on that same plane, so its destruction must not cost the dialog or the stopped clock.
    plane<AeroplaneFunctions1>();
    obstacle("bridge", "Untagged", {}, Vector3::up(), 1);
    seconds(1.05);
    EXPECT_FALSE(failureShown());
    EXPECT_NE(scene().find("plane"), nullptr);
    seconds(0.15);
    EXPECT_TRUE(failureShown());
    EXPECT_EQ(time().timeScale, 0);
    EXPECT_EQ(scene().find("plane"), nullptr);
    EXPECT_EQ(blasts(), 1);
}

TEST_F(AeroplaneTest, SuccessSequencesDifferInWaitAndTimeScale) {
    plane<AeroplaneFunctions>();
    obstacle("goal", "lvlcmplt", {}, Vector3::forward(), 1);
    seconds(0.9);
    EXPECT_FALSE(successShown());
    seconds(0.15);
    EXPECT_TRUE(successShown());
    EXPECT_EQ(time().timeScale, 0);

    SetUp();
    plane<AeroplaneFunctions1>();
    obstacle("goal", "lvlcmplt", {}, Vector3::up(), 1);
    // The twin waits only 0.01 s before its success dialog, where the forward variant waits 1 s.
    frames(3);  // the hit, then 0.01 s
    EXPECT_TRUE(successShown());
    EXPECT_NE(scene().find("plane"), nullptr);
}

TEST_F(AeroplaneTest, AnObstacleThatStaysInTheRayStartsOneFailure) {
    auto& w = plane<AeroplaneFunctions>();
    obstacle("tower", "Untagged", {}, Vector3::forward(), 1);
    frames(30);
    EXPECT_EQ(w.runningRoutines(), 1u);
    // What stops a second failure is the watcher's record that one has begun, not the ray: it
    // keeps hitting and logging, once in each of the 30 frames.
    EXPECT_EQ(logsContaining("My Failtower"), 30);  // still cast and logged each frame
    seconds(1.2);
    EXPECT_EQ(blasts(), 1);
}

// The plane grazes an obstacle, then its ray meets the goal: each ending starts once, and the
// dialog that comes first decides the level (the other sequence stands still under it).
struct ObstacleThenGoalCase {
    bool twin;
    int goalAfterFrames;  // frames between the obstacle hit and the goal hit
    bool wins;
};

TEST_F(AeroplaneTest, GoalReachedAfterAnObstacleStillEndsTheLevel) {
    // Failure shows its dialog about 1.1 s after the obstacle. With frames of 1/60 s, the forward
    // variant's success comes at 0.05 + 1 = 1.05 s after 3 frames, just in time, but at 0.2 + 1 =
    // 1.2 s after 12, too late. The twin adds only 0.01 s, so even 40 frames, about 0.68 s, still
    // wins.
    for (ObstacleThenGoalCase c :
         {ObstacleThenGoalCase{false, 3, true}, ObstacleThenGoalCase{true, 3, true},
          ObstacleThenGoalCase{true, 40, true}, ObstacleThenGoalCase{false, 12, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "twin " << c.twin << " goal after " << c.goalAfterFrames);
        SetUp();
        AeroplaneWatch& w = c.twin ? static_cast<AeroplaneWatch&>(plane<AeroplaneFunctions1>())
                                   : static_cast<AeroplaneWatch&>(plane<AeroplaneFunctions>());
        const Vector3 axis = c.twin ? Vector3::up() : Vector3::forward();
        Object& tower = obstacle("tower", "Untagged", {}, axis, 1);
        Object& goal = obstacle("goal", "lvlcmplt", {}, axis, 1);
        // Both obstacles stand at the same distance, so only one is active at a time and the ray
        // has a single thing to hit.
        goal.setActive(false);
        frame();
        tower.setActive(false);
        // One frame fewer, because the goal is first seen in the frame after it is switched on.
        frames(c.goalAfterFrames - 1);
        goal.setActive(true);
        seconds(2.5);
        EXPECT_TRUE(w.failing());
        EXPECT_TRUE(w.completing());
        EXPECT_EQ(successShown(), c.wins);
        EXPECT_EQ(failureShown(), !c.wins);
        EXPECT_EQ(time().timeScale, 0);
        // There may be no blast at all: the twin's success after 3 frames stops the clock at about
        // 0.06 s, before the blast is due at 0.1 s.
        EXPECT_LE(blasts(), 1);
    }
}

class PlaneControllerTest : public AirFixture {
  protected:
    // A vehicle moving along +z into a trigger cube 5 m ahead.
    PlaneController& vehicleInto(const std::string& cubeName) {
        dialogHost();
        Object& v = object("vehicle");
        v.addComponent<BoxCollider>().size = {1, 1, 2};
        auto& rb = v.addComponent<Rigidbody>();
        // Without gravity the vehicle keeps its height and meets the cube head on.
        rb.useGravity = false;
        rb.setVelocity({0, 0, 10});
        auto& pc = v.addComponent<PlaneController>();
        Object& des = object("des");
        pc.des = des.ref();
        Object& cube = object(cubeName);
        cube.transform().setPosition({0, 0, 5});
        auto& box = cube.addComponent<BoxCollider>();
        box.size = {3, 3, 1};
        // A trigger reports the contact without pushing back, so it is the controller and not a
        // collision that stops the vehicle.
        box.isTrigger = true;
        return pc;
    }
};

TEST_F(PlaneControllerTest, ArrivalStopsTheVehicleAndWinsTwoSecondsLater) {
    PlaneController& pc = vehicleInto("truckDesCube");
    // The vehicle's front starts at z = 1 and the cube's near face is at 4.5, so at 10 m/s they
    // meet after about 0.35 s. The win is then due near 2.35 s: not yet shown at 1.5 s, shown by
    // 2.7 s.
    seconds(1);
    ASSERT_TRUE(pc.arrived());
    EXPECT_FALSE(scene().find("truckDesCube")->activeSelf());
    EXPECT_FALSE(scene().find("des")->activeSelf());
    auto* rb = scene().find("vehicle")->getComponent<Rigidbody>();
    EXPECT_TRUE(rb->isKinematic);
    const Vector3 stopped = scene().find("vehicle")->transform().position();
    seconds(0.5);
    EXPECT_EQ(scene().find("vehicle")->transform().position(), stopped);
    EXPECT_FALSE(successShown());
    EXPECT_EQ(time().timeScale, 1);  // left to the dialog
    seconds(1.2);
    EXPECT_TRUE(successShown());
}

TEST_F(PlaneControllerTest, OtherNamesAreIgnored) {
    // The name must match exactly; a numbered copy that merely starts with the right name does not
    // count. Three seconds is past the time a win would have shown.
    PlaneController& pc = vehicleInto("truckDesCube (1)");
    seconds(3);
    EXPECT_FALSE(pc.arrived());
    EXPECT_TRUE(scene().find("truckDesCube (1)")->activeSelf());
    EXPECT_TRUE(scene().find("des")->activeSelf());
    EXPECT_FALSE(successShown());
}

}  // namespace
}  // namespace air_test
