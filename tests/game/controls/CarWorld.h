// A small world for the touch-pad car and its steering wheel: flat ground, a car on four real
// wheel colliders with CarController and Rotation, a controls camera far off to the side with
// the gas, brake and gear pads, the camera-switch button and the joystick toggle in front of it,
// and frames fed with scripted touches or mouse input on an 800 x 480 screen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "controls/CarController.h"
#include "controls/Rotation.h"
#include "flow/TimeController.h"
#include "host/audio/AudioClip.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/prefs/Prefs.h"
#include "host/render/Camera.h"
#include "host/render/Gui.h"
#include "host/render/Image.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/Texture.h"

namespace car_test {

// Screen pixels of the pads before the car places them (their y stays).
inline constexpr float kPadDepth = 5;
inline constexpr float kGasY = 100, kBrakeY = 100, kGearY = 300;
inline constexpr float kCameraSX = 100, kCameraSY = 400;
inline constexpr float kJoystickX = 300, kJoystickY = 400;
// The generated wheel image stands in at 250 x 250 pixels.
inline constexpr int kWheelImage = 250;

class CarWorld {
  public:
    host::Scene scene{"car_world", 5};
    host::Object* car = nullptr;
    CarController* controller = nullptr;
    Rotation* wheel = nullptr;
    host::Rigidbody* body = nullptr;
    host::WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right
    host::Object* discs[2] = {};
    host::Object* tyres[2] = {};
    host::Camera* controlsCamera = nullptr;
    host::Object *gas = nullptr, *brake = nullptr, *gear = nullptr, *cameraButton = nullptr,
                 *joystick = nullptr, *interior = nullptr;

    CarWorld() {
        scene.beginBuild();
        host::Object& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<host::BoxCollider>().size = {600, 1, 600};

        host::Object& cam = scene.createObject("ControlsCamera");
        cam.transform().setPosition({2000, 0, 0});
        controlsCamera = &cam.addComponent<host::Camera>();
        gas = &pad("GasPad", {400, kGasY});
        brake = &pad("BreakPad", {400, kBrakeY});
        gear = &pad("GearPad", {400, kGearY});
        gear->addComponent<host::SpriteRenderer>();
        cameraButton = &pad("CameraS", {kCameraSX, kCameraSY});
        joystick = &pad("Joystick", {kJoystickX, kJoystickY});
        joystick->addComponent<host::SpriteRenderer>();
        interior = &scene.createObject("InteriorCamera");
        interior->setActive(false);

        car = &scene.createObject("car");
        car->transform().setPosition({0, 0.6f, 0});
        body = &car->addComponent<host::Rigidbody>();
        body->mass = 1000;
        auto& hull = car->addComponent<host::BoxCollider>();
        hull.size = {1.8f, 0.6f, 4};
        hull.center = {0, 0.5f, 0};
        const host::Vector3 mounts[4] = {
            {-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
        const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
        controller = &car->addComponent<CarController>();
        for (int i = 0; i < 4; ++i) {
            host::Object& w = scene.createObject(names[i], car);
            w.transform().setLocalPosition(mounts[i]);
            auto& wc = w.addComponent<host::WheelCollider>();
            wc.radius = 0.35f;
            wheels[i] = &wc;
            controller->wheels.push_back(w.ref());
        }
        for (int i = 0; i < 2; ++i) {
            discs[i] = &scene.createObject(i == 0 ? "discL" : "discR", car);
            controller->frdisks.push_back(discs[i]->ref());
            tyres[i] = &scene.createObject(i == 0 ? "tyreL" : "tyreR", car);
            controller->tyre.push_back(tyres[i]->ref());
        }
        controller->Center_of_Mass = {0, 0.2f, 0};
        controller->Center_of_Mass_Break = {0, 0.1f, 0.5f};
        controller->enginePower = 1000;
        controller->GasPad = gas->ref();
        controller->BreakPad = brake->ref();
        controller->GearPad = gear->ref();
        controller->joystick = joystick->ref();
        controller->cameraS = cameraButton->ref();
        controller->inerCam = interior->ref();
        controller->hcamera = cam.refTo(controlsCamera);
        controller->gearForward = host::loadSprite("gear_forward");
        controller->gearReverse = host::loadSprite("gear_reverse");
        controller->joyForward = host::loadSprite("gas_pad");
        controller->joyReverse = host::loadSprite("brake_pad");
        // One second of silence, looping: enough for the engine to count as playing.
        controller->sound_carIdle =
            host::makeClip("car_idle", 8000, 1, std::vector<std::int16_t>(8000, 0));
        wheel = &car->addComponent<Rotation>();
    }

    // Wakes the scene and runs the first frame (every Start).
    void build() {
        scene.finishBuild();
        frame();
    }

    // One game frame in the frame loop's order; `feed` writes this frame's input.
    void frame(const std::function<void(host::Input&)>& feed = {}) {
        host::input().beginFrame();
        if (feed) feed(host::input());
        host::time().advance(1.0f / 60.0f);
        scene.simulate(host::time().deltaTime);
        scene.update();
        scene.stepRoutines();
        scene.lateUpdate();
        scene.present();
        host::gui().beginPass();
        scene.onGui([] { host::gui().beginBehaviour(); });
        scene.endFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the engine sound's delayed start has passed.
    void startEngine() {
        for (int i = 0; i < 130 && !engine().isPlaying(); ++i) frame();
        ASSERT_TRUE(engine().isPlaying());
    }

    host::AudioSource& engine() { return *controller->carIdle_audio; }

    // The screen point a pad stands at now.
    host::Vector2 at(const host::Object* o) const {
        host::Vector3 s = controlsCamera->worldToScreenPoint(o->transform().position());
        return {s.x, s.y};
    }

    void touch(int finger, host::TouchPhase phase, host::Vector2 p) {
        frame([&](host::Input& in) { in.setTouch(finger, phase, p); });
    }
    void press(int finger, const host::Object* o) { touch(finger, host::TouchPhase::Began, at(o)); }
    void lift(int finger, const host::Object* o) { touch(finger, host::TouchPhase::Ended, at(o)); }

  private:
    host::Object& pad(const char* name, host::Vector2 screen) {
        host::Object& o = scene.createObject(name);
        o.transform().setPosition(
            controlsCamera->screenToWorldPoint({screen.x, screen.y, kPadDepth}));
        o.addComponent<host::BoxCollider>().size = {0.2f, 0.2f, 0.05f};
        return o;
    }
};

class CarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::input().setScreenSize(800, 480);
        host::input().setPlatform(host::Platform::Android);
        host::Bitmap image(kWheelImage, kWheelImage);
        host::textures().add("steering", image);
    }
    void TearDown() override { host::resetProcessState(); }
};

}  // namespace car_test
