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
