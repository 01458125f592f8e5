// The character capsule: walls stop it and are reported every move, it slides along them,
// climbs small steps and walkable slopes, and falls under SimpleMove's gravity.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class CharacterControllerTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        ground();
        walker = &scene.createObject("boy");
        walker->transform().setPosition({0, 0, 0});
        cc = &walker->addComponent<CharacterController>();
        cc->center = {0, 1, 0};  // feet at the object's origin
        log = &walker->addComponent<Recorder>();
    }
    // Walks at `speed` for `n` frames, with a little fall so the ground is kept underfoot.
    void walk(Vector3 speed, int n) {
        for (int i = 0; i < n; ++i) {
            time().advance(1.0f / 60);
            cc->Move((speed + Vector3{0, -2, 0}) * time().deltaTime);
            scene.simulate(time().deltaTime);
        }
    }
    int countHits(const std::string& name) const {
        return int(std::count(log->controllerHits.begin(), log->controllerHits.end(), name));
    }
    Object* walker = nullptr;
    CharacterController* cc = nullptr;
    Recorder* log = nullptr;
};

TEST_F(CharacterControllerTest, WalkingIntoAWallReportsItEveryFrameAndStops) {
    box("wall", {0, 1.5f, 3}, {10, 3, 0.4f});
    walk({0, 0, 3}, 60);  // reaches the wall after 2.3 m, in 46 frames
    log->controllerHits.clear();
    walk({0, 0, 3}, 30);
    EXPECT_EQ(countHits("wall"), 30);
    EXPECT_EQ(countHits("Ground"), 30);
    // Capsule front (radius 0.5) stays at the wall's face, z = 2.8.
    EXPECT_NEAR(walker->transform().position().z, 2.3f, 0.05f);
    EXPECT_TRUE(cc->collisionFlags() & CollidedSides);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, FastMovesDoNotTunnel) {
    box("wall", {0, 1.5f, 3}, {10, 3, 0.2f});
    cc->Move({0, 0, 20});  // one huge step straight through
    EXPECT_LT(walker->transform().position().z, 2.5f);
    EXPECT_EQ(countHits("wall"), 1);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItMeetsAtAnAngle) {
    box("wall", {0, 1.5f, 2}, {20, 3, 0.4f});
    walk({2, 0, 2}, 60);
    Vector3 p = walker->transform().position();
    EXPECT_NEAR(p.z, 1.3f, 0.05f);
    EXPECT_GT(p.x, 1.9f);  // kept its sideways part
}

// What a walker does at an obstacle of a given height in its way.
struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class StepTest : public CharacterControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsOnlyStepsUpToStepOffset) {
    cc->stepOffset = 0.3f;
    box("kerb", {0, GetParam().height / 2, 4}, {6, GetParam().height, 4});
    walk({0, 0, 2}, 120);
    Vector3 p = walker->transform().position();
    if (GetParam().climbs) {
        EXPECT_GT(p.z, 3);
        EXPECT_NEAR(p.y, GetParam().height, 0.05f);
    } else {
        EXPECT_NEAR(p.z, 1.5f, 0.05f);
        EXPECT_NEAR(p.y, 0, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{"kerb", 0.2f, true},
                                           StepCase{"wall", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ramp made of a box tilted about x: a walkable one is climbed, a steep one is a wall.
struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class SlopeTest : public CharacterControllerTest,
                  public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, ClimbsSlopesUpToSlopeLimit) {
    cc->slopeLimit = 45;
    cc->stepOffset = 0.05f;
    Object& ramp = box("ramp", {0, 0, 5}, {6, 0.2f, 8});
    ramp.transform().setEulerAngles({-GetParam().degrees, 0, 0});  // rising towards +z
    walk({0, 0, 2}, 240);
    float y = walker->transform().position().y;
    if (GetParam().climbs)
        EXPECT_GT(y, 0.8f);
    else
        EXPECT_LT(y, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeCase{"gentle", 25, true},
                                           SlopeCase{"steep", 65, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, SimpleMoveFallsUnderGravityAndLands) {
    walker->transform().setPosition({0, 5, 0});
    float t = 0;
    while (!cc->isGrounded() && t < 3) {
        time().advance(1.0f / 60);
        cc->SimpleMove({1, 0, 0});
        t += 1.0f / 60;
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(walker->transform().position().y, 0, 0.05f);
    // Five metres take about a second (sqrt(2 * 5 / 9.81)).
    EXPECT_NEAR(t, 1.0f, 0.1f);
    EXPECT_GT(walker->transform().position().x, 0.9f);
}

TEST_F(CharacterControllerTest, TriggersLetItThroughAndHearOfIt) {
    Object& zone = trigger("pizza shop", {0, 1, 3}, {4, 2, 1});
    auto& zoneLog = zone.addComponent<Recorder>();
    walk({0, 0, 3}, 60);
    EXPECT_GT(walker->transform().position().z, 2.9f);
    EXPECT_EQ(countHits("pizza shop"), 0);
    EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"boy"});
    EXPECT_EQ(log->triggers, std::vector<std::string>{"pizza shop"});
}

TEST_F(CharacterControllerTest, RaysSeeTheCapsule) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(scene, {0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object(), walker);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
}

}  // namespace
}  // namespace physics_test
