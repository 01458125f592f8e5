// Rigid bodies: joining the scene's physics world, their motion read-outs and forces.
#include "host/physics/Rigidbody.h"

#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/physics/PhysicsBackend.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

// Connects a body to its scene's physics. Activation joins the scene's world and creates it if
// needed; deactivation leaves one only if it exists. Velocity reads and writes go to the world's
// back end when there is one, and otherwise to fields kept in the component. Forces and torques
// are never passed on here: each mode adds to its own accumulator, to be used by the next step.
static PhysicsBackend* backendOf(const Rigidbody& rb) {
    PhysicsWorld* w = PhysicsWorld::find(rb.scene());
    return w ? &w->backend() : nullptr;
}

void Rigidbody::onActivated() {
    PhysicsWorld::of(scene()).add(*this);
}

void Rigidbody::onDeactivated() {
    // find() rather than of(), so that switching a body off does not create a world just to leave
    // it.
    if (auto* w = PhysicsWorld::find(scene())) w->remove(*this);
}

Vector3 Rigidbody::velocity() const {
    auto* b = backendOf(*this);
    return b ? b->velocity(*this) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    if (auto* b = backendOf(*this))
        b->setVelocity(*this, v);
    else
        velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    auto* b = backendOf(*this);
    return b ? b->angularVelocity(*this) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (auto* b = backendOf(*this))
        b->setAngularVelocity(*this, w);
    else
        angularVelocity_ = w;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (auto* b = backendOf(*this)) return b->worldCenterOfMass(*this);
    // The offset is rotated but not scaled: an unrotated body at (5, 0, 0) with centerOfMass (0,
    // 1, 0) gives (5, 1, 0) at any scale.
    return transform().position() + transform().rotation() * centerOfMass;
}

Vector3 Rigidbody::getPointVelocity(Vector3 worldPoint) const {
    // Spin adds angular velocity cross lever arm: 2 rad/s about y, at a point 3 m along x from the
    // centre of mass, adds (0, 0, -6).
    return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::addForce(Vector3 f, ForceMode mode) {
    // The modes are summed apart because only forces and impulses depend on the mass. Repeated
    // calls before a step add up.
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            acceleration_ += f;
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            break;
        case ForceMode::VelocityChange:
            deltaV_ += f;
            break;
    }
}

void Rigidbody::addRelativeForce(Vector3 f, ForceMode mode) {
    // Turned into world axes at the time of the call; a later turn of the object does not redirect
    // it.
    addForce(transform().rotation() * f, mode);
}

void Rigidbody::addTorque(Vector3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += t;
            break;
        case ForceMode::Impulse:
            torqueImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            deltaW_ += t;
            break;
    }
}

void Rigidbody::addForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
    addForce(f, mode);
    // The lever arm starts at the centre of mass, so a force whose line passes through that point
    // adds no torque.
    addTorque(cross(worldPoint - worldCenterOfMass(), f), mode);
}

void Rigidbody::bind(Binder<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("interpolation", &Rigidbody::interpolation)
        .field("centerOfMass", &Rigidbody::centerOfMass);
}

HOST_REGISTER_COMPONENT(Rigidbody, "Rigidbody");

}  // namespace host
