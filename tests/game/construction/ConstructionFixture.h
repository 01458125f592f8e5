// Small construction scenes built in code: a controls camera looking along +z at tappable
// boxes, a dialog host tagged "MainCamera", taps and frames stepped as the game loop does.
#pragma once

#include "support/DialogHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/prefs/Prefs.h"
#include "host/render/Camera.h"
#include "support/FrameStepper.h"

namespace construction_test {

using namespace host;

class ConstructionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Log::instance().sceneStarted();
        input().clear();
        input().setScreenSize(800, 480);
    }

    Scene& open(int index, const std::string& name = "construction") {
        scene_ = std::make_unique<Scene>(name, index);
        Log::instance().sceneStarted();
        return *scene_;
    }
    Scene& scene() { return *scene_; }

    Object& object(const std::string& name, Object* parent = nullptr) {
        return scene().createObject(name, parent);
    }
    Object& inactive(const std::string& name, Object* parent = nullptr) {
        Object& o = object(name, parent);
        o.setActive(false);
        return o;
    }
    // A camera at the origin looking along +z.
    Camera& camera(const std::string& name) { return object(name).addComponent<Camera>(); }
    // A box in front of the camera, `x` to the side.
    Object& box(const std::string& name, float x, const std::string& tag = "Untagged") {
        Object& o = object(name);
        o.tag = tag;
        o.transform().setPosition({x, 0, 10});
        o.addComponent<BoxCollider>().size = {1, 1, 0.2f};
        return o;
    }
    // A dialog host with its success and failure panels (hidden).
    Object& dialogHost() { return testing_support::makeDialogHost(scene()); }

    // One frame without a new tap; the finger of a tap is lifted in the frame after it.
    void frame() {
        input().beginFrame();
        if (fingerDown_) {
            input().setTouch(0, TouchPhase::Ended, fingerAt_);
            fingerDown_ = false;
        }
        testing_support::stepFrame(scene());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A frame with a tap where `cam` sees `target`'s origin (or at a bare screen point).
    void tapFrame(const Camera& cam, const Object& target) {
        Vector3 s = cam.worldToScreenPoint(target.transform().position());
        tapFrameAt({s.x, s.y});
    }
    void tapFrameAt(Vector2 at) {
        input().beginFrame();
        input().setTouch(0, TouchPhase::Began, at);
        fingerDown_ = true;
        fingerAt_ = at;
        testing_support::stepFrame(scene());
    }

    static int count(const std::string& line) {
        const auto& lines = Log::instance().sinceSceneStart();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static bool logged(const std::string& line) { return Log::instance().contains(line); }

  private:
    std::unique_ptr<Scene> scene_;
    bool fingerDown_ = false;
    Vector2 fingerAt_;
};

}  // namespace construction_test
