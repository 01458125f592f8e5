// The camera-switch button: its cameras and images at start, one flip per tap that begins on
// it, and CameraEnableDisable leaving the flag and image alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controls/CameraSwitchScript.h"
#include "flow/Mybutton.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"
#include "host/render/SpriteRenderer.h"
#include "support/FrameStepper.h"

namespace {

using host::Vector2;
using host::Vector3;

// Builds a small level by hand, with a main, an interior and an upper camera plus a button
// carrying the script, and drives it frame by frame with touches, mouse moves and pad keys. Each
// flip is judged by four things together: the script's flag, whether the interior camera is
// active, the sprite on the button and the number of click sounds. build must come first in a
// test, because the touch helpers use the scene and pointers it sets. Input and log are
// process-wide and are prepared again before each test.
host::SpriteRef sprite(const std::string& name) {
    auto tex = std::make_shared<host::Texture>();
    tex->name = name;
    tex->width = 64;
    tex->height = 64;
    auto s = std::make_shared<host::Sprite>();
    s->name = name;
    s->texture = tex;
    return s;
}

class CameraSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
        host::input().clear();
        // A fixed screen size keeps pixel positions meaningful: {790, 470} is a corner of 800 by
        // 480, well away from the button.
        host::input().setScreenSize(800, 480);
    }

    // The level's cameras, the button in front of the main camera and the scene's Mybutton.
    void build(int sceneIndex, bool withInnerCamera = true) {
        // May be called again within a test: the new scene replaces the old one, and the pointers
        // below are then set to the new objects. Without the interior camera, inner is not touched
        // and keeps its earlier value, null in a fresh fixture.
        scene = std::make_unique<host::Scene>("level", sceneIndex);
        scene->setSourceFile("switch.json");
        host::Object& mainObj = scene->createObject("Main Camera");
        mainObj.tag = "MainCamera";
        mainCam = &mainObj.addComponent<host::Camera>();
        if (withInnerCamera) {
            inner = &scene->createObject("Inner Camera");
            // InsideCamera is never assigned here, so the script has to find this object itself.
            inner->tag = "innerCamera";
            inner->addComponent<host::Camera>();
        }
        host::Object& upperObj = scene->createObject("Upper Camera");
        upperObj.transform().setPosition({0, 0, 1});
        upperCam = &upperObj.addComponent<host::Camera>();

        button = &scene->createObject("CameraButton");
        button->transform().setPosition({0, 0, 10});
        button->addComponent<host::BoxCollider>();
        button->addComponent<host::SpriteRenderer>().sprite = normal;
        source = &button->addComponent<host::AudioSource>();
        source->playOnAwake = false;
        sw = &button->addComponent<CameraSwitchScript>();
        sw->clip = host::makeClip("click", 1000, 1, std::vector<std::int16_t>(2000, 100));
        sw->cam2 = interior;
        // Starts out as a camera other than the main one, so a test can tell whether the script
        // replaced it.
        sw->UpperCamera = upperObj.refTo(upperCam);
        scene->createObject("buttons").addComponent<Mybutton>();
        // The first frame lets the script set itself up, so tests can check its fields or touch
        // the button right after build.
        frame();
    }

    // One frame with the finger in `phase` at `at` (no finger: nothing pressed).
    void frame() {
        host::input().beginFrame();
        testing_support::stepFrame(*scene);
    }
    void finger(host::TouchPhase phase, Vector2 at) {
        // The input frame is opened first, then the touch is set, then the scene is stepped, so
        // the scripts see the phase in this same frame.
        host::input().beginFrame();
        host::input().setTouch(0, phase, at);
        testing_support::stepFrame(*scene);
    }
    Vector2 onButton() const {
        // Projects the position build gives the button, so the two literals must stay equal or
        // touches will miss it.
        Vector3 s = mainCam->worldToScreenPoint({0, 0, 10});
        return {s.x, s.y};
    }
    // Takes two frames, and the flip belongs to the first one, where the touch begins.
    void tap(Vector2 at) {
        finger(host::TouchPhase::Began, at);
        finger(host::TouchPhase::Ended, at);
    }
    const host::SpriteRef& shown() const {
        return button->getComponent<host::SpriteRenderer>()->sprite;
    }
    // Counts whole lines that match exactly; a line with extra text is not counted.
    int lines(const std::string& line) const {
        const auto& all = host::Log::instance().sinceSceneStart();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }

    host::SpriteRef normal = sprite("cam_normal");
    host::SpriteRef interior = sprite("cam_inside");
    std::unique_ptr<host::Scene> scene;
    host::Camera* mainCam = nullptr;
    host::Camera* upperCam = nullptr;
    host::Object* inner = nullptr;
    host::Object* button = nullptr;
    host::AudioSource* source = nullptr;
    CameraSwitchScript* sw = nullptr;
};

TEST_F(CameraSwitchTest, StartTakesTheTaggedCamerasAndTheButtonsImage) {
    struct Case {
        int index;
        bool mainCamera;  // UpperCamera replaced by the main camera's
    };
    // 20 and 21 mark the border: up to scene index 20 the main camera takes the upper camera's
    // place, and from 21 the assigned one stays.
    for (Case c : {Case{0, true}, Case{5, true}, Case{20, true}, Case{21, false}}) {
        build(c.index);
        EXPECT_EQ(sw->InsideCamera.get(), inner) << "scene " << c.index;
        EXPECT_EQ(sw->UpperCamera.get(), c.mainCamera ? mainCam : upperCam) << "scene " << c.index;
        EXPECT_EQ(sw->cam1, normal) << "scene " << c.index;
        EXPECT_FALSE(sw->FlagForCameraChange);
    }
}

TEST_F(CameraSwitchTest, EachTapThatBeginsOnTheButtonFlipsTheViewOnce) {
    build(5);
    // build leaves the interior camera active, so it is switched off here to make the first flip
    // visible as a change.
    inner->setActive(false);

    finger(host::TouchPhase::Began, onButton());
    EXPECT_TRUE(sw->FlagForCameraChange);
    EXPECT_TRUE(inner->activeSelf());
    EXPECT_EQ(shown(), interior);
    EXPECT_EQ(source->oneShotCount(), 1u);

    // Three held frames and the lift keep the flag and the sound count as they were, so only the
    // Began phase counts.
    for (int i = 0; i < 3; ++i) finger(host::TouchPhase::Stationary, onButton());
    finger(host::TouchPhase::Ended, onButton());
    EXPECT_TRUE(sw->FlagForCameraChange) << "holding or lifting the finger flips nothing";
    EXPECT_EQ(source->oneShotCount(), 1u);

    tap(onButton());
    EXPECT_FALSE(sw->FlagForCameraChange);
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_EQ(shown(), normal);
    EXPECT_EQ(source->oneShotCount(), 2u);
}

TEST_F(CameraSwitchTest, TheGamePadsCameraButtonFlipsTheViewOncePerPress) {
    build(5);
    inner->setActive(false);
    host::input().beginFrame();
    host::input().key("pad_y", true);
    testing_support::stepFrame(*scene);
    EXPECT_TRUE(sw->FlagForCameraChange);
    EXPECT_TRUE(inner->activeSelf());
    frame();  // held: nothing more
    EXPECT_TRUE(sw->FlagForCameraChange);
    // The key has to be released in a frame of its own before a second press counts as new.
    host::input().beginFrame();
    host::input().key("pad_y", false);
    testing_support::stepFrame(*scene);
    host::input().beginFrame();
    host::input().key("pad_y", true);
    testing_support::stepFrame(*scene);
    EXPECT_FALSE(sw->FlagForCameraChange);
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_EQ(source->oneShotCount(), 2u);
}

TEST_F(CameraSwitchTest, TouchesOffTheButtonAndHoveringChangeNothing) {
    build(5);
    tap({790, 470});
    host::input().beginFrame();
    // The pointer rests on the button with no mouse button down, which must not count as a tap.
    host::input().mouseMove(onButton());
    testing_support::stepFrame(*scene);
    EXPECT_FALSE(sw->FlagForCameraChange);
    // Still active because build left it so, not because of a flip.
    EXPECT_TRUE(inner->activeSelf());
    EXPECT_EQ(shown(), normal);
    EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(CameraSwitchTest, CameraEnableDisableMovesOnlyTheInteriorCamera) {
    build(5);
    // Looks the method up by name and calls it through its binding, with a bool as argument and
    // err for the failure text.
    const host::MethodBinding* m =
        host::Registry::instance().find("CameraSwitchScript")->method("CameraEnableDisable");
    ASSERT_NE(m, nullptr);
    std::string err;
    ASSERT_TRUE(m->call(*sw, false, err)) << err;
    EXPECT_FALSE(inner->activeSelf());
    ASSERT_TRUE(m->call(*sw, true, err)) << err;
    EXPECT_TRUE(inner->activeSelf());
    EXPECT_FALSE(sw->FlagForCameraChange);
    EXPECT_EQ(shown(), normal);

    // The next tap still leads to the interior view: no visible change of camera, cam2 shown.
    tap(onButton());
    // The direct calls left the flag false while the camera was active, so this tap sets it to
    // true and switches on a camera that is already on.
    EXPECT_TRUE(sw->FlagForCameraChange);
    EXPECT_TRUE(inner->activeSelf());
    EXPECT_EQ(shown(), interior);
}

TEST_F(CameraSwitchTest, WithoutAnInteriorCameraTheTapIsReportedAndTheImageStillFlips) {
    // No object carries the innerCamera tag here, so the script finds nothing to switch.
    build(5, false);
    tap(onButton());
    tap(onButton());
    // Three taps take the flag from false to true, false and true again. The odd count ends on the
    // interior image, while the missing camera is logged once rather than three times.
    tap(onButton());
    EXPECT_EQ(lines("scene: switch.json: CameraButton: CameraSwitchScript.InsideCamera is not set"),
              1);
    EXPECT_TRUE(sw->FlagForCameraChange);
    EXPECT_EQ(shown(), interior);
}

}  // namespace
