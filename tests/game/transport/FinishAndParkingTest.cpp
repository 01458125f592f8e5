// The finish volume, the parking cube's 3 s hold, the parking probe and the riser.
#include <cmath>

#include "TransportFixture.h"
#include "transport/FinishAndParking.h"

namespace transport_test {
namespace {

class FinishTest : public TransportFixture {};

// Each volume carries the tag Destination, so only the name can decide. The cases cover a suffix,
// lower case and a trailing space, which shows that the match is exact.
TEST_F(FinishTest, OnlyAVolumeNamedDestinationWinsAtOnce) {
    struct Case {
        const char* name;
        bool wins;
    };
    for (Case c : {Case{"Destination", true}, Case{"Destination 3", false},
                   Case{"destination", false}, Case{"Destination ", false}}) {
        // Each case starts from a freshly opened scene, so a dialog shown by one name cannot count
        // for the next.
        open(8);
        Object& host = dialogHost("Main Camera", true);
        Object& truck = vehicle("truck", {0, 0, 0});
        truck.addComponent<TruckWoring>();
        Object& goal = volume(c.name, {0, 0, 10});
        goal.tag = "Destination";
        frame();
        auto* rb = truck.getComponent<Rigidbody>();
        auto* bumps = truck.getComponent<Bumps>();
        rb->setVelocity({0, 0, 10});
        // The limit of 90 frames ends the wait if the truck never arrives, and the assertion below
        // then fails instead of the loop running on.
        for (int i = 0; i < 90 && bumps->triggers.empty(); ++i) frame();
        ASSERT_EQ(bumps->triggers, std::vector<std::string>{c.name});
        // Read in the very frame of the contact, before the 120 frames that follow. The two checks
        // together show that a win comes at once and that a wrong name does not win later either.
        const bool shownInEntryFrame = successShown(host);
        frames(120);
        EXPECT_EQ(successShown(host), c.wins) << c.name;
        EXPECT_EQ(shownInEntryFrame, c.wins) << c.name;
        EXPECT_FALSE(rb->isKinematic) << c.name;  // the dialog's freeze stops it, not this
    }
}

// SetUp drives the car into the cube and stops at the first frame in which the body is kinematic,
// so each test begins just as the hold does. car, cube and rb belong to the open scene and are
// valid only while it is.
class StopCarTest : public TransportFixture {
  protected:
    void SetUp() override {
        TransportFixture::SetUp();
        open(3);
        car = &vehicle("car", {0, 0, 0});
        car->addComponent<stopCar>();
        cube = &volume("parkingcube", {0, 0, 10});
        frame();
        rb = car->getComponent<Rigidbody>();
        rb->setVelocity({0, 0, 10});
        // The loop also ends after 90 frames without a stop, so a test that relies on the hold has
        // to check isKinematic itself.
        for (int i = 0; i < 90 && !rb->isKinematic; ++i) frame();
    }
    Object* car = nullptr;
    Object* cube = nullptr;
    Rigidbody* rb = nullptr;
};

TEST_F(StopCarTest, TheCubeHoldsTheCarForThreeSeconds) {
    ASSERT_TRUE(rb->isKinematic);
    EXPECT_FALSE(cube->activeSelf());
    EXPECT_TRUE(logged("Car Collided with the box!"));
    const Vector3 at = car->transform().position();
    // Just short of the three seconds the car must still be held at the same position. The next
    // step adds 0.05 s and one frame of 1/60 s, about 3.017 s in all, to allow for time passing in
    // whole frames.
    seconds(2.95);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(car->transform().position(), at);
    seconds(0.05 + 1.0 / 60);
    EXPECT_FALSE(rb->isKinematic);
}

TEST_F(StopCarTest, PauseDoesNotRunTheHoldOut) {
    seconds(1);
    time().timeScale = 0;
    // Frames go on while scaled time stands still. The hold has used 1 s before the pause and 1.9
    // s after it, so at 2.9 s it still holds, and 0.15 s more takes it to 3.05 s and ends it.
    frames(600);
    EXPECT_TRUE(rb->isKinematic);
    time().timeScale = 1;
    seconds(1.9);
    EXPECT_TRUE(rb->isKinematic);
    seconds(0.15);
    EXPECT_FALSE(rb->isKinematic);
}

TEST_F(StopCarTest, ACubeStopsOnlyOnce) {
    seconds(3.1);
    ASSERT_FALSE(rb->isKinematic);
    // Sends the car over the same path again. The cube was switched off by the first contact, so
    // the car must pass z = 10 and get beyond 12 without a second log line.
    car->transform().setPosition({0, 0, 0});
    rb->setVelocity({0, 0, 10});
    frames(90);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_GT(car->transform().position().z, 12);
    EXPECT_EQ(logCount("Car Collided with the box!"), 1);
}

class DetectionTest : public TransportFixture {
  protected:
    // A vehicle held in the air at `at` (no gravity) above nothing but what the test adds.
    Detection& probe(Vector3 at, Vector3 euler = {}) {
        // Opening the scene again makes probe usable in a loop, but it leaves car, pose, shown and
        // any Detection from the pass before pointing into the old scene.
        open(3);
        car = &vehicle("car", at);
        car->transform().setEulerAngles(euler);
        auto& d = car->addComponent<Detection>();
        pose = &object("parking ref");
        // The height of -7 differs from any vehicle height used here, so a vehicle that wrongly
        // took the pose's y would be noticed.
        pose->transform().setPosition({10, -7, 20});
        pose->transform().setEulerAngles({0, 90, 0});
        d.parkingRef = pose->ref();
        shown = &inactive("parked sign");
        d.parking = shown->ref();
        return d;
    }
    // The box is 0.2 thick and centred on the given position, so its top lies 0.1 above it.
    Object& pad(const std::string& name, Vector3 at) {
        Object& p = object(name);
        p.transform().setPosition(at);
        p.addComponent<BoxCollider>().size = {8, 0.2f, 8};
        return p;
    }
    Object* car = nullptr;
    Object* pose = nullptr;
    Object* shown = nullptr;
};

TEST_F(DetectionTest, ParksOnceWithinTwentyUnits) {
    struct Case {
        float depth;  // of the pad's top below the vehicle
        bool parks;
    };
    // The depths 19.5 and 20.5 lie on either side of the limit of 20 units.
    for (Case c : {Case{1, true}, Case{19.5f, true}, Case{20.5f, false}}) {
        Detection& d = probe({3, 5, 4}, {0, 30, 0});
        // For a depth of 1 the pad's centre is at 5 - 1 - 0.1 = 3.9, which puts its top at 4, one
        // unit below the vehicle at 5.
        pad("Parking", {3, 5 - c.depth - 0.1f, 4});
        frame();
        EXPECT_EQ(d.status, c.parks) << c.depth;
        EXPECT_EQ(shown->activeSelf(), c.parks) << c.depth;
        EXPECT_EQ(car->getComponent<Rigidbody>()->isKinematic, c.parks) << c.depth;
        if (!c.parks) continue;
        // x and z of the parking pose, the vehicle's own height, the pose's rotation.
        const Vector3 p = car->transform().position();
        EXPECT_NEAR(p.x, 10, 1e-4f);
        EXPECT_NEAR(p.y, 5, 1e-4f);
        EXPECT_NEAR(p.z, 20, 1e-4f);
        EXPECT_LT(angle(car->transform().rotation(), pose->transform().rotation()), 0.01f);
    }
}

TEST_F(DetectionTest, OnlyTheFirstParkingCounts) {
    Detection& d = probe({3, 5, 4});
    pad("Parking", {3, 3, 4});
    frame();
    ASSERT_TRUE(d.status);
    // The sign is switched off by hand, so if a second parking took place it would show by being
    // switched on again.
    shown->setActive(false);
    pose->transform().setPosition({-40, 0, -40});
    pad("Parking", {-40, 3, -40});
    car->transform().setPosition({-40, 5, -40});  // over a second pad, parking pose moved there
    car->transform().setEulerAngles({0, 10, 0});
    frames(3);
    EXPECT_FALSE(shown->activeSelf());
    // A second parking would have turned the vehicle to the pose's 90 degrees; the 10 set above
    // must remain.
    EXPECT_NEAR(car->transform().eulerAngles().y, 10, 1e-3f);
}

TEST_F(DetectionTest, OnlyThePadNamedParking) {
    Detection& d = probe({3, 5, 4});
    pad("Parking 2", {3, 3, 4});
    frames(3);
    EXPECT_FALSE(d.status);
}

TEST_F(DetectionTest, TheProbeLooksOutOfTheFloorWhateverTheTilt) {
    // On its side: the probe follows the vehicle's own down, not the world's.
    Detection& d = probe({3, 5, 4}, {0, 0, 90});
    pad("Parking", {3, 2, 4});  // below in the world: not where it looks
    frames(2);
    EXPECT_FALSE(d.status);
    // Rolled by 90 degrees, the vehicle has its own down lying level. The assertion makes sure of
    // that before the second pad is placed along it.
    const Vector3 down = -car->transform().up();
    ASSERT_LT(std::fabs(down.y), 1e-4f);
    Object& side = object("Parking");
    // The pad sits 6 units along the vehicle's down and is turned with it, so its broad face meets
    // the probe about 5.9 units away, well within reach.
    side.transform().setPosition(car->transform().position() + down * 6);
    side.transform().setRotation(car->transform().rotation());
    side.addComponent<BoxCollider>().size = {8, 0.2f, 8};
    frames(2);
    EXPECT_TRUE(d.status);
}

TEST_F(DetectionTest, MissingParkingPoseIsReported) {
    Detection& d = probe({3, 5, 4});
    // Without a pose there is nowhere to put the vehicle, so status stays false even over a valid
    // pad. The report comes once although two frames run.
    d.parkingRef.reset();
    pad("Parking", {3, 3, 4});
    frames(2);
    EXPECT_FALSE(d.status);
    EXPECT_EQ(logCount("scene: transport: car: Detection.parkingRef is not set"), 1);
}

class RiseTest : public TransportFixture {};

TEST_F(RiseTest, RisesATenthEveryFrameEvenWhilePaused) {
    open(3);
    Object& parent = object("parent");
    // The parent's height of 100 keeps local and world positions apart; the checks below read the
    // local one.
    parent.transform().setPosition({0, 100, 0});
    Object& o = object("riser", &parent);
    o.transform().setLocalPosition({1, 2, 3});
    o.addComponent<DelItSelf>();
    frames(10);
    // Ten frames at 0.1 each lift y from 2 to 3. The ten paused frames below add the same again,
    // so the rise counts frames and not scaled time.
    EXPECT_NEAR(o.transform().localPosition().y, 3, 1e-4f);
    time().timeScale = 0;
    frames(10);
    EXPECT_NEAR(o.transform().localPosition().y, 4, 1e-4f);
    EXPECT_NEAR(o.transform().localPosition().x, 1, 1e-6f);
}

}  // namespace
}  // namespace transport_test
