// Small scenes with real physics, stepped frame by frame as the headless runner does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"

namespace physics_test {

using namespace host;

// Writes down every physics event its object receives.
struct Recorder : Behaviour {
    std::vector<std::string> triggers;  // names of the other colliders' objects
    // Whole copies, so a test can still read contacts and relative velocity after the frames have
    // run.
    std::vector<Collision> collisions;
    std::vector<std::string> controllerHits;
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.object().name); }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        controllerHits.push_back(h.object->name);
    }
};

class PhysicsFixture : public ::testing::Test {
  protected:
    // A subclass with its own SetUp calls this one first, before it builds any objects, as
    // CollisionTest does.
    void SetUp() override { resetProcessState(); }

    // A static box whose top face is at y = 0.
    Object& ground(float size = 200) {
        Object& g = scene.createObject("Ground");
        g.tag = "Ground";
        // The box is 1 high, so a centre at -0.5 puts its top at 0.
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>().size = {size, 1, size};
        return g;
    }
    // Static until body() is called on it. With a parent given, the position is still set through
    // setPosition, not setLocalPosition.
    Object& box(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1},
                Object* parent = nullptr) {
        Object& o = scene.createObject(name, parent);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    Object& trigger(const std::string& name, Vector3 at, Vector3 size) {
        Object& o = scene.createObject(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = true;
        return o;
    }
    // Adds a new component on each call, so call it once per object and keep the reference to set
    // flags before the next frame.
    Rigidbody& body(Object& o, float mass = 1) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
    void frame(float dt = 1.0f / 60.0f) {
        time().advance(dt);
        // Takes the scaled delta, so time must advance first: at scale 0.5 a 1/60 s frame brings
        // only half a step, and 60 frames make 30 steps.
        scene.simulate(time().deltaTime);
        scene.update();
        scene.stepRoutines();
        scene.lateUpdate();
        scene.endFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    PhysicsWorld& world() { return PhysicsWorld::of(scene); }

    // Googletest builds a new fixture for each test, so no objects carry over.
    Scene scene;
};

}  // namespace physics_test
