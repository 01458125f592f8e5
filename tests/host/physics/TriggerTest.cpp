// Trigger volumes: one entry event per overlap start, on both sides, and what ends an overlap.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsFixture {
  protected:
    // A ball that falls through a trigger volume standing on the ground.
    void SetUp() override {
        PhysicsFixture::SetUp();
        ground();
        Object& zone = trigger("Destination 3", {0, 1.5f, 0}, {4, 3, 4});
        zoneLog = &zone.addComponent<Recorder>();
        ball = &scene.createObject("Truck");
        ball->transform().setPosition({0, 6, 0});
        ball->addComponent<SphereCollider>().radius = 0.5f;
        body(*ball);
        ballLog = &ball->addComponent<Recorder>();
        zoneObject = &zone;
    }
    Object* ball = nullptr;
    Object* zoneObject = nullptr;
    Recorder* zoneLog = nullptr;
    Recorder* ballLog = nullptr;
};

TEST_F(TriggerTest, EnteringFiresOnceOnBothSides) {
    frames(120);  // falls in, comes to rest on the ground inside the volume
    EXPECT_EQ(ballLog->triggers, std::vector<std::string>{"Destination 3"});
    EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"Truck"});
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(TriggerTest, NothingBeforeTheBodyReachesTheVolume) {
    frames(20);  // still 3 m up after a third of a second
    EXPECT_GT(ball->transform().position().y, 3.5f);
    EXPECT_TRUE(ballLog->triggers.empty());
}

TEST_F(TriggerTest, DeactivatingEndsTheOverlapSilentlyAndReactivatingEntersAgain) {
    frames(120);
    ball->setActive(false);
    frames(5);
    EXPECT_EQ(ballLog->triggers.size(), 1u);
    ball->setActive(true);
    frames(5);
    EXPECT_EQ(ballLog->triggers.size(), 2u);
    EXPECT_EQ(zoneLog->triggers.size(), 2u);
}

TEST_F(TriggerTest, DisablingTheTriggerColliderEndsTheOverlap) {
    frames(120);
    auto* c = zoneObject->getComponent<BoxCollider>();
    c->setEnabled(false);
    frames(3);
    c->setEnabled(true);
    frames(3);
    EXPECT_EQ(zoneLog->triggers.size(), 2u);
}

TEST_F(TriggerTest, KinematicBodyInsideStaysInside) {
    frames(120);
    ball->getComponent<Rigidbody>()->isKinematic = true;
    frames(10);
    ball->getComponent<Rigidbody>()->isKinematic = false;
    frames(10);
    EXPECT_EQ(ballLog->triggers.size(), 1u);
}

TEST_F(TriggerTest, KinematicBodyMovedIntoTheVolumeEnters) {
    auto* rb = ball->getComponent<Rigidbody>();
    rb->isKinematic = true;
    ball->transform().setPosition({10, 1, 0});
    frames(3);
    EXPECT_TRUE(ballLog->triggers.empty());
    for (int i = 0; i < 60; ++i) {
        ball->transform().translate({-0.25f, 0, 0}, Space::World);
        frame();
    }
    EXPECT_EQ(ballLog->triggers, std::vector<std::string>{"Destination 3"});
}

// A volume that has stood still for many steps, moved by game code over a body at rest.
TEST_F(TriggerTest, VolumeMovedOverARestingBodyAfterStandingStillEnters) {
    zoneObject->transform().setPosition({10, 1.5f, 0});
    frames(120);  // the ball rests on the ground, away from the volume
    EXPECT_TRUE(ballLog->triggers.empty());
    zoneObject->transform().setPosition({0, 1.5f, 0});
    frames(2);
    EXPECT_EQ(ballLog->triggers, std::vector<std::string>{"Destination 3"});
    EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"Truck"});
}

TEST_F(TriggerTest, StaticCollidersNeverTriggerEachOther) {
    Object& post = box("post", {1, 1, 1}, {0.5f, 0.5f, 0.5f});
    auto& postLog = post.addComponent<Recorder>();
    frames(5);
    EXPECT_TRUE(postLog.triggers.empty());
}

// The volume hears first (it was made first); switching the body off there leaves the body's
// own half of the event undelivered, and the frame goes on.
TEST_F(TriggerTest, CallbackThatDeactivatesTheOtherSideIsSafe) {
    struct SwitchOff : Behaviour {
        void OnTriggerEnter(Collider& other) override { other.object().setActive(false); }
    };
    zoneObject->addComponent<SwitchOff>();
    frames(120);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(zoneLog->triggers.size(), 1u);
    EXPECT_TRUE(ballLog->triggers.empty());
}

TEST_F(TriggerTest, CallbackThatDestroysTheBodyIsSafe) {
    struct Destroyer : Behaviour {
        void OnTriggerEnter(Collider& other) override { scene().destroy(other.object()); }
    };
    zoneObject->addComponent<Destroyer>();
    frames(120);
    EXPECT_EQ(scene.find("Truck"), nullptr);
}

TEST_F(TriggerTest, ChildColliderReportsToItselfAndToItsBody) {
    Object& cab = box("cab", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, ball);
    cab.transform().setLocalPosition({0, 0.8f, 0});
    auto& cabLog = cab.addComponent<Recorder>();
    frames(120);
    EXPECT_EQ(cabLog.triggers, std::vector<std::string>{"Destination 3"});
    // The body's object hears of its sphere and of the cab.
    EXPECT_EQ(ballLog->triggers.size(), 2u);
    EXPECT_EQ(zoneLog->triggers.size(), 2u);
}

}  // namespace
}  // namespace physics_test
