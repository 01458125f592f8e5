// A chase camera: trails the followed vehicle from behind and above, easing towards its place
// and heading so that the view does not jerk. Missions hand it a new vehicle at a hand-over
// by setting `target` and `targetBody` (or calling follow); it then glides over to the new
// vehicle. It snaps into place when it comes to life, so a camera switched on at a hand-over
// starts behind its vehicle.
#pragma once

#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/physics/Rigidbody.h"

namespace vehicle {

class FollowCamera : public host::Behaviour {
  public:
    host::Ref<host::Object> target;         // the followed transform is this object's
    host::Ref<host::Rigidbody> targetBody;  // its motion: the view pulls back with speed
    float distance = 6;                     // metres behind the target
    float height = 2.5f;                    // metres above it
    float lookHeight = 1;                   // the camera aims this far above the target's origin
    float distancePerSpeed = 0.05f;         // extra metres behind for each m/s of ground speed
    float positionDamping = 4;              // per second: how quickly it closes on its place
    float rotationDamping = 3;              // per second: how quickly it swings round behind

    // Follows `object` and the body that moves it (its own Rigidbody when `body` is null).
    void follow(host::Object& object, host::Rigidbody* body = nullptr);
    // Jumps to its place behind the target at once.
    void snap();
    // Scene-data calls: follow the object at a path; snap.
    void followPath(std::string path);

    // Where it heads for this frame, before easing.
    host::Vector3 wantedPosition() const;

    void OnEnable() override;
    void LateUpdate() override;

    static void bind(host::Binder<FollowCamera>& b);

  private:
    float targetYaw() const;
    void aim();

    float yaw_ = 0;  // degrees: the heading the camera looks along
    bool placed_ = false;
};

}  // namespace vehicle
