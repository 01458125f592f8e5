// Small transport scenes with real physics: a dialog host, driving buttons with their images,
// vehicles that are pushed into walls, walkers and trigger volumes, stepped frame by frame.
#pragma once

#include "support/DialogHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CharterScript.h"
#include "flow/GameDialogs.h"
#include "host/anim/Animation.h"
#include "host/audio/AudioSource.h"
#include "host/core/Behaviour.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Physics.h"
#include "host/platform/LocalPlatform.h"
#include "host/render/Camera.h"
#include "host/ui/Image.h"
#include "support/FrameStepper.h"

namespace transport_test {

using namespace host;

// Names of everything the vehicle touched or entered.
struct Bumps : Behaviour {
    std::vector<std::string> collisions, triggers;
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c.object->name); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.object().name); }
};

inline int vibrations() {
    int n = 0;
    for (const PlatformCall& c : dynamic_cast<LocalPlatform&>(platform()).calls())
        if (c.kind == "vibrate") ++n;
    return n;
}

class TransportFixture : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }

    // A fresh scene that reports `index` as its build index.
    Scene& open(int index) {
        scene_ = std::make_unique<Scene>("transport", index);
        return *scene_;
    }
    Scene& scene() { return *scene_; }

    Object& object(const std::string& name, Object* parent = nullptr) {
        return scene().createObject(name, parent);
    }
    Object& inactive(const std::string& name) {
        Object& o = object(name);
        o.setActive(false);
        return o;
    }

    // A dialog host: camera (off), GameDialogs with its success and failure panels (hidden).
    Object& dialogHost(const std::string& name, bool tagged) {
        return testing_support::makeDialogHost(scene(), {name, tagged, true, false});
    }
    static bool successShown(Object& host) { return testing_support::successShown(host); }
    static bool failureShown(Object& host) { return testing_support::failureShown(host); }

    // A driving button: an object with an image widget, shown.
    Ref<Object> button(const std::string& name) {
        Object& b = object(name);
        b.addComponent<Image>();
        return b.ref();
    }
    static bool shown(const Ref<Object>& b) { return b->getComponent<Image>()->enabled(); }

    // A box-shaped vehicle floating without gravity, pushed by setting its velocity.
    Object& vehicle(const std::string& name, Vector3 at) {
        Object& v = object(name);
        v.transform().setPosition(at);
        v.addComponent<BoxCollider>().size = {2, 1, 4};
        auto& rb = v.addComponent<Rigidbody>();
        rb.mass = 1000;
        rb.useGravity = false;
        v.addComponent<AudioSource>().playOnAwake = false;
        v.addComponent<Bumps>();
        return v;
    }
    Object& wall(const std::string& name, const std::string& tag, Vector3 at) {
        Object& w = object(name);
        w.tag = tag;
        w.transform().setPosition(at);
        w.addComponent<BoxCollider>().size = {3, 3, 1};
        return w;
    }
    Object& volume(const std::string& name, Vector3 at, Vector3 size = {6, 4, 2}) {
        Object& o = object(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = true;
        return o;
    }
    // A walker on a long straight path along +x, with a kinematic body like the traffic has.
    Object& walker(const std::string& name, const std::string& tag, Vector3 at, float speed = 2) {
        Object& path = object(name + " path");
        Object& far = object("end", &path);
        far.transform().setPosition(at + Vector3{1000, 0, 0});
        Object& w = object(name);
        w.tag = tag;
        w.transform().setPosition(at);
        w.addComponent<BoxCollider>().size = {2, 2, 2};
        w.addComponent<Rigidbody>().isKinematic = true;
        auto& cs = w.addComponent<CharterScript>();
        cs.speed = speed;
        cs.pathsGiven = path.ref();
        auto& anim = w.addComponent<Animation>();
        anim.clips = {{"walk", 1, true, "", {}}, {"death", 1, false, "", {}}};
        anim.clip = "walk";
        return w;
    }

    // Drives `v` into `target` from 3 m in front of it (along +z) and steps until the contact
    // has been delivered; then parks `v` out of the way, at rest. False if it never touched.
    bool ram(Object& v, Object& target) {
        auto* bumps = v.getComponent<Bumps>();
        const std::size_t before = bumps->collisions.size();
        v.transform().setPosition(target.transform().position() - Vector3{0, 0, 3.5f});
        v.transform().setRotation(Quaternion::identity());
        auto* rb = v.getComponent<Rigidbody>();
        rb->setVelocity({0, 0, 12});
        rb->setAngularVelocity({});
        for (int i = 0; i < 60; ++i) {
            frame();
            for (std::size_t k = before; k < bumps->collisions.size(); ++k) {
                if (bumps->collisions[k] == target.name) {
                    park(v);
                    return true;
                }
            }
        }
        return false;
    }
    void park(Object& v) {
        v.transform().setPosition({-500, 0, static_cast<float>(parked_++) * 10});
        if (auto* rb = v.getComponent<Rigidbody>()) {
            rb->setVelocity({});
            rb->setAngularVelocity({});
        }
    }

    void frame() { testing_support::stepFrame(scene()); }
    void frames(int n) { testing_support::stepFrames(scene(), n); }
    // Steps whole frames until at least `s` more seconds of game time have gone by; while the
    // time scale is 0, steps as many frames as `s` would take at full speed.
    void seconds(double s) {
        const double until = time().time + s - 1e-9;
        const int most = static_cast<int>(s * 60) + 2;
        for (int n = 0; time().time < until && n < most; ++n) frame();
    }

    static bool logged(const std::string& line) { return Log::instance().contains(line); }
    static int logCount(const std::string& line) {
        int n = 0;
        for (const std::string& l : Log::instance().sinceSceneStart())
            if (l == line) ++n;
        return n;
    }

  private:
    std::unique_ptr<Scene> scene_;
    int parked_ = 0;
};

}  // namespace transport_test
