// Small air-level scenes with real colliders: a dialog host, obstacles placed along a ray,
// helpers to step frames and seconds of game time, and log searches.
#pragma once

#include "support/DialogHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"
#include "support/FrameStepper.h"

namespace air_test {

using namespace host;

class AirFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        scene_ = std::make_unique<Scene>("air", 20);
    }

    Scene& scene() { return *scene_; }
    Object& object(const std::string& name, Object* parent = nullptr) {
        return scene().createObject(name, parent);
    }

    // The dialog host tagged "MainCamera" with its success and failure panels (hidden).
    Object& dialogHost() {
        host_ = &testing_support::makeDialogHost(scene(), {"dialogs", true, true, false});
        return *host_;
    }
    bool successShown() { return testing_support::successShown(*host_); }
    bool failureShown() { return testing_support::failureShown(*host_); }

    // A static 2 m box whose near face lies `gap` units from `origin` along `axis`.
    Object& obstacle(const std::string& name, const std::string& tag, Vector3 origin, Vector3 axis,
                     float gap) {
        Object& o = object(name);
        o.tag = tag;
        o.transform().setPosition(origin + axis * (gap + 1));
        o.addComponent<BoxCollider>().size = {2, 2, 2};
        return o;
    }

    // Copies of `name` in the scene, the template excluded.
    int copiesOf(const std::string& name, const Object& original) {
        int n = 0;
        for (Object* o : scene().allObjects())
            if (o->name == name && o != &original && !o->destroyed()) ++n;
        return n;
    }

    void frame() { testing_support::stepFrame(scene()); }
    void frames(int n) { testing_support::stepFrames(scene(), n); }
    // Steps until `s` more seconds of game time have passed (frames of 1/60 s).
    void seconds(double s) {
        const double until = time().time + s - 1e-9;
        for (int n = 0; time().time < until && n < static_cast<int>(s * 60) + 2; ++n) frame();
    }

    static bool logged(const std::string& line) { return Log::instance().contains(line); }
    static int logsContaining(const std::string& part) {
        int n = 0;
        for (const std::string& l : Log::instance().sinceSceneStart())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

  private:
    std::unique_ptr<Scene> scene_;
    Object* host_ = nullptr;
};

}  // namespace air_test
