// A chase camera: trails the followed vehicle from behind and above, easing towards its place
// and heading so that the view does not jerk. Missions hand it a new vehicle at a hand-over
// by setting `target` and `targetBody` (or calling follow); it then glides over to the new
// vehicle. It snaps into place when it comes to life, so a camera switched on at a hand-over
// starts behind its vehicle.
//
// Nothing may hide the vehicle: when a solid (a bridge, the truck's upper deck) stands between
// the vehicle and the camera's place, the camera comes down towards the vehicle's height and,
// if that is not enough, in along the line to just short of the obstacle, both at once; it
// eases back once the way is clear.
#pragma once

#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/EnumCodec.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/ui/Text.h"

namespace vehicle {

// Where the camera watches from: behind and above (the chase view), high above, or from the
// driver's seat looking ahead.
enum class CameraView { Follow, Above, Inside };
inline constexpr host::EnumNames<CameraView, 3> kCameraViewNames{{
    {CameraView::Follow, "follow"},
    {CameraView::Above, "above"},
    {CameraView::Inside, "inside"},
}};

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
    float clearance = 0.3f;                 // metres kept short of what would hide the vehicle
    float nearest = 1;                      // metres: never closer to the aim point than this
    float pullOutDamping = 2;               // per second: easing back out once the way is clear
    CameraView view = CameraView::Follow;
    float aboveHeight = 16;      // the view from above: metres over the target
    float aboveBack = 5;         // and behind it
    float insideHeight = 1.25f;  // the view from inside: the driver's eyes over the origin
    float insideForward = 0.9f;  // and ahead of it (just ahead of a car's windscreen)

    // Follows `object` and the body that moves it (its own Rigidbody when `body` is null).
    void follow(host::Object& object, host::Rigidbody* body = nullptr);
    // Jumps to its place behind the target at once.
    void snap();
    // Scene-data calls: follow the object at a path; snap.
    void followPath(std::string path);

    // A short shake of the view, `metres` at first and dying away over `seconds` (a crash).
    void shake(float metres = 0.25f, float seconds = 0.4f);
    // Shakes the live follow cameras that follow `vehicle`.
    static void shakeFollowersOf(const host::Object& vehicle, float metres = 0.25f,
                                 float seconds = 0.4f);

    // Where it heads for this frame, before easing.
    host::Vector3 wantedPosition() const;
    // The point it aims at, a little above the target.
    host::Vector3 aimPoint() const;
    // How far from `from` towards `to` the view is clear of solids that are not the target's
    // own (its colliders, its cargo's, triggers): the whole length when nothing is in the way.
    float clearLength(host::Vector3 from, host::Vector3 to) const;

    void OnEnable() override;
    void LateUpdate() override;

    static void bind(host::Binder<FollowCamera>& b);

  private:
    float targetYaw() const;
    void aim();
    bool ownCollider(const host::RaycastHit& hit) const;
    void keepInSight(float dt, bool instantly);
    // `place` brought down by `share` of its height above the aim point.
    host::Vector3 lowered(host::Vector3 place, float share) const;

    float yaw_ = 0;
    host::Vector3 free_;   // where it would be with nothing in the way
    host::Vector3 shown_;  // where it last put itself; a move by others is taken over
    float shakeLeft_ = 0, shakeLength_ = 0, shakeMetres_ = 0;
    float drop_ = 0;    // share of its height above the aim point it has come down by
    float reach_ = -1;  // metres from the aim point the camera may be; below 0: unlimited  //
                        // degrees: the heading the camera looks along
    bool placed_ = false;
};

// The camera button of the driving levels: each press steps the view of every follow camera of
// the scene on (follow, above, inside), and its label says which.
class CameraViewButton : public host::Behaviour {
  public:
    CameraView view = CameraView::Follow;
    host::Ref<host::Text> label;

    void Start() override;
    void Update() override;
    void next();

    static void bind(host::Binder<CameraViewButton>& b);

  private:
    std::vector<host::Ref<FollowCamera>> cameras_;
};

}  // namespace vehicle

template <>
struct host::FieldCodec<vehicle::CameraView>
    : host::EnumCodec<vehicle::CameraView, vehicle::kCameraViewNames> {};
