// Ray casts: first collider along the ray within the length, triggers included by default.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using RaycastTest = PhysicsFixture;

// A 0.2 m box whose near face is `gap` away along a rotated probe's own axis.
struct ReachCase {
    const char* name;
    Vector3 probeEuler;  // rotation of the probe object
    Vector3 localAxis;   // which of its axes the ray follows
    float gap;
    bool hit;
};

class RayReachTest : public PhysicsFixture, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(RayReachTest, LengthTwoFindsWhatIsWithinTwo) {
    const ReachCase& c = GetParam();
    Object& probe = scene.createObject("probe");
    probe.transform().setPosition({3, 4, 5});
    probe.transform().setEulerAngles(c.probeEuler);
    Vector3 dir = probe.transform().transformDirection(c.localAxis);
    Object& target =
        box("obstacle", probe.transform().position() + dir * (c.gap + 0.1f), {0.2f, 0.2f, 0.2f});
    target.transform().setRotation(probe.transform().rotation());
    RaycastHit hit;
    bool found = Physics::raycast(scene, probe.transform().position(), dir, hit, 2);
    EXPECT_EQ(found, c.hit);
    if (found) {
        EXPECT_EQ(hit.object(), &target);
        EXPECT_NEAR(hit.distance, c.gap, 1e-3f);
        EXPECT_NEAR(distance(hit.point, probe.transform().position() + dir * c.gap), 0, 1e-3f);
        EXPECT_NEAR(dot(hit.normal, dir), -1, 1e-3f);
    } else {
        EXPECT_FALSE(hit.collider);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Probes, RayReachTest,
    ::testing::Values(ReachCase{"forward_near", {0, 35, 0}, {0, 0, 1}, 1.9f, true},
                      ReachCase{"forward_far", {0, 35, 0}, {0, 0, 1}, 2.1f, false},
                      ReachCase{"up_near", {20, -60, 10}, {0, 1, 0}, 1.9f, true},
                      ReachCase{"up_far", {20, -60, 10}, {0, 1, 0}, 2.1f, false},
                      ReachCase{"down_near", {0, 0, 30}, {0, -1, 0}, 1.4f, true},
                      ReachCase{"down_far", {0, 0, 30}, {0, -1, 0}, 2.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, FirstColliderAlongTheRayTriggersIncluded) {
    box("wall", {0, 0, 10}, {4, 4, 0.2f});
    trigger("ring", {0, 0, 5}, {4, 4, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name, "ring");
    ASSERT_TRUE(
        Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit, kInfinity, QueryTriggers::Ignore));
    EXPECT_EQ(hit.object()->name, "wall");
    EXPECT_NEAR(hit.distance, 9.9f, 1e-3f);
}

TEST_F(RaycastTest, TheColliderTheRayStartsInIsNotHit) {
    Object& plane = box("plane", {0, 10, 0}, {2, 1, 4});
    body(plane).isKinematic = true;
    box("cloud", {0, 10, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(scene, {0, 10, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name, "cloud");
    EXPECT_FALSE(Physics::raycast(scene, {0, 10, 0}, {0, -1, 0}, hit, 5));
}

TEST_F(RaycastTest, SwitchedOffAndMovedCollidersAreSeenAtOnce) {
    Object& pad = box("GasPad", {0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit));
    pad.transform().setPosition({5, 0, 3});  // moved by game code this frame
    EXPECT_FALSE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::raycast(scene, {5, 0, 0}, {0, 0, 1}, hit));
    pad.setActive(false);
    EXPECT_FALSE(Physics::raycast(scene, {5, 0, 0}, {0, 0, 1}, hit));
    pad.setActive(true);
    EXPECT_TRUE(Physics::raycast(scene, {5, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(RaycastTest, HitsTheRightChildOfABody) {
    Object& truck = scene.createObject("truck");
    body(truck).useGravity = false;
    box("cab", {0, 0, 2}, {2, 2, 1}, &truck);
    box("trailer", {0, 0, -2}, {2, 2, 3}, &truck);
    truck.transform().setEulerAngles({0, 90, 0});  // cab now towards +x
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(scene, {10, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.object()->name, "cab");
    EXPECT_EQ(hit.rigidbody(), truck.getComponent<Rigidbody>());
    ASSERT_TRUE(Physics::raycast(scene, {-10, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.object()->name, "trailer");
}

// A body's child collider moved within the body, the whole body moved, and a collider handed
// to another body: each is seen where it is now, as a part of the body it now belongs to.
TEST_F(RaycastTest, ChildCollidersAreSeenWhereTheyAreAfterEveryKindOfMove) {
    Object& digger = scene.createObject("digger");
    body(digger).isKinematic = true;
    Object& arm = box("arm", {0, 0, 2}, {1, 1, 1}, &digger);
    Object& dumper = scene.createObject("dumper");
    dumper.transform().setPosition({20, 0, 0});
    Rigidbody& dumperBody = body(dumper);
    dumperBody.isKinematic = true;
    frame();
    RaycastHit hit;
    auto hitAt = [&](float x, float z) {
        return Physics::raycast(scene, {x, 10, z}, {0, -1, 0}, hit, 20) ? hit.object()->name
                                                                        : std::string("-");
    };
    ASSERT_EQ(hitAt(0, 2), "arm");

    arm.transform().setLocalPosition({0, 0, -3});  // swung round within the digger
    frame();
    EXPECT_EQ(hitAt(0, 2), "-");
    EXPECT_EQ(hitAt(0, -3), "arm");

    digger.transform().setPosition({5, 0, 0});  // the whole digger, arm and all
    frame();
    EXPECT_EQ(hitAt(0, -3), "-");
    EXPECT_EQ(hitAt(5, -3), "arm");

    arm.transform().setParent(&dumper.transform(), false);  // now part of the dumper
    frame();
    EXPECT_EQ(hitAt(20, -3), "arm");
    EXPECT_EQ(hit.rigidbody(), &dumperBody);
    digger.transform().setPosition({-40, 0, 0});  // leaves the arm behind
    frame();
    EXPECT_EQ(hitAt(20, -3), "arm");
    dumper.transform().setPosition({30, 0, 0});
    frame();
    EXPECT_EQ(hitAt(30, -3), "arm");
    EXPECT_EQ(hitAt(5, -3), "-");
}

TEST_F(RaycastTest, OtherShapes) {
    Object& ball = scene.createObject("ball");
    ball.transform().setPosition({0, 0, 5});
    ball.addComponent<SphereCollider>().radius = 1;
    Object& post = scene.createObject("post");
    post.transform().setPosition({10, 0, 5});
    post.addComponent<CapsuleCollider>();  // radius 0.5, height 2 along y
    Object& floor = scene.createObject("floor");
    floor.transform().setPosition({15, -1, -5});
    auto& t = floor.addComponent<TerrainCollider>();
    t.size = {10, 2, 10};
    t.resolution = 3;
    t.heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};  // a bump of 2 m in the middle
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    ASSERT_TRUE(Physics::raycast(scene, {10, 5, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    ASSERT_TRUE(Physics::raycast(scene, {20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object(), &floor);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

// A scenery ray sees colliders standing on their own, where game code has just put them, and
// no body: the view of a camera that keeps out of walls.
TEST_F(RaycastTest, ASceneryRaySeesWhatStandsOnItsOwnAndNoBody) {
    box("wall", {0, 0, 10}, {4, 4, 0.2f});
    Object& gate = box("gate", {20, 0, 6}, {4, 4, 0.2f});
    trigger("ring", {0, 0, 4}, {4, 4, 0.2f});
    Object& van = box("van", {0, 0, 2}, {2, 2, 1});
    body(van).isKinematic = true;
    Object& crate = box("crate", {0, 0, 3}, {1, 1, 1});
    body(crate).useGravity = false;
    RaycastHit hit;
    auto first = [&](QueryTriggers triggers, QueryColliders colliders) {
        return Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit, kInfinity, triggers, colliders)
                   ? hit.object()->name
                   : std::string("nothing");
    };
    EXPECT_EQ(first(QueryTriggers::Collide, QueryColliders::All), "van");
    EXPECT_EQ(first(QueryTriggers::Collide, QueryColliders::Scenery), "ring");
    EXPECT_EQ(first(QueryTriggers::Ignore, QueryColliders::Scenery), "wall");

    // Moved by game code since the last step: the gate is seen in its new place at once.
    gate.transform().setPosition({0, 0, 6});
    EXPECT_EQ(first(QueryTriggers::Ignore, QueryColliders::Scenery), "gate");
    EXPECT_NEAR(hit.distance, 5.9f, 1e-3f);
    gate.setActive(false);
    EXPECT_EQ(first(QueryTriggers::Ignore, QueryColliders::Scenery), "wall");
    // And the full ray still sees the bodies where they are now.
    van.transform().setPosition({20, 0, 2});
    EXPECT_EQ(first(QueryTriggers::Ignore, QueryColliders::All), "crate");
}

// A kinematic body moved by game code pushes a box the same whether or not a ray brought the
// world up to date between the move and the step.
TEST_F(RaycastTest, ARayBetweenAMoveAndTheStepChangesNothingTheStepDoes) {
    struct Pushed {
        Scene scene;
        Object* pusher = nullptr;
        Object* crate = nullptr;
        Pushed() {
            Object& g = scene.createObject("Ground");
            g.transform().setPosition({0, -0.5f, 0});
            g.addComponent<BoxCollider>().size = {100, 1, 100};
            pusher = &scene.createObject("pusher");
            pusher->transform().setPosition({0, 0.5f, -1.2f});
            pusher->addComponent<BoxCollider>().size = {2, 1, 1};
            pusher->addComponent<Rigidbody>().isKinematic = true;
            crate = &scene.createObject("crate");
            crate->transform().setPosition({0, 0.5f, 0});
            crate->addComponent<BoxCollider>().size = {1, 1, 1};
            crate->addComponent<Rigidbody>().mass = 1;
        }
    } looked, unlooked;
    for (int i = 0; i < 90; ++i) {
        time().advance(1.0f / 60.0f);
        for (Pushed* p : {&looked, &unlooked}) {
            p->scene.simulate(time().deltaTime);
            p->pusher->transform().translate({0, 0, 0.08f});  // 4.8 m/s
        }
        RaycastHit hit;
        Physics::raycast(looked.scene, {0, 5, 0}, {0, -1, 0}, hit);
    }
    const Vector3 a = looked.crate->transform().position(),
                  b = unlooked.crate->transform().position();
    EXPECT_GT(a.z, 2);  // it was pushed
    EXPECT_NEAR(distance(a, b), 0, 1e-5f) << a.z << " against " << b.z;
}

TEST_F(RaycastTest, NoWorldOrBadRayHitsNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit));  // no physics at all
    box("wall", {0, 0, 3});
    EXPECT_FALSE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit, 0));
    EXPECT_FALSE(Physics::raycast(scene, {0, 0, 0}, {0, 0, 1}, hit, -1));
}

// A collider's shape fields are plain fields: a change to any of them reaches the physics world
// at the next step. A ray from `from` along `dir` meets the collider at the origin.
struct ShapeChangeCase {
    const char* name;
    Vector3 from, dir;
    float before, after;  // distances to the first hit
    void (*make)(Object&);
    void (*change)(Object&);
};

class ShapeChangeTest : public PhysicsFixture,
                        public ::testing::WithParamInterface<ShapeChangeCase> {};

TEST_P(ShapeChangeTest, RaysSeeTheNewShapeAfterTheNextStep) {
    const ShapeChangeCase& c = GetParam();
    Object& o = scene.createObject("shape");
    c.make(o);
    frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(scene, c.from, c.dir, hit));
    EXPECT_NEAR(hit.distance, c.before, 1e-3f);
    c.change(o);
    frame();
    ASSERT_TRUE(Physics::raycast(scene, c.from, c.dir, hit));
    EXPECT_NEAR(hit.distance, c.after, 1e-3f);
}

CapsuleCollider& capsule(Object& o) {
    return *o.getComponent<CapsuleCollider>();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ShapeChangeTest,
    ::testing::Values(ShapeChangeCase{"box_size",
                                      {0, 10, 0},
                                      {0, -1, 0},
                                      9.5f,
                                      8.5f,
                                      [](Object& o) { o.addComponent<BoxCollider>(); },
                                      [](Object& o) {
                                          o.getComponent<BoxCollider>()->size = {1, 3, 1};
                                      }},
                      ShapeChangeCase{
                          "sphere_radius",
                          {0, 10, 0},
                          {0, -1, 0},
                          9.5f,
                          8,
                          [](Object& o) { o.addComponent<SphereCollider>(); },
                          [](Object& o) { o.getComponent<SphereCollider>()->radius = 2; }},
                      ShapeChangeCase{"capsule_radius",
                                      {10, 0, 0},
                                      {-1, 0, 0},
                                      9.5f,
                                      9,
                                      [](Object& o) { o.addComponent<CapsuleCollider>(); },
                                      [](Object& o) { capsule(o).radius = 1; }},
                      ShapeChangeCase{"capsule_height",
                                      {0, 10, 0},
                                      {0, -1, 0},
                                      9,
                                      8,
                                      [](Object& o) { o.addComponent<CapsuleCollider>(); },
                                      [](Object& o) { capsule(o).height = 4; }},
                      ShapeChangeCase{"capsule_direction",
                                      {0, 10, 0},
                                      {0, -1, 0},
                                      9,
                                      9.5f,
                                      [](Object& o) { o.addComponent<CapsuleCollider>(); },
                                      [](Object& o) { capsule(o).direction = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
