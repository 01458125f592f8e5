// The on-screen steering wheel: shown by the settings, turned by circling a finger about it.
#include "packages/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/SceneFault.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "packages/vehicle/VehicleDrive.h"

namespace vehicle {

// Turns the angle a pointer sweeps around the wheel's centre into turn_, and writes that as a
// share of the full lock to the button set's wheelSteer. Each Update settles visibility first,
// then follows the pointer or eases back to the centre, then clamps, so the steering value and the
// drawn rotation come from the same turn_. holder_ names the finger or mouse that has the wheel,
// and lastAngle_ is where its last sweep ended. Showing or hiding the wheel always drops the grip.
HOST_REGISTER_COMPONENT(SteeringWheel, "SteeringWheel");

void SteeringWheel::bind(host::Binder<SteeringWheel>& b) {
    b.field("buttons", &SteeringWheel::buttons)
        .field("fullTurn", &SteeringWheel::fullTurn)
        .field("returnSpeed", &SteeringWheel::returnSpeed);
}

namespace {

// Null when the button is not set or its object has no Image; callers skip that arrow.
host::Image* arrowImage(const VehicleButtons& set, Control c) {
    const host::Button* b = (c == Control::Left ? set.left : set.right).get();
    return b ? b->object().getComponent<host::Image>() : nullptr;
}

}  // namespace

void SteeringWheel::Update() {
    VehicleButtons* set = buttons.get();
    if (!set) {
        host::reportSceneFault(*this, "buttons", "is empty; the wheel steers nothing", "vehicle");
        return setEnabled(false);
    }
    show(driverSettings().wheel && set->steeringShown());
    if (shown_) follow();
    if (!shown_ || holder_ == kNobody) {
        const float step = returnSpeed * host::time().deltaTime;
        // Stops at zero from either side: with 3 degrees left and a step of 5 the wheel rests at 0
        // and does not swing past.
        turn_ = turn_ > 0 ? std::max(0.0f, turn_ - step) : std::min(0.0f, turn_ + step);
    }
    // At least one degree, so the division below is never by zero.
    const float lock = std::max(fullTurn, 1.0f);
    // Turning beyond the lock is not stored up, so circling back takes effect at once. With a
    // fullTurn of 200, a turn_ of 50 steers 0.25.
    turn_ = std::clamp(turn_, -lock, lock);
    set->wheelSteer = shown_ ? turn_ / lock : 0;
    transform().setLocalEulerAngles({0, 0, -turn_});
}

void SteeringWheel::OnDisable() {
    show(false);
    // Update no longer runs to refresh the value, so the last steering would otherwise stay in the
    // button set.
    if (VehicleButtons* set = buttons.get()) set->wheelSteer = 0;
}

// The arrows stay switched on (missions decide that) but fade out under the wheel.
void SteeringWheel::show(bool on) {
    // Acting only on a change matters for the arrows: a second show(true) would record their faded
    // alpha of 0 as the one to restore.
    if (on == shown_) return;
    shown_ = on;
    holder_ = kNobody;
    if (auto* image = object().getComponent<host::Image>()) image->setEnabled(on);
    VehicleButtons* set = buttons.get();
    if (!set) return;
    const Control arrows[] = {Control::Left, Control::Right};
    if (on) arrowAlpha_.clear();
    for (std::size_t i = 0; i < 2; ++i) {
        host::Image* image = arrowImage(*set, arrows[i]);
        if (!image) continue;
        if (on) {
            arrowAlpha_.push_back(image->color.a);
            image->color.a = 0;
        } else if (i < arrowAlpha_.size()) {
            image->color.a = arrowAlpha_[i];
        }
    }
}

void SteeringWheel::follow() {
    const host::Input& in = host::input();
    const auto* rect = object().getComponent<host::RectTransform>();
    if (!rect) return;
    if (!in.touches().empty()) {
        bool held = false;
        for (const host::Touch& t : in.touches()) {
            // The grab comes before the holder check, so a new finger counts as held in the same
            // frame; its first turnTo then sweeps nothing.
            if (t.phase == host::TouchPhase::Began && holder_ == kNobody &&
                rect->containsScreenPoint(t.position))
                grab(t.fingerId, t.position);
            if (t.fingerId != holder_) continue;
            if (t.phase == host::TouchPhase::Ended || t.phase == host::TouchPhase::Canceled) {
                holder_ = kNobody;
                continue;
            }
            held = true;
            turnTo(t.position);
        }
        // The holding finger is no longer in the list, even though no end was seen for it.
        if (!held && holder_ != kMouse) holder_ = kNobody;
        return;
    }
    if (holder_ >= 0) holder_ = kNobody;  // its finger went without an end
    if (in.getMouseButtonDown() && rect->containsScreenPoint(in.mousePosition()))
        grab(kMouse, in.mousePosition());
    if (holder_ != kMouse) return;
    if (in.getMouseButton())
        turnTo(in.mousePosition());
    else
        holder_ = kNobody;
}

// Takes the press as the starting angle, so the wheel does not jump to the finger.
void SteeringWheel::grab(int who, host::Vector2 at) {
    holder_ = who;
    lastAngle_ = angleAt(at);
}

// Circling clockwise turns the wheel to the right; each move adds the angle it swept.
void SteeringWheel::turnTo(host::Vector2 at) {
    const float angle = angleAt(at);
    float swept = angle - lastAngle_;
    // Angles wrap at 180 degrees. Going from 170 to -170 reads as -340, which becomes a sweep of
    // 20 anticlockwise and lowers turn_ by 20.
    if (swept > 180) swept -= 360;
    if (swept < -180) swept += 360;
    turn_ -= swept;
    lastAngle_ = angle;
}

// Degrees from -180 to 180, growing anticlockwise with zero to the right of the centre, which is
// why turnTo subtracts the sweep.
float SteeringWheel::angleAt(host::Vector2 p) const {
    const auto* rect = object().getComponent<host::RectTransform>();
    const host::Rect r = rect ? rect->screenRect() : host::Rect{};
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    return std::atan2(p.y - cy, p.x - cx) * 180.0f / 3.14159265f;
}

}  // namespace vehicle
