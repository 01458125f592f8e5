// The follow camera: it sits behind and above its vehicle, trails it smoothly, glides over to
// a new vehicle when a mission hands it one, and starts in place when switched on.
#include <nlohmann/json.hpp>

#include "VehicleWorld.h"

#include "host/render/Camera.h"

using namespace host;
using vehicle::Control;
using vehicle::FollowCamera;

namespace vehicle_test {
namespace {

using FollowCameraTest = VehicleTest;

// Where the camera should settle behind a vehicle standing still.
Vector3 behind(const Car& car, const FollowCamera& cam) {
    Vector3 f = car.object->transform().forward();
    f.y = 0;
    return car.position() - f.normalized() * cam.distance + Vector3::up() * cam.height;
}

// How far off the camera's forward axis the vehicle is, in degrees.
float offAim(const FollowCamera& cam, const Car& car) {
    Vector3 to = (car.position() + Vector3::up() * cam.lookHeight - cam.transform().position());
    float c = dot(to.normalized(), cam.transform().forward());
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRad2Deg;
}

struct CameraWorld {
    VehicleWorld w;
    vehicle::VehicleButtons* set = nullptr;
    Car a, b;
    FollowCamera* cam = nullptr;

    CameraWorld() {
        set = &w.buttons("controls", 0);
        a = w.car("carA", {0, 0.6f, 0}, set);
        b = w.car("carB", {30, 0.6f, 10}, set);
        b.object->transform().setEulerAngles({0, 90, 0});
        b.drive->setEnabled(false);  // stands still while a drives
        Object& o = w.scene.createObject("carcamera");
        o.addComponent<Camera>();
        cam = &o.addComponent<FollowCamera>();
        cam->target = a.object->ref();
        cam->targetBody = a.object->refTo(a.body);
        w.build();
    }
};

TEST_F(FollowCameraTest, StartsBehindItsVehicleAndTrailsItSmoothly) {
    CameraWorld s;
    EXPECT_LT(distance(s.cam->transform().position(), behind(s.a, *s.cam)), 0.05f);
    EXPECT_LT(offAim(*s.cam, s.a), 0.5f);

    // Driving off, the camera lags behind its resting distance, never jumps, and keeps aiming.
    s.w.press(1, VehicleWorld::centre(0, Control::Race));
    float biggestStep = 0;
    for (int i = 0; i < 120; ++i) {
        const Vector3 before = s.cam->transform().position();
        s.w.frame();
        biggestStep = std::max(biggestStep, distance(before, s.cam->transform().position()));
        ASSERT_LT(offAim(*s.cam, s.a), 1.0f) << "frame " << i;
    }
    const float speed = s.a.drive->forwardSpeed();
    EXPECT_GT(speed, 3);
    EXPECT_LT(biggestStep, speed / 60 * 1.5f);
    const float gap = s.a.position().z - s.cam->transform().position().z;
    EXPECT_GT(gap, s.cam->distance);
    EXPECT_LT(gap, s.cam->distance + 5);
}

TEST_F(FollowCameraTest, SwitchingTheTargetGlidesOverToTheNewVehicle) {
    CameraWorld s;
    s.w.frames(30);
    // The hand-over of the missions: the followed transform and rigid body are set.
    s.cam->target = s.b.object->ref();
    s.cam->targetBody = s.b.object->refTo(s.b.body);
    const float gap = distance(s.cam->transform().position(), behind(s.b, *s.cam));
    s.w.frame();
    const float afterOne = distance(s.cam->transform().position(), behind(s.b, *s.cam));
    EXPECT_LT(afterOne, gap);
    EXPECT_GT(afterOne, gap * 0.8f);  // a glide, not a cut
    s.w.frames(240);
    EXPECT_LT(distance(s.cam->transform().position(), behind(s.b, *s.cam)), 0.1f);
    EXPECT_LT(offAim(*s.cam, s.b), 0.5f);

    // The old vehicle no longer pulls the camera about.
    const Vector3 settled = s.cam->transform().position();
    s.w.press(1, VehicleWorld::centre(0, Control::Race));
    s.w.frames(60);
    EXPECT_GT(s.a.position().z, 2);
    EXPECT_LT(distance(s.cam->transform().position(), settled), 0.05f);
}

TEST_F(FollowCameraTest, FollowByCallAndSwitchedOnLaterStartsInPlace) {
    CameraWorld s;
    s.cam->object().setActive(false);
    s.cam->follow(*s.b.object);
    EXPECT_EQ(s.cam->targetBody.get(), s.b.body);
    s.w.frames(10);
    s.cam->object().setActive(true);
    EXPECT_LT(distance(s.cam->transform().position(), behind(s.b, *s.cam)), 0.05f);

    // Scene data and scripts reach it by the object's path.
    const ComponentType* t = Registry::instance().find("FollowCamera");
    ASSERT_NE(t, nullptr);
    std::string err;
    ASSERT_TRUE(t->method("follow")->call(*s.cam, Json("carA"), err)) << err;
    EXPECT_EQ(s.cam->target.get(), s.a.object);
    ASSERT_TRUE(t->method("snap")->call(*s.cam, Json(), err)) << err;
    EXPECT_LT(distance(s.cam->transform().position(), behind(s.a, *s.cam)), 0.05f);
    // A path to nothing leaves it where it was, with a message.
    ASSERT_TRUE(t->method("follow")->call(*s.cam, Json("carZ"), err)) << err;
    EXPECT_EQ(s.cam->target.get(), s.a.object);
    EXPECT_TRUE(Log::instance().contains(
        "vehicle: scene: carcamera: FollowCamera.follow no object at path 'carZ'"));
}

// A thin wall across the line between carA's aim point and the camera's resting place.
Object& wallBehind(VehicleWorld& w, const char* name, bool trigger) {
    Object& o = w.scene.createObject(name);
    o.transform().setPosition({0, 2, -3});
    auto& box = o.addComponent<BoxCollider>();
    box.size = {10, 6, 0.2f};
    box.isTrigger = trigger;
    return o;
}

// The view from the camera to what it aims at is clear of solids that are not carA's.
bool seesCar(CameraWorld& s) {
    const Vector3 at = s.a.position() + Vector3::up() * s.cam->lookHeight;
    return s.cam->clearLength(at, s.cam->transform().position()) >=
           distance(at, s.cam->transform().position()) - 1e-3f;
}

TEST_F(FollowCameraTest, NothingSolidComesBetweenTheCameraAndItsVehicle) {
    CameraWorld s;
    // A trigger and the vehicle's own parts do not count: the camera keeps its place.
    wallBehind(s.w, "trigger wall", true);
    Object& spoiler = s.w.scene.createObject("spoiler", s.a.object);
    spoiler.transform().setLocalPosition({0, 1.6f, -2.2f});
    spoiler.addComponent<BoxCollider>().size = {1.8f, 0.4f, 0.6f};
    s.w.frames(120);  // the car settles on its springs
    EXPECT_LT(distance(s.cam->transform().position(), behind(s.a, *s.cam)), 0.05f);

    // A solid wall: the camera comes in in front of it at once and still aims at the car.
    Object& wall = wallBehind(s.w, "wall", false);
    s.w.frame();
    EXPECT_GT(s.cam->transform().position().z, -3 + 0.1f);
    EXPECT_LT(offAim(*s.cam, s.a), 0.5f);
    for (int i = 0; i < 60; ++i) {
        s.w.frame();
        ASSERT_TRUE(seesCar(s)) << "frame " << i;
        ASSERT_GT(s.cam->transform().position().z, -3 + 0.1f) << "frame " << i;
    }

    // The wall gone, it eases back out to its place rather than jumping there.
    s.w.scene.destroy(wall);
    s.w.frame();
    const float firstStep = distance(s.cam->transform().position(), behind(s.a, *s.cam));
    EXPECT_GT(firstStep, 1);
    s.w.frames(300);
    EXPECT_LT(distance(s.cam->transform().position(), behind(s.a, *s.cam)), 0.05f);
}

TEST_F(FollowCameraTest, ACrashShakesTheViewBrieflyAndItSettlesWhereItWas) {
    CameraWorld s;
    s.w.frames(120);
    const Vector3 steady = s.cam->transform().position();
    // Only the cameras that follow the crashed vehicle shake.
    FollowCamera::shakeFollowersOf(*s.b.object);
    s.w.frame();
    EXPECT_LT(distance(s.cam->transform().position(), steady), 1e-3f);
    FollowCamera::shakeFollowersOf(*s.a.object, 0.25f, 0.4f);
    float furthest = 0;
    for (int i = 0; i < 24; ++i) {
        s.w.frame();
        furthest = std::max(furthest, distance(s.cam->transform().position(), steady));
    }
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LE(furthest, 0.36f);  // two wobbles of at most 0.25 m
    s.w.frames(10);
    EXPECT_LT(distance(s.cam->transform().position(), steady), 1e-3f);
}

TEST_F(FollowCameraTest, TheViewsFromAboveAndFromInside) {
    CameraWorld s;
    s.w.frames(60);
    const Vector3 car = s.a.position();
    s.cam->view = vehicle::CameraView::Above;
    s.cam->snap();
    EXPECT_NEAR(s.cam->transform().position().y, car.y + s.cam->aboveHeight, 0.01f);
    EXPECT_NEAR(s.cam->transform().position().z, car.z - s.cam->aboveBack, 0.01f);
    EXPECT_LT(offAim(*s.cam, s.a), 0.5f);

    // Inside it rides with the car at the driver's eyes, looking ahead, and eases nothing.
    s.cam->view = vehicle::CameraView::Inside;
    s.cam->snap();
    s.w.press(1, VehicleWorld::centre(0, Control::Race));
    for (int i = 0; i < 60; ++i) {
        s.w.frame();
        const Transform& t = s.a.object->transform();
        const Vector3 seat =
            t.position() + t.forward() * s.cam->insideForward + t.up() * s.cam->insideHeight;
        ASSERT_LT(distance(s.cam->transform().position(), seat), 0.01f) << "frame " << i;
        ASSERT_GT(dot(s.cam->transform().forward(), t.forward()), 0.99f) << "frame " << i;
    }
}

TEST_F(FollowCameraTest, AGoneTargetLeavesTheCameraWhereItIs) {
    CameraWorld s;
    s.w.frames(5);
    const Vector3 at = s.cam->transform().position();
    s.w.scene.destroy(*s.a.object);
    s.w.frames(5);
    EXPECT_FALSE(s.cam->target);
    EXPECT_EQ(s.cam->transform().position(), at);
}

}  // namespace
}  // namespace vehicle_test
