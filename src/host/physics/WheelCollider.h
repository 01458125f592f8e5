// A wheel of a vehicle: a suspension ray hanging from the wheel object down along its up axis,
// with a tyre that drives, brakes and steers the nearest Rigidbody above it. The wheels of one
// body form one vehicle. The wheel object's forward axis is the direction it rolls. Motor torque
// wins over brake torque while both are set; a wheel with neither slows by rolling resistance.
#pragma once

#include "host/physics/Collider.h"

namespace host {

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    float force = 0;  // suspension force, newtons
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
  public:
    float radius = 0.5f;              // metres
    float suspensionDistance = 0.3f;  // travel of the suspension, metres
    float suspensionSpring = 35000;   // newtons per metre
    float suspensionDamper = 4500;    // newton-seconds per metre
    float friction = 1.5f;            // tyre grip against the ground (friction coefficient)

    // Set by game code each frame as it likes; read at every physics step.
    float motorTorque = 0;  // newton-metres, positive drives forward
    float brakeTorque = 0;  // newton-metres
    float steerAngle = 0;   // degrees about the wheel's up axis, positive turns right

    // Revolutions per minute, positive when rolling forward.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    // Where the wheel is drawn: its centre and its rotation, steering and spin included.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;

    ColliderShape shape() const override { return {}; }
    static void bind(Binder<WheelCollider>& b);

  private:
    friend class PhysicsBackend;
    float rpm_ = 0;
    float spin_ = 0;  // degrees
    bool grounded_ = false;
    WheelHit hit_;
    int hitColliderId_ = 0;
    float suspensionLength_ = -1;  // current, metres; < 0 before the first step
};

}  // namespace host
