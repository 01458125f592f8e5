// Rigid bodies: gravity, the kinematic flag, forces, centre of mass, hierarchy, and fixed
// stepping of the scaled frame time.
#include "PhysicsFixture.h"
#include "host/physics/PhysicsBackend.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallsUnderGravity) {
    Object& b = box("crate", {0, 10, 0});
    Rigidbody& rb = body(b);
    frames(60);
    // One second of semi-implicit Euler steps at 1/60 s.
    float fallen = 9.81f / 3600.0f * (60 * 61 / 2.0f);
    EXPECT_NEAR(b.transform().position().y, 10 - fallen, 0.01f);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(world().stepCount(), 60u);
}

TEST_F(RigidbodyTest, KinematicStopsWhereItIsAndDynamicFallsAgain) {
    ground();
    Object& b = box("car", {0, 10, 0});
    Rigidbody& rb = body(b);
    frames(30);
    rb.isKinematic = true;
    Vector3 held = b.transform().position();
    EXPECT_EQ(rb.velocity(), Vector3{});
    frames(60);
    EXPECT_EQ(b.transform().position(), held);
    EXPECT_EQ(rb.velocity(), Vector3{});
    rb.isKinematic = false;
    frames(5);
    EXPECT_LT(b.transform().position().y, held.y - 0.01f);
    frames(180);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

// The flag just set counts, not the one the last step applied: a body made dynamic and
// launched in the same frame keeps its launch; one made kinematic and pushed does not move.
TEST_F(RigidbodyTest, VelocitySetInTheFrameTheKinematicFlagChangesFollowsTheNewFlag) {
    Object& b = box("ball", {0, 10, 0});
    Rigidbody& rb = body(b);
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.isKinematic = true;
    frames(3);
    rb.isKinematic = false;
    rb.setVelocity({3, 0, 0});
    rb.setAngularVelocity({0, 2, 0});
    EXPECT_EQ(rb.velocity(), (Vector3{3, 0, 0}));
    EXPECT_EQ(rb.angularVelocity(), (Vector3{0, 2, 0}));
    frames(60);
    EXPECT_NEAR(rb.velocity().x, 3, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity().y, 2, 0.05f);
    EXPECT_NEAR(b.transform().position().x, 3, 0.01f);

    rb.isKinematic = true;
    rb.setVelocity({0, 0, 5});
    Vector3 held = b.transform().position();
    frames(30);
    EXPECT_EQ(b.transform().position(), held);
    EXPECT_EQ(rb.velocity(), Vector3{});
}

TEST_F(RigidbodyTest, KinematicBodyGoesWhereGameCodePutsIt) {
    Object& b = box("lift", {0, 0, 0});
    Rigidbody& rb = body(b);
    rb.isKinematic = true;
    Object& rider = box("rider", {0, 1.1f, 0});
    body(rider);
    for (int i = 0; i < 60; ++i) {
        b.transform().translate({0, 0.02f, 0}, Space::World);
        frame();
    }
    EXPECT_NEAR(b.transform().position().y, 1.2f, 1e-4f);
    // The rider was lifted, not left to fall through.
    EXPECT_GT(rider.transform().position().y, 2.1f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Object& b = box("crate", {0, 10, 0});
    Rigidbody& rb = body(b);
    rb.useGravity = false;
    frames(2);
    b.transform().setPosition({5, 3, -2});
    frames(2);
    EXPECT_NEAR(distance(b.transform().position(), {5, 3, -2}), 0, 1e-4f);
}

TEST_F(RigidbodyTest, ChildCollidersBelongToTheNearestBodyAbove) {
    ground();
    Object& truck = scene.createObject("truck");
    truck.transform().setPosition({0, 3, 0});
    Rigidbody& rb = body(truck, 100);
    Object& cab = box("cab", {}, {2, 1, 2}, &truck);
    cab.transform().setLocalPosition({0, 0, 2});
    Object& bed = box("bed", {}, {2, 1, 4}, &truck);
    bed.transform().setLocalPosition({0, 0, -1});
    EXPECT_EQ(cab.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    frames(180);
    // Rests on both boxes, level, with its children carried along.
    EXPECT_NEAR(truck.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cab.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cab.transform().position().z - bed.transform().position().z, 3, 1e-3f);
}

// A plank on a narrow post tips towards the side its centre of mass was moved to.
struct TipCase {
    const char* name;
    Vector3 centerOfMass;
    float expectedSign;  // of the plank's roll about z, seen through its right end's height
};

class CenterOfMassTest : public PhysicsFixture, public ::testing::WithParamInterface<TipCase> {};

TEST_P(CenterOfMassTest, TipsTowardsTheCentreOfMass) {
    ground();
    box("post", {0, 0.5f, 0}, {0.2f, 1, 2});
    Object& plank = box("plank", {0, 1.1f, 0}, {4, 0.2f, 1});
    Rigidbody& rb = body(plank, 10);
    frames(1);
    rb.centerOfMass = GetParam().centerOfMass;  // set at run time
    frames(120);
    float rightEnd = plank.transform().transformPoint({2, 0, 0}).y;
    float leftEnd = plank.transform().transformPoint({-2, 0, 0}).y;
    EXPECT_GT((leftEnd - rightEnd) * GetParam().expectedSign, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, CenterOfMassTest,
                         ::testing::Values(TipCase{"right", {1.5f, 0, 0}, 1},
                                           TipCase{"left", {-1.5f, 0, 0}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, TorqueAsAForceActsForOneStep) {
    Object& b = scene.createObject("spinner");
    b.addComponent<SphereCollider>().radius = 0.5f;
    Rigidbody& rb = body(b, 2);
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.addTorque({0, 10, 0});
    frame();
    float once = rb.angularVelocity().y;
    // Solid sphere: I = 2/5 m r^2 = 0.2; one step of 10 N m gives 10 / 0.2 / 60 rad/s.
    EXPECT_NEAR(once, 10 / 0.2f / 60, 0.05f);
    frames(10);
    EXPECT_NEAR(rb.angularVelocity().y, once, 1e-4f);
}

TEST_F(RigidbodyTest, ImpulseAndVelocityChangeModes) {
    Object& b = box("puck", {});
    Rigidbody& rb = body(b, 4);
    rb.useGravity = false;
    rb.addForce({8, 0, 0}, ForceMode::Impulse);
    rb.addForce({0, 0, 3}, ForceMode::VelocityChange);
    frame();
    EXPECT_NEAR(rb.velocity().x, 2, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 3, 1e-4f);
}

TEST_F(RigidbodyTest, VelocitySetWhileInactiveAppliesWhenActive) {
    Object& b = box("shot", {});
    b.setActive(false);
    Rigidbody& rb = body(b);
    rb.useGravity = false;
    rb.setVelocity({0, 0, 6});
    b.setActive(true);
    frames(60);
    EXPECT_NEAR(b.transform().position().z, 6, 0.01f);
}

// Steps taken over 60 frames for a frame time and a time scale.
struct FixedStepCase {
    const char* name;
    float frameTime;
    float timeScale;
    std::uint64_t steps;
};

class SteppingTest : public PhysicsFixture, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(SteppingTest, TakesAsManyFixedStepsAsTheScaledTimeAsks) {
    Object& b = box("crate", {0, 100, 0});
    body(b);
    time().timeScale = GetParam().timeScale;
    for (int i = 0; i < 60; ++i) frame(GetParam().frameTime);
    EXPECT_EQ(world().stepCount(), GetParam().steps);
    if (GetParam().steps == 0) {
        EXPECT_EQ(b.transform().position().y, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SteppingTest,
    ::testing::Values(FixedStepCase{"headless", 1.0f / 60, 1, 60},
                      FixedStepCase{"slow", 1.0f / 30, 1, 120},
                      FixedStepCase{"fast", 1.0f / 120, 1, 30},
                      FixedStepCase{"half_speed", 1.0f / 60, 0.5f, 30},
                      FixedStepCase{"paused", 1.0f / 60, 0, 0},
                      // 1/50 s at 5/6 speed rounds to just under one step: still one a frame.
                      FixedStepCase{"scaled_to_a_step", 1.0f / 50, 50.0f / 60, 60},
                      FixedStepCase{"stall", 1.0f, 1, 60 * 8}),  // long frames drop what's past 8
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, InterpolationMovesTheObjectBetweenSteps) {
    Object& b = box("crate", {0, 50, 0});
    Rigidbody& rb = body(b);
    rb.interpolation = RigidbodyInterpolation::Interpolate;
    frames(4);
    float last = b.transform().position().y;
    for (int i = 0; i < 10; ++i) {
        frame(1.0f / 120);  // a step every other frame
        float y = b.transform().position().y;
        EXPECT_LT(y, last) << "frame " << i;
        last = y;
    }
}

// The same scene built twice gives the same bits.
static std::vector<Vector3> pileUp() {
    Scene s;
    Object& g = s.createObject("ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().size = {50, 1, 50};
    std::vector<Object*> boxes;
    for (int i = 0; i < 12; ++i) {
        Object& o = s.createObject("b" + std::to_string(i));
        o.transform().setPosition(
            {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)});
        o.transform().setEulerAngles({0, 10.0f * float(i), 0});
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>();
        boxes.push_back(&o);
    }
    for (int i = 0; i < 240; ++i) s.simulate(1.0f / 60);
    std::vector<Vector3> out;
    for (Object* o : boxes) out.push_back(o->transform().position());
    return out;
}

TEST_F(RigidbodyTest, SameSceneSameResult) {
    auto first = pileUp();
    auto second = pileUp();
    EXPECT_EQ(first, second);
}

// The benchmarks' record of the library's calls names each object the library gained, lost or
// had built anew, step by step, so that a program on the library alone can do the same.
TEST_F(RigidbodyTest, RecordedCallsNameWhatWasSwitchedOnOffOrRebuilt) {
    ground();
    Object& crate = box("crate", {0, 0.5f, 0});
    Rigidbody& rb = body(crate);
    Object& ring = trigger("ring", {5, 1, 0}, {2, 2, 2});
    frame();
    LibraryCalls calls;
    world().backend().recordLibraryCalls(&calls);
    using Change = LibraryCalls::Change;
    auto changesOfNextFrame = [&] {
        const std::size_t first = calls.steps.size();
        frame();
        std::vector<std::tuple<int, bool, bool>> out;
        for (std::size_t i = first; i < calls.steps.size(); ++i)
            for (const Change& c : calls.steps[i].changes)
                out.emplace_back(c.id, c.body, c.present);
        return out;
    };
    using Seen = std::vector<std::tuple<int, bool, bool>>;
    const int ringId = ring.getComponent<Collider>()->physicsId();
    EXPECT_EQ(changesOfNextFrame(), Seen{});
    ring.setActive(false);
    EXPECT_EQ(changesOfNextFrame(), (Seen{{ringId, false, false}}));
    EXPECT_EQ(changesOfNextFrame(), Seen{});
    ring.setActive(true);
    EXPECT_EQ(changesOfNextFrame(), (Seen{{ringId, false, true}}));
    rb.isKinematic = true;
    EXPECT_EQ(changesOfNextFrame(), (Seen{{rb.physicsId(), true, true}}));
    crate.addComponent<BoxCollider>().center = {0, 1, 0};
    EXPECT_EQ(changesOfNextFrame(), (Seen{{rb.physicsId(), true, true}}));
    crate.setActive(false);
    EXPECT_EQ(changesOfNextFrame(), (Seen{{rb.physicsId(), true, false}}));
    world().backend().recordLibraryCalls(nullptr);
}

}  // namespace
}  // namespace physics_test
