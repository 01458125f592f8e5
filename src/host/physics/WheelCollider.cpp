// Wheel colliders: what the vehicle reports of each wheel, and their scene fields.
#include "host/physics/WheelCollider.h"

#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

// Reads out what physics last stored for a wheel: its ground contact, and the pose to draw it at,
// built from the transform, suspension length, steering and spin. Neither method changes the
// wheel.
bool WheelCollider::getGroundHit(WheelHit& hit) const {
    // `hit` is left untouched here, so its contents mean something only when the result is true.
    if (!grounded_) return false;
    hit = hit_;
    PhysicsWorld* w = PhysicsWorld::find(scene());
    // Looked up by id on every call and null without a world, so callers must check it even after
    // a true result.
    hit.collider = w ? w->collider(hitColliderId_) : nullptr;
    return true;
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    // The scale applies to the mount point only; the suspension length below is used as it is.
    Vector3 mount = t.position() + t.rotation() * scale(center, t.lossyScale());
    // Hanging at full travel until the first step has measured the suspension.
    float length = suspensionLength_ >= 0 ? suspensionLength_ : suspensionDistance;
    position = mount - t.up() * length;
    // Applied right to left: spin about the axle, then steering, then the object's rotation. With
    // the first two swapped, the steering axis would turn with the spin.
    rotation = t.rotation() * Quaternion::angleAxis(steerAngle, Vector3::up()) *
               Quaternion::angleAxis(spin_, Vector3::right());
}

void WheelCollider::bind(Binder<WheelCollider>& b) {
    b.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("suspensionDamper", &WheelCollider::suspensionDamper)
        .field("friction", &WheelCollider::friction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

HOST_REGISTER_COMPONENT(WheelCollider, "WheelCollider");

}  // namespace host
