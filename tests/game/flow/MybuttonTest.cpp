// 3D buttons: the ray from a camera through the pointer must hit the button's own collider
// first; pointer buttons are not looked at.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flow/Mybutton.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"
#include "support/FrameStepper.h"
#include "support/LogLines.h"

namespace {

using testing_support::logged;

using host::Vector2;
using host::Vector3;

// Counts the lines logged since the scene started that contain the text. A line holding it twice
// still counts once, so a result of 1 means a message was reported exactly once.
int linesContaining(const std::string& text) {
    int n = 0;
    for (const auto& line : host::Log::instance().sinceSceneStart())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The scene member is built before SetUp runs, so the reset and the fresh log window happen with
// an empty scene already there. Tests then add the cameras, boxes and Mybutton they need, in
// whatever order suits them.
class MybuttonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
        // Fixed so that literal pointer positions have a meaning: {400, 240} is the centre of the
        // view and {790, 470} lies near a corner.
        host::input().setScreenSize(800, 480);
    }

    // The tag decides whether HitChecker can find the camera by itself. Left at the default, the
    // camera is used only when a test passes it in.
    host::Camera& camera(const std::string& name, Vector3 at, Vector3 euler,
                         const std::string& tag = "Untagged") {
        host::Object& o = scene.createObject(name);
        o.tag = tag;
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o.addComponent<host::Camera>();
    }
    host::Object& box(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1},
                      host::Object* parent = nullptr) {
        host::Object& o = scene.createObject(name, parent);
        o.transform().setPosition(at);
        o.addComponent<host::BoxCollider>().size = size;
        return o;
    }
    // The scene's Mybutton starts, as it does on the first frame of a level.
    void startMybutton() {
        // Adding the component is not enough: the shared instance appears only once a frame has
        // started it, hence the step that follows.
        scene.createObject("buttons").addComponent<Mybutton>();
        testing_support::stepFrame(scene);
    }
    // Drops the depth, leaving the pixel at which this camera sees the world point. Aiming this
    // way keeps the tests independent of the camera's field of view.
    static Vector2 screenOf(const host::Camera& cam, Vector3 world) {
        Vector3 s = cam.worldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The pointer as a hovering mouse, or as a finger pressing down.
    static void pointer(Vector2 at, bool pressed) {
        // Opens a new input frame first, so that the event belongs to the current one. The scene
        // is not stepped here, so HitChecker must answer from the input state at the moment of the
        // call.
        host::input().beginFrame();
        if (pressed)
            host::input().setTouch(0, host::TouchPhase::Began, at);
        else
            host::input().mouseMove(at);
    }

    host::Scene scene{"buttons", 5};
};

enum class Aim { Button, OtherButton, Sky };

// One row of the hit table. Each flag changes one thing about the plain case in which the pointer
// is on an uncovered button with its own solid collider.
struct HitCase {
    const char* name;
    Aim aim;
    bool coverInFront;     // a panel between the camera and the button
    bool buttonIsTrigger;  // the default ray cast sees triggers
    bool colliderOnChild;  // the collider belongs to a child, not to the button
    bool expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class MybuttonHitTest : public MybuttonTest, public ::testing::WithParamInterface<HitCase> {};

// The camera stands 12 units before the button and 1 above it, an angle of about 4.8 degrees, so
// the 5 degree downward pitch puts the button close to the centre of the view.
TEST_P(MybuttonHitTest, OnlyTheButtonsOwnColliderHitFirstCounts) {
    const HitCase& c = GetParam();
    host::Camera& cam = camera("Main Camera", {0, 1, -2}, {5, 0, 0}, "MainCamera");
    host::Object* button = nullptr;
    if (c.colliderOnChild) {
        // This button has no collider itself. The ray meets "shape" in the same place, and a hit
        // on a child must not count for its parent.
        button = &scene.createObject("GasPad");
        button->transform().setPosition({0, 0, 10});
        box("shape", {0, 0, 10}, {1, 1, 1}, button);
    } else {
        button = &box("GasPad", {0, 0, 10});
        button->getComponent<host::BoxCollider>()->isTrigger = c.buttonIsTrigger;
    }
    host::Object& other = box("BrakePad", {3, 0, 10});
    // The line from the camera at y 1, z -2 to the button at y 0, z 10 passes z 5 at y 1 - 7/12,
    // about 0.42. That is within the cover's half height of 1, so the cover is struck first.
    if (c.coverInFront) box("cover", {0, 0, 5}, {2, 2, 0.2f});
    startMybutton();

    Vector2 at = c.aim == Aim::Button        ? screenOf(cam, {0, 0, 10})
                 : c.aim == Aim::OtherButton ? screenOf(cam, other.transform().position())
                                             : Vector2{790, 470};
    // Hovering and pressing must give the same answer, and so must the main camera whether it is
    // found by HitChecker or passed in.
    for (bool pressed : {false, true}) {
        pointer(at, pressed);
        EXPECT_EQ(Mybutton::HitChecker(button), c.expected) << (pressed ? "pressed" : "hover");
        EXPECT_EQ(Mybutton::HitChecker(button, &cam), c.expected)
            << (pressed ? "pressed" : "hover");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, MybuttonHitTest,
    ::testing::Values(HitCase{"on_the_button", Aim::Button, false, false, false, true},
                      HitCase{"on_a_trigger_button", Aim::Button, false, true, false, true},
                      HitCase{"on_the_sky", Aim::Sky, false, false, false, false},
                      HitCase{"on_another_button", Aim::OtherButton, false, false, false, false},
                      HitCase{"another_object_in_front", Aim::Button, true, false, false, false},
                      HitCase{"collider_on_a_child", Aim::Button, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A miss for the requested button still leaves its trace: hit names whatever the ray struck, here
// the cover.
TEST_F(MybuttonTest, TheSharedInstanceKeepsTheLastRayAndHit) {
    host::Camera& cam = camera("Main Camera", {0, 0, 0}, {0, 0, 0}, "MainCamera");
    host::Object& button = box("GasPad", {0, 0, 10});
    host::Object& cover = box("cover", {0, 0, 5}, {2, 2, 0.2f});
    startMybutton();
    pointer(screenOf(cam, {0, 0, 10}), false);
    EXPECT_FALSE(Mybutton::HitChecker(&button));
    ASSERT_TRUE(Mybutton::mybutton);
    EXPECT_EQ(Mybutton::mybutton->hit.object(), &cover);
    // The cover is 0.2 thick around z 5, so its near face is at 4.9. The ray starts on the near
    // clip plane, not at the camera, and the distance is shorter by that much.
    EXPECT_NEAR(Mybutton::mybutton->hit.distance, 4.9f - cam.nearClipPlane, 1e-3f);
    EXPECT_NEAR(Mybutton::mybutton->ray.direction.z, 1, 1e-4f);
}

TEST_F(MybuttonTest, EveryMybuttonThatStartsReplacesTheSharedInstance) {
    // The pointer is static and other tests in the process set it, so this also depends on the
    // reset in SetUp having cleared it.
    EXPECT_FALSE(Mybutton::mybutton);
    startMybutton();
    const Mybutton* first = Mybutton::mybutton.get();
    ASSERT_NE(first, nullptr);
    // The shared instance is a separate object, not the component in the scene. Code that changes
    // the component should not expect the change to show through the static pointer.
    EXPECT_NE(first, scene.find("buttons")->getComponent<Mybutton>());
    scene.createObject("more buttons").addComponent<Mybutton>();
    testing_support::stepFrame(scene);
    EXPECT_NE(Mybutton::mybutton.get(), first);
}

TEST_F(MybuttonTest, ASecondCameraSeesWhatTheMainCameraDoesNot) {
    camera("Main Camera", {0, 0, 0}, {0, 180, 0}, "MainCamera");  // looks away from the pad
    // Turned by -90 degrees, this camera looks along negative x from 20 units away. A ray through
    // the screen centre therefore runs straight into the pad at z 10.
    host::Camera& side = camera("side", {20, 0, 10}, {0, -90, 0});
    host::Object& button = box("GasPad", {0, 0, 10});
    startMybutton();
    pointer({400, 240}, false);
    EXPECT_FALSE(Mybutton::HitChecker(&button));
    EXPECT_TRUE(Mybutton::HitChecker(&button, &side));
}

TEST_F(MybuttonTest, WithoutAStartedMybuttonItIsReportedOnceAndMisses) {
    host::Camera& cam = camera("Main Camera", {0, 0, 0}, {0, 0, 0}, "MainCamera");
    host::Object& button = box("GasPad", {0, 0, 10});
    // The pointer is squarely on the button, so the misses below can come only from the absent
    // instance. The last check proves it by hitting with the same pointer after a start.
    pointer(screenOf(cam, {0, 0, 10}), false);
    EXPECT_FALSE(Mybutton::HitChecker(&button));
    EXPECT_FALSE(Mybutton::HitChecker(&button, &cam));
    EXPECT_TRUE(
        logged("scene: buttons: GasPad: Mybutton.HitChecker finds no started Mybutton; the "
               "scene needs one"));
    EXPECT_EQ(linesContaining("finds no started Mybutton"), 1);
    startMybutton();
    EXPECT_TRUE(Mybutton::HitChecker(&button));
}

// An omitted camera and an explicit null both fall back to the main camera, and there is none. A
// null button must also return false without a crash.
TEST_F(MybuttonTest, WithoutAMainCameraItIsReportedOnceAndMisses) {
    host::Object& button = box("GasPad", {0, 0, 10});
    host::Object* none = nullptr;
    startMybutton();
    pointer({400, 240}, true);
    EXPECT_FALSE(Mybutton::HitChecker(&button));
    EXPECT_FALSE(Mybutton::HitChecker(&button, nullptr));
    EXPECT_FALSE(Mybutton::HitChecker(none));
    // The text includes the button's name, so the count covers the two calls made for GasPad and
    // not the one with a null button.
    EXPECT_EQ(linesContaining("scene: buttons: GasPad: Mybutton.HitChecker has no camera"), 1);
}

}  // namespace
