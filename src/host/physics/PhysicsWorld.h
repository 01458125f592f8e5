// The physics of one scene, as a scene system: fixed steps for the scaled frame time, then the
// trigger and collision events found during them, delivered to the behaviours of both sides.
// Created by the first physics component that comes to life in the scene.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/core/Scene.h"
#include "host/physics/Physics.h"

namespace host {

class PhysicsBackend;
struct RawContact;

class PhysicsWorld : public SceneSystem {
  public:
    // 1/60 s: the headless runner's frame is exactly one step, so a run takes the same steps
    // whatever machine it is on and nothing lags a frame behind; 1/50 would step four frames
    // in five and make motion judder against the 60 Hz frame.
    static constexpr float kDefaultFixedStep = 1.0f / 60.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    static PhysicsWorld& of(Scene& scene);  // created on first use
    static PhysicsWorld* find(const Scene& scene);

    void simulate(float scaledDelta) override;
    SystemPhase phase() const override { return SystemPhase::Physics; }

    float fixedStep = kDefaultFixedStep;
    int maxStepsPerFrame = 8;  // a long frame drops the rest rather than spiral
    std::uint64_t stepCount() const { return steps_; }
    // Wall time spent in simulate() (syncs, steps, wheel passes, events) and in ray queries
    // since the world was made: lets the frame benchmarks tell the physics layer apart from the
    // game's own work. Two clock reads each, a few tens of nanoseconds.
    std::chrono::steady_clock::duration simulateTime() const { return simulateTime_; }
    std::chrono::steady_clock::duration queryTime() const { return queryTime_; }

    bool raycast(const Ray& ray, float maxDistance, QueryTriggers triggers,
                 QueryColliders colliders, RaycastHit& hit);
    Vector3 gravity() const;
    void setGravity(Vector3 g);

    // ---- for the physics components ------------------------------------------------------
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    Collider* collider(int id) const;
    PhysicsBackend& backend() { return *backend_; }

  private:
    using PairKey = std::pair<int, int>;
    void collect();
    void deliver();
    void deliverOne(const RawContact& c);

    std::unique_ptr<PhysicsBackend> backend_;
    std::map<int, Collider*> colliders_;
    std::vector<PairKey> touching_;     // pairs in contact at the end of the last step, sorted
    std::vector<PairKey> now_;          // the same for the step being collected
    std::vector<RawContact> pending_;   // began during this frame's steps, in order
    std::vector<PairKey> pendingKeys_;  // of pending_; few at a time
    Collision collision_;               // the event being delivered, reused
    std::vector<RawContact> scratch_;
    double accumulator_ = 0;
    std::uint64_t steps_ = 0;
    std::chrono::steady_clock::duration simulateTime_{}, queryTime_{};
    int nextId_ = 1;
};

}  // namespace host
