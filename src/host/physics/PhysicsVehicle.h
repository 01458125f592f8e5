// A raycast vehicle: the wheels of one chassis body, each a suspension ray with a tyre. The
// backend fills in each wheel's set-up before a step and reads its state after.
#pragma once

#include <memory>

#include "host/core/Math.h"

namespace host {

struct WheelSetup {
    Vector3 connection;  // chassis space (the body's frame, centre of mass at the origin)
    Vector3 direction;   // suspension, chassis space, downwards
    Vector3 axle;        // chassis space, pointing left: the wheel rolls along up x axle
    float restLength = 0.3f;
    float radius = 0.5f;
    float stiffness = 0;  // per kilogram of chassis
    float damping = 0;    // per kilogram of chassis
    float friction = 1;
    float maxForce = 0;
    float engineForce = 0;   // newtons
    float brakeImpulse = 0;  // newton-seconds per step
    float steer = 0;         // radians
};

struct WheelState {
    bool contact = false;
    Vector3 point, normal;
    float suspensionLength = 0;
    float suspensionForce = 0;
    float deltaRotation = 0;  // radians in the last step
    float rotation = 0;       // radians
    int colliderId = 0;       // what the wheel stands on
};

class RaycastVehicle {
  public:
    // `world` and `chassis` are the library's dynamics world and chassis body.
    RaycastVehicle(void* world, void* chassis, int wheels);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    int wheelCount() const;
    void setup(int wheel, const WheelSetup& s);
    // Casts the wheels and applies their forces for a step of `dt` about to be taken.
    void update(float dt);
    WheelState state(int wheel) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
