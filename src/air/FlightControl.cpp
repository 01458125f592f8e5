// The plane's flight from buttons, keys and tilt.
#include "air/FlightControl.h"

#include <algorithm>
#include <cmath>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/input/Input.h"
#include "host/physics/Rigidbody.h"

// The flight lives in `pitch_` and `heading_`: Start() reads them from the initial orientation,
// and Update() changes them by the steering and then overwrites the body's rotation and velocity
// from them. Update() has three cases: a kinematic body is left untouched, a plane whose controls
// are hidden is held still without gravity, and otherwise it flies and may shoot.
HOST_REGISTER_COMPONENT(FlightControl, "FlightControl");

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kMuzzle = 3;  // metres ahead of the plane's centre where a shot appears

// An unset, hidden or disabled button counts as released, so callers need no null checks and a
// button hidden under the finger stops steering.
bool held(const host::Ref<host::Button>& b) {
    return b && b->object().activeInHierarchy() && b->isActiveAndEnabled() && b->isPressed();
}

}  // namespace

void FlightControl::bind(host::Binder<FlightControl>& b) {
    b.field("speed", &FlightControl::speed)
        .field("pitchRate", &FlightControl::pitchRate)
        .field("turnRate", &FlightControl::turnRate)
        .field("maxPitch", &FlightControl::maxPitch)
        .field("tiltThreshold", &FlightControl::tiltThreshold)
        .field("climb", &FlightControl::climb)
        .field("dive", &FlightControl::dive)
        .field("left", &FlightControl::left)
        .field("right", &FlightControl::right)
        .field("fire", &FlightControl::fire)
        .field("bullet", &FlightControl::bullet)
        .field("controls", &FlightControl::controls);
}

void FlightControl::Start() {
    const host::Vector3 f = transform().forward();
    // The clamp keeps rounding just past 1 from making asin return NaN.
    pitch_ = std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kDegrees;
    // With x before z, forward (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
    heading_ = std::atan2(f.x, f.z) * kDegrees;
    if (!body()) faults_.report(*this, "", "finds no Rigidbody on its own object to fly");
}

host::Rigidbody* FlightControl::body() {
    return object().getComponent<host::Rigidbody>();
}

bool FlightControl::flying() const {
    const auto* rb = object().getComponent<host::Rigidbody>();
    if (!rb || rb->isKinematic) return false;
    return !controls || controls->activeInHierarchy();
}

FlightControl::Steer FlightControl::readSteer() const {
    const host::Input& in = host::input();
    Steer s;
    // A button and its key together count once, while left and right together cancel to 0.
    if (held(left) || in.getKey("left")) s.turn -= 1;
    if (held(right) || in.getKey("right")) s.turn += 1;
    if (held(climb) || in.getKey("up")) s.climb += 1;
    if (held(dive) || in.getKey("down")) s.climb -= 1;
    // Tilt is read only when both axes are idle, so holding climb also mutes tilt turning. It is
    // not proportional: at a threshold of 0.25, a reading of 0.3 turns at the full rate.
    if (tiltThreshold > 0 && s.turn == 0 && s.climb == 0) {
        // Phone held flat reads (0, 0, -1); tipping it sideways turns, towards the player climbs.
        const host::Vector3 a = in.acceleration();
        if (a.x > tiltThreshold) s.turn = 1;
        if (a.x < -tiltThreshold) s.turn = -1;
        if (a.y > tiltThreshold) s.climb = 1;
        if (a.y < -tiltThreshold) s.climb = -1;
    }
    return s;
}

void FlightControl::Update() {
    host::Rigidbody* rb = body();
    if (!rb || rb->isKinematic) return;  // frozen by a crash: the wreck stays where it is
    rb->useGravity = false;              // the wings hold it up, waiting or flying
    if (!flying()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
        return;
    }
    const float dt = host::time().deltaTime;
    const Steer s = readSteer();
    // Wraps a full turn: 350 plus 40 degrees per second for 0.5 s is 370, stored as 10. fmod keeps
    // the sign, so a left turn from 0 gives -20, not 340.
    heading_ = std::fmod(heading_ + s.turn * turnRate * dt, 360.0f);
    // `maxPitch` must not be negative, as clamp needs its lower bound no greater than its upper.
    pitch_ = std::clamp(pitch_ + s.climb * pitchRate * dt, -maxPitch, maxPitch);
    // A positive x angle lowers the nose.
    transform().setRotation(host::Quaternion::euler(-pitch_, heading_, 0));
    // Follows the rotation so that forward is the new nose. Replacing the whole velocity discards
    // any drift from collisions.
    rb->setVelocity(transform().forward() * speed);
    rb->setAngularVelocity({});

    const bool fireDown = held(fire) || host::input().getKey("space");
    // Fires on the press, not while held; pressing space with the button already down adds no
    // second shot.
    if (fireDown && !fireWasDown_) shoot();
    fireWasDown_ = fireDown;
}

void FlightControl::shoot() {
    if (!bullet) return faults_.report(*this, bullet, "is not set; the plane cannot shoot");
    const host::Vector3 at = transform().position() + transform().forward() * kMuzzle;
    host::Object& shot = scene().instantiate(*bullet, at, transform().rotation());
    shot.setActive(true);
}
