// The simulation underneath PhysicsWorld, behind host types only: it mirrors the scene's
// colliders, bodies, wheels and characters into the physics library, steps it, and answers
// queries. PhysicsWorld owns one per scene and handles timing and event delivery.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "host/physics/Physics.h"
#include "host/physics/PhysicsVehicle.h"

namespace host {

class Scene;
struct LibraryCalls;

// A contact or overlap seen at the end of a step, between colliders a < b (by physics id).
// Plain data with room for the few points kept, so that steady contacts cost no allocation.
struct RawContact {
    static constexpr int kMaxPoints = 4;
    int a = 0, b = 0;
    bool trigger = false;
    Vector3 relativeVelocity;  // of a's body relative to b's, at the first point
    std::array<ContactPoint, kMaxPoints> points{};  // normals point out of b towards a
    int pointCount = 0;
};

struct SweepHit {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
    int colliderId = 0;
};

// What one run asked of the physics library step by step, as a program written on the library
// alone would ask it: new poses of the objects that moved other than by the step itself
// (kinematic bodies, characters, moved scenery), velocities changed and forces put on moving
// bodies, and each wheel's set-up; and before those, each object the library gained, lost or had
// built anew (a collider switched on or off or given a new shape, a body's compound, mass, kind
// or damping changed). Objects go by physics id, the same in every load of a scene.
struct LibraryCalls {
    struct Change {
        int id = 0;
        bool body = false;     // else a collider's object of its own
        bool present = false;  // in the world after the change: built anew; else taken out
    };
    struct Pose {
        int id = 0;
        bool body = false;  // else a collider's object of its own
        Vector3 origin;
        Quaternion rotation;
    };
    struct Push {
        int body = 0;
        Vector3 velocity, spin, force, torque;
    };
    struct Wheel {
        int body = 0;
        int index = 0;
        WheelSetup setup;
    };
    struct Step {
        std::vector<Change> changes;
        std::vector<Pose> poses;
        std::vector<Push> pushes;
        std::vector<Wheel> wheels;
    };
    std::vector<Step> steps;
};

class PhysicsBackend {
  public:
    explicit PhysicsBackend(Scene& scene);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);

    // Brings the world up to date with the scene: structure, shapes, fields, moved objects.
    // `forStep` also derives kinematic velocities from the moves (the step follows).
    void sync(bool forStep);
    // One fixed step: pending forces, vehicles, integration, then bodies written back.
    void step(float dt);
    // Benchmarks: while `into` is set, every step appends what it handed the library (see
    // LibraryCalls); null stops. A program written on the library alone, given those steps,
    // moves the level as the game moved it with none of the runtime around it.
    void recordLibraryCalls(LibraryCalls* into);
    // Appends one entry per touching pair, ordered by (a, b).
    void collectContacts(std::vector<RawContact>& out);
    // Interpolated or extrapolated poses for bodies that ask for them, `alpha` of a step on.
    void presentPoses(float alpha, float dt);

    bool raycast(const Ray& ray, float maxDistance, QueryTriggers triggers,
                 QueryColliders colliders, RaycastHit& hit, Collider* (*lookup)(void*, int),
                 void* ctx);
    bool sweepController(CharacterController& cc, Vector3 from, Vector3 to, SweepHit& hit);
    // Where the capsule centred at `center` must go to overlap no solid collider.
    Vector3 depenetrate(CharacterController& cc, Vector3 center);
    void placeController(CharacterController& cc);

    Vector3 velocity(const Rigidbody& rb) const;
    void setVelocity(Rigidbody& rb, Vector3 v);
    Vector3 angularVelocity(const Rigidbody& rb) const;
    void setAngularVelocity(Rigidbody& rb, Vector3 w);
    Vector3 worldCenterOfMass(const Rigidbody& rb) const;

    Vector3 gravity() const;
    void setGravity(Vector3 g);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
