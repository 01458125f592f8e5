// Bullet, enem and targetflow: motion in game time, and the bullet's real-time lifetime.
#include <gtest/gtest.h>

#include "AirFixture.h"
#include "air/Movers.h"

namespace air_test {
namespace {

using MoversTest = AirFixture;

TEST_F(MoversTest, BulletFliesForwardInGameTime) {
    Object& o = object("bullet");
    o.transform().setEulerAngles({0, 90, 0});  // forward is +x
    o.addComponent<Bullet>();
    // 60 frames are one second, so the expected 0.8 is the bullet's speed in units per second.
    frames(60);
    EXPECT_NEAR(o.transform().position().x, 0.8f, 1e-3);
    EXPECT_NEAR(o.transform().position().z, 0, 1e-4);
}

TEST_F(MoversTest, PausedBulletStandsStillButExpiresAfterTwoRealSeconds) {
    Object& o = object("bullet");
    auto& b = o.addComponent<Bullet>();
    frames(6);  // 0.1 s of flight
    const Vector3 at = o.transform().position();
    EXPECT_NEAR(b.startTime, 1.0 / 60, 1e-6);  // recorded on its first frame
    // Game time stops here while frames keep adding real time, which separates the bullet's motion
    // from its lifetime.
    time().timeScale = 0;
    frames(108);  // 1.9 s after its start
    ASSERT_NE(scene().find("bullet"), nullptr);
    EXPECT_EQ(o.transform().position(), at);
    // The Ref is taken while the bullet lives and reads false once it is destroyed; o itself must
    // not be touched after that.
    const Ref<Object> gone = o.ref();
    // That makes 123 frames in all, or 122/60 = 2.03 s since the start recorded on the first one.
    frames(9);  // past 2 s
    EXPECT_FALSE(gone);
    EXPECT_EQ(scene().find("bullet"), nullptr);
}

TEST_F(MoversTest, EnemHomesInAtOneUnitPerSecondWithoutOvershooting) {
    Object& target = object("target");
    target.transform().setPosition({3, 0, 4});
    Object& o = object("homing");
    o.addComponent<enem>().Target = target.ref();
    frames(60);
    // The target is 5 units away, so one unit along the way is (3/5, 0, 4/5).
    EXPECT_NEAR(distance(o.transform().position(), {0.6f, 0, 0.8f}), 0, 1e-3);
    time().timeScale = 0;
    frames(30);
    EXPECT_NEAR(distance(o.transform().position(), {0.6f, 0, 0.8f}), 0, 1e-3);
    time().timeScale = 1;
    // Five seconds for the remaining 4 units: the exact comparison below fails if the mover runs
    // past or jitters around the target.
    frames(300);
    EXPECT_EQ(o.transform().position(), (Vector3{3, 0, 4}));
}

TEST_F(MoversTest, TargetflowKeepsItsHeightAndTracksWhilePaused) {
    Object& target = object("target");
    target.transform().setPosition({3, 1, 4});
    Object& o = object("shadow");
    o.transform().setPosition({0, 5, 0});
    o.addComponent<targetflow>().target = target.ref();
    frame();
    // x and z are taken from the target in a single frame; the height 5 is the follower's own, not
    // the target's 1.
    EXPECT_EQ(o.transform().position(), (Vector3{3, 5, 4}));
    time().timeScale = 0;
    target.transform().setPosition({-2, 9, 7});
    frame();
    EXPECT_EQ(o.transform().position(), (Vector3{-2, 5, 7}));
}

TEST_F(MoversTest, MissingTargetsAreReportedOnce) {
    object("homing").addComponent<enem>();
    object("shadow").addComponent<targetflow>();
    frames(3);
    EXPECT_EQ(logsContaining("homing: enem.Target is not set"), 1);
    EXPECT_EQ(logsContaining("shadow: targetflow.target is not set"), 1);
}

// A target destroyed during play (the plane blown up) is no scene fault: the movers stand.
TEST_F(MoversTest, MoversOfADestroyedTargetStandQuietly) {
    Object& target = object("plane");
    // Far enough that the homing object is still under way after a few frames, so standing still
    // later cannot mean that it has arrived.
    target.transform().setPosition({0, 0, 50});
    Object& homing = object("homing");
    homing.addComponent<enem>().Target = target.ref();
    Object& shadow = object("shadow");
    shadow.addComponent<targetflow>().target = target.ref();
    // Both movers run with a live target first, which sets this case apart from a target that was
    // not assigned.
    frames(2);
    scene().destroy(target);
    frames(3);
    const Vector3 at = homing.transform().position();
    frame();
    EXPECT_EQ(homing.transform().position(), at);
    EXPECT_EQ(logsContaining("is not set"), 0);
}

}  // namespace
}  // namespace air_test
