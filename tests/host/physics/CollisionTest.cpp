// Collision entry: once when a contact begins, to both sides, with the other side's collider,
// object, tag and the contact.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class CollisionTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Object& g = ground();
        groundLog = &g.addComponent<Recorder>();
        crate = &box("crate", {0, 3, 0});
        crate->tag = "Crate";
        body(*crate, 5);
        crateLog = &crate->addComponent<Recorder>();
    }
    Object* crate = nullptr;
    Recorder* groundLog = nullptr;
    Recorder* crateLog = nullptr;
};

TEST_F(CollisionTest, LandingFiresOncePerContactStart) {
    frames(120);
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const Collision& c = crateLog->collisions[0];
    EXPECT_EQ(c.object->name, "Ground");
    EXPECT_EQ(c.tag, "Ground");
    EXPECT_EQ(c.collider, scene.find("Ground")->getComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);  // out of the ground, towards the crate
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.1f);    // it sank a step's fall into the ground
    EXPECT_LT(c.relativeVelocity.y, -5);            // it was falling onto the ground
    const Collision& g = groundLog->collisions[0];
    EXPECT_EQ(g.tag, "Crate");
    EXPECT_EQ(g.rigidbody, crate->getComponent<Rigidbody>());
    EXPECT_NEAR(g.contacts[0].normal.y, -1, 1e-3f);
    EXPECT_GT(g.relativeVelocity.y, 5);
}

TEST_F(CollisionTest, LiftedAndDroppedAgainCollidesAgain) {
    frames(120);
    crate->transform().setPosition({0, 3, 0});
    frames(120);
    EXPECT_EQ(crateLog->collisions.size(), 2u);
}

TEST_F(CollisionTest, TwoBodiesMeetingHeadOn) {
    Object& a = box("a", {-3, 4, 5});
    Object& b = box("b", {3, 4, 5});
    for (auto* o : {&a, &b}) body(*o).useGravity = false;
    a.getComponent<Rigidbody>()->setVelocity({4, 0, 0});
    b.getComponent<Rigidbody>()->setVelocity({-4, 0, 0});
    auto& la = a.addComponent<Recorder>();
    auto& lb = b.addComponent<Recorder>();
    frames(90);
    auto names = [](const Recorder& r) {
        std::vector<std::string> out;
        for (const Collision& c : r.collisions) out.push_back(c.object->name);
        return out;
    };
    EXPECT_EQ(names(la), std::vector<std::string>{"b"});
    EXPECT_EQ(names(lb), std::vector<std::string>{"a"});
    ASSERT_EQ(la.collisions.size(), 1u);
    EXPECT_NEAR(la.collisions[0].relativeVelocity.x, 8, 0.1f);
}

// Scenery that has stood still for many steps sleeps among the library's fixed objects; moved
// by game code, it is met where it went, from the next step on.
TEST_F(CollisionTest, SceneryMovedAfterStandingStillIsMetWhereItWent) {
    Object& shelf = box("shelf", {10, 1, 0}, {2, 0.2f, 2});
    auto& log = shelf.addComponent<Recorder>();
    frames(120);  // the crate rests on the ground; the shelf has stood still all along
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    crate->transform().setPosition({0, 3, 0});
    shelf.transform().setPosition({0, 1, 0});  // slid under the crate's fall
    frames(120);
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(log.collisions[0].object, crate);
    EXPECT_NEAR(crate->transform().position().y, 1.6f, 0.05f);  // on the shelf's top, 1.1 m
}

TEST_F(CollisionTest, KinematicBodyAgainstStaticSceneryIsNoCollision) {
    Object& k = box("slab", {5, 0.4f, 0});
    body(k).isKinematic = true;
    auto& log = k.addComponent<Recorder>();
    frames(10);
    EXPECT_TRUE(log.collisions.empty());
}

TEST_F(CollisionTest, KinematicBodyHittingADynamicOneCollides) {
    Object& k = box("ram", {-4, 0.5f, 0});
    body(k).isKinematic = true;
    auto& log = k.addComponent<Recorder>();
    frames(60);  // the crate has landed
    for (int i = 0; i < 60; ++i) {
        k.transform().translate({0.1f, 0, 0}, Space::World);
        frame();
    }
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(log.collisions[0].object, crate);
    EXPECT_GT(crate->transform().position().x, 0.5f);  // pushed away
}

}  // namespace
}  // namespace physics_test
