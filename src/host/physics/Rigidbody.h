// A rigid body: makes its object (and the colliders under it) move under gravity, forces and
// contacts. Its fields are plain values that the physics world reads before every step, so
// game code may set `isKinematic`, `mass` or `centerOfMass` at any time. A dynamic body under
// another body's object does not collide with it: carry it on a Deck, or make it kinematic.
#pragma once

#include <string>

#include "host/core/Component.h"
#include "host/core/EnumCodec.h"
#include "host/core/FieldCodec.h"
#include "host/core/Math.h"

namespace host {

template <class T>
class Binder;

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

inline constexpr EnumNames<RigidbodyInterpolation, 3> kInterpolationNames{{
    {RigidbodyInterpolation::None, "None"},
    {RigidbodyInterpolation::Interpolate, "Interpolate"},
    {RigidbodyInterpolation::Extrapolate, "Extrapolate"},
}};
template <>
struct FieldCodec<RigidbodyInterpolation> : EnumCodec<RigidbodyInterpolation, kInterpolationNames> {
};

class Rigidbody : public Component {
  public:
    float mass = 1;  // kilograms
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Not moved by physics: it stays where it is, or goes where game code puts it, and
    // pushes dynamic bodies out of its way.
    bool isKinematic = false;
    bool freezeRotation = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    // In the object's local axes, in metres from its origin (not scaled). It is not worked out
    // from the colliders: it stays at the origin unless scene data or game code moves it.
    Vector3 centerOfMass;

    Vector3 velocity() const;  // metres per second
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(Vector3 w);
    Vector3 worldCenterOfMass() const;
    // Velocity of the body at a world point (its spin included).
    Vector3 getPointVelocity(Vector3 worldPoint) const;

    // Forces and torques act during the next physics step; impulses and velocity changes take
    // effect at its start.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    // Stable for the life of the component, and the same in every load of a scene.
    int physicsId() const { return physicsId_; }

    static void bind(Binder<Rigidbody>& b);

  protected:
    void onActivated() override;
    void onDeactivated() override;

  private:
    friend class PhysicsWorld;
    friend class PhysicsBackend;
    int physicsId_ = 0;
    // Motion while the body is out of the world (object inactive) or before it first joins.
    Vector3 velocity_, angularVelocity_;
    // Accumulated for the next step, world axes.
    Vector3 force_, acceleration_, impulse_, deltaV_;
    Vector3 torque_, angularAcceleration_, torqueImpulse_, deltaW_;
    bool inWorld_ = false;
    bool kinematicApplied_ = false;
};

}  // namespace host
