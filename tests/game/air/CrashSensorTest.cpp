// The crash-sensor family: each member's axis and reach, the freeze, the explosion copy, the
// hidden parts, the delayed failure, and one crash per fighter.
#include <gtest/gtest.h>

#include <functional>

#include "AirFixture.h"
#include "air/CrashSensors.h"
#include "host/core/Random.h"

namespace air_test {
namespace {

class CrashSensorTest : public AirFixture {
  public:
    // A fighter flying along +z without gravity, with four parts and the sensor as its fifth
    // child; the explosion template waits far away.
    template <class S>
    S& fighter(Quaternion heading = Quaternion::identity()) {
        dialogHost();
        Object& f = object("fighter");
        f.transform().setRotation(heading);
        auto& rb = f.addComponent<Rigidbody>();
        rb.useGravity = false;
        rb.setVelocity({0, 0, 5});
        for (const char* part : {"body", "tail", "wingL", "wingR"}) object(part, &f);
        Object& sensor = object("sensor", &f);
        auto& s = sensor.addComponent<S>();
        effect_ = &object("Effect");
        effect_->transform().setPosition({0, -500, 0});
        effect_->addComponent<SphereCollider>().radius = 1;
        auto& erb = effect_->addComponent<Rigidbody>();
        erb.useGravity = false;
        erb.mass = 10000;
        s.fighter = f.ref();
        s.Effect = effect_->ref();
        return s;
    }
    Object& fighterObject() { return *scene().find("fighter"); }
    Object* explosion() {
        for (Object* o : scene().allObjects())
            if (o->name == "Effect" && o != effect_) return o;
        return nullptr;
    }
    int explosions() { return copiesOf("Effect", *effect_); }

    Object* effect_ = nullptr;
};

struct ReachCase {
    const char* member;
    std::function<CrashSensor&(CrashSensorTest&)> make;
    Vector3 axis;  // in world space for a fighter turned by 90 degrees of yaw
    float reach;
};

TEST_F(CrashSensorTest, EachMemberWatchesItsOwnAxisUpToItsReach) {
    const Quaternion yaw = Quaternion::euler(0, 90, 0);  // forward is +x, right is -z
    const std::vector<ReachCase> cases = {
        {"frontRaycast",
         [&](CrashSensorTest& t) -> CrashSensor& { return t.fighter<frontRaycast>(yaw); },
         {1, 0, 0},
         20},
        {"leftRaycast",
         [&](CrashSensorTest& t) -> CrashSensor& { return t.fighter<leftRaycast>(yaw); },
         {0, 0, 1},
         15},
        {"rightRaycast",
         [&](CrashSensorTest& t) -> CrashSensor& { return t.fighter<rightRaycast>(yaw); },
         {0, 0, -1},
         15},
        {"topRaycas",
         [&](CrashSensorTest& t) -> CrashSensor& { return t.fighter<topRaycas>(yaw); },
         {0, 1, 0},
         8},
        {"bottomRaycast",
         [&](CrashSensorTest& t) -> CrashSensor& { return t.fighter<bottomRaycast>(yaw); },
         {0, -1, 0},
         1.5f},
    };
    for (const ReachCase& c : cases) {
        for (float gap : {c.reach - 0.1f, c.reach + 0.1f}) {
            SCOPED_TRACE(testing::Message() << c.member << " at " << gap);
            SetUp();
            CrashSensor& s = c.make(*this);
            fighterObject().getComponent<Rigidbody>()->setVelocity({});
            EXPECT_FLOAT_EQ(s.reach().length, c.reach);
            obstacle("rock", "crash", {}, c.axis, gap);
            // The same obstacle on the opposite side is never seen.
            obstacle("rock behind", "crash", {}, c.axis * -1.0f, 0.5f);
            frames(2);
            EXPECT_EQ(s.fired(), gap < c.reach);
            EXPECT_EQ(explosions(), gap < c.reach ? 1 : 0);
        }
    }
}

TEST_F(CrashSensorTest, BottomSensorFailsAtOnePointFourButNotOnePointSix) {
    for (float gap : {1.4f, 1.6f}) {
        SCOPED_TRACE(gap);
        SetUp();
        fighter<bottomRaycast>();
        obstacle("hill", "crash", {}, {0, -1, 0}, gap);
        seconds(1.2);
        EXPECT_EQ(failureShown(), gap < 1.5f);
    }
}

TEST_F(CrashSensorTest, OtherTagsAreIgnoredByEveryMember) {
    for (const char* tag : {"ground", "Untagged", "lvlcmplt"}) {
        SCOPED_TRACE(tag);
        SetUp();
        auto& s = fighter<frontRaycast>();
        obstacle("field", tag, {}, Vector3::forward(), 3);
        seconds(1.5);
        EXPECT_FALSE(s.fired());
        EXPECT_FALSE(failureShown());
        EXPECT_FALSE(fighterObject().getComponent<Rigidbody>()->isKinematic);
    }
}

TEST_F(CrashSensorTest, CrashFreezesSpawnsSpinningCopyHidesPartsAndFailsASecondLater) {
    fighter<frontRaycast>();
    EXPECT_FALSE(logged("front sensor watching"));
    obstacle("rock", "crash", {}, Vector3::forward(), 10);
    // A seeded draw, as the crash will make it: rotation first, then the strength.
    host::random().seed(7);
    const Vector3 angles = host::random().rotation().eulerAngles();
    const int strength = host::random().range(100, 2000);
    const Vector3 torque = angles * static_cast<float>(strength);
    host::random().seed(7);

    Rigidbody& body = *fighterObject().getComponent<Rigidbody>();
    const Vector3 before = body.velocity();
    frame();
    EXPECT_TRUE(logged("front sensor watching"));
    ASSERT_TRUE(logged("front sensor crash: rock"));
    EXPECT_TRUE(body.isKinematic);
    Object* copy = explosion();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), fighterObject().transform().position());
    // The copy takes the velocity the fighter reads after its freeze, not the 5 m/s before it.
    const Vector3 v = copy->getComponent<Rigidbody>()->velocity();
    EXPECT_EQ(v, body.velocity());
    EXPECT_NEAR(before.z, 5, 1e-3);
    EXPECT_NEAR(v.z, 0, 1e-4);
    for (const char* part : {"fighter/body", "fighter/tail"})
        EXPECT_TRUE(scene().find(part)->activeSelf()) << part;
    for (const char* part : {"fighter/wingL", "fighter/wingR"})
        EXPECT_FALSE(scene().find(part)->activeSelf()) << part;

    // The torque acts in the next step: a sphere spins about the torque's own direction.
    const Vector3 frozenAt = fighterObject().transform().position();
    frame();
    const Vector3 spin = copy->getComponent<Rigidbody>()->angularVelocity();
    ASSERT_GT(spin.magnitude(), 0.01f);
    const Vector3 a = spin.normalized(), b = torque.normalized();
    EXPECT_NEAR(dot(a, b), 1.0, 1e-3);
    EXPECT_EQ(fighterObject().transform().position(), frozenAt);

    seconds(0.9);
    EXPECT_FALSE(failureShown());
    seconds(0.15);
    EXPECT_TRUE(failureShown());
    EXPECT_EQ(time().timeScale, 0);
}

// The explosion template is usually an inactive object of the scene: the copy shows and its
// body spins all the same.
TEST_F(CrashSensorTest, ExplosionFromAnInactiveTemplateShowsAndSpins) {
    fighter<frontRaycast>();
    effect_->setActive(false);
    obstacle("rock", "crash", {}, Vector3::forward(), 10);
    frame();
    Object* copy = explosion();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(effect_->activeSelf());
    frame();
    EXPECT_GT(copy->getComponent<Rigidbody>()->angularVelocity().magnitude(), 0.01f);
}

TEST_F(CrashSensorTest, WithoutEffectTheCrashStillFreezesHidesAndFails) {
    auto& s = fighter<topRaycas>();
    s.Effect = nullptr;
    obstacle("roof", "crash", {}, Vector3::up(), 4);
    seconds(1.2);
    EXPECT_EQ(explosions(), 0);
    EXPECT_TRUE(fighterObject().getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(scene().find("fighter/wingL")->activeSelf());
    EXPECT_TRUE(failureShown());
    EXPECT_EQ(logsContaining("topRaycas.Effect is not set"), 1);
}

TEST_F(CrashSensorTest, AFighterCrashesOnceWhateverStaysInItsRays) {
    auto& front = fighter<frontRaycast>();
    Object& sensor2 = object("sensor2", &fighterObject());
    auto& left = sensor2.addComponent<leftRaycast>();
    left.fighter = front.fighter;
    left.Effect = front.Effect;
    obstacle("rock", "crash", {}, Vector3::forward(), 5);
    obstacle("wall", "crash", {}, {-1, 0, 0}, 5);
    frames(30);
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(front.runningRoutines() + left.runningRoutines(), 1u);
    seconds(1);
    EXPECT_TRUE(failureShown());
    frames(120);  // frozen game, obstacles still in both rays
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(front.runningRoutines() + left.runningRoutines(), 0u);
}

TEST_F(CrashSensorTest, OriginOffsetStaysInWorldAxes) {
    // Turned half round: the sensor looks along -z, the offset still moves it along world +x.
    auto& s = fighter<frontRaycast>(Quaternion::euler(0, 180, 0));
    s.frontoffSets = {6, 0, 0};
    obstacle("rock", "crash", {6, 0, 0}, {0, 0, -1}, 5);
    obstacle("decoy", "Untagged", {-6, 0, 0}, {0, 0, -1}, 4);
    frames(2);
    EXPECT_TRUE(s.fired());
}

TEST_F(CrashSensorTest, MissingFighterIsReportedAndTheLevelStillFails) {
    auto& s = fighter<rightRaycast>();
    s.fighter = nullptr;
    obstacle("cliff", "crash", {}, Vector3::right(), 3);
    seconds(1.2);
    EXPECT_EQ(logsContaining("rightRaycast.fighter is not set"), 1);
    EXPECT_TRUE(failureShown());
}

}  // namespace
}  // namespace air_test
