// The driving buttons: shown by their image widget, held by a pointer or a key.
#include "packages/vehicle/VehicleButtons.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/SceneFault.h"
#include "host/input/Input.h"
#include "host/ui/Image.h"

namespace vehicle {

// Tells for each of the five driving controls whether it may take input and whether it is held,
// and folds the sideways ones into a single steering value. Input passes through shown() first, so
// a control whose image is off reads as released whatever the keys, pad or pointer do. held() then
// accepts any one source, and steering() starts from held() before letting the stick or the wheel
// ask for more. Nothing is cached: each call looks at the input as it stands.
HOST_REGISTER_COMPONENT(VehicleButtons, "VehicleButtons");

void VehicleButtons::bind(host::Binder<VehicleButtons>& b) {
    b.field("race", &VehicleButtons::race)
        .field("brake", &VehicleButtons::brake)
        .field("handbrake", &VehicleButtons::handbrake)
        .field("left", &VehicleButtons::left)
        .field("right", &VehicleButtons::right);
}

const char* VehicleButtons::fieldName(Control c) {
    switch (c) {
        case Control::Race:
            return "race";
        case Control::Brake:
            return "brake";
        case Control::Handbrake:
            return "handbrake";
        case Control::Left:
            return "left";
        case Control::Right:
            return "right";
    }
    return "";
}

const char* VehicleButtons::keyName(Control c) {
    switch (c) {
        case Control::Race:
            return "up";
        case Control::Brake:
            return "down";
        case Control::Handbrake:
            return "space";
        case Control::Left:
            return "left";
        case Control::Right:
            return "right";
    }
    return "";
}

const char* VehicleButtons::secondKeyName(Control c) {
    switch (c) {
        case Control::Race:
            return "w";
        case Control::Brake:
            return "s";
        case Control::Left:
            return "a";
        case Control::Right:
            return "d";
        case Control::Handbrake:
            return "";
    }
    return "";
}

bool VehicleButtons::padHeld(Control c) {
    const host::Input& in = host::input();
    switch (c) {
        case Control::Race:
            return in.getAxis(kPadRaceAxis) > kTriggerPress;
        case Control::Brake:
            return in.getAxis(kPadBrakeAxis) > kTriggerPress;
        case Control::Handbrake:
            return in.getKey(kPadHandbrake);
        case Control::Left:
            return in.getKey("pad_left");
        case Control::Right:
            return in.getKey("pad_right");
    }
    return false;
}

// The reference may be empty. shown() and onAwake() test it with get(); held() dereferences it
// only after shown() has proved it set.
const host::Ref<host::Button>& VehicleButtons::button(Control c) const {
    switch (c) {
        case Control::Race:
            return race;
        case Control::Brake:
            return brake;
        case Control::Handbrake:
            return handbrake;
        case Control::Left:
            return left;
        case Control::Right:
            return right;
    }
    return race;
}

void VehicleButtons::onAwake() {
    // Without an image a button could never be shown; say so once, when the set wakes.
    for (Control c : kControls) {
        const host::Button* b = button(c).get();
        // A slot left empty is not reported: shown() treats it as hidden, so a set can do without
        // some of the five.
        if (b && !b->object().getComponent<host::Image>())
            host::reportSceneFault(*this, fieldName(c),
                                   "button '" + b->object().path() +
                                       "' has no Image; it stays hidden and takes no input",
                                   "vehicle");
    }
}

bool VehicleButtons::shown(Control c) const {
    const host::Button* b = button(c).get();
    if (!b || b->object().destroyed() || !b->object().activeInHierarchy()) return false;
    const host::Image* image = b->object().getComponent<host::Image>();
    return image && image->isActiveAndEnabled();
}

bool VehicleButtons::held(Control c) const {
    if (!shown(c)) return false;
    const host::Input& in = host::input();
    const char* second = secondKeyName(c);
    // The first-character test keeps the empty name of a control without a second key away from
    // getKey().
    if (in.getKey(keyName(c)) || (*second && in.getKey(second)) || padHeld(c)) return true;
    return button(c)->isPressed();
}

bool VehicleButtons::steeringShown() const {
    return shown(Control::Left) || shown(Control::Right);
}

float VehicleButtons::steering() const {
    // Left and right held together cancel out to 0.
    const float buttons =
        (held(Control::Right) ? 1.0f : 0.0f) - (held(Control::Left) ? 1.0f : 0.0f);
    // With both buttons hidden, held() is false for each, so this is 0 and neither stick nor wheel
    // gets a say. One shown button is enough to let them steer both ways.
    if (!steeringShown()) return buttons;
    float steer = buttons;
    const float stick = std::clamp(host::input().getAxis(kPadSteerAxis), -1.0f, 1.0f);
    // The larger deflection wins and nothing is added up: with the right button held, a stick at
    // -0.5 leaves 1; with no button held it gives -0.5, while 0.1 is inside the dead zone and
    // ignored.
    if (std::abs(stick) >= kStickDeadZone && std::abs(stick) > std::abs(steer)) steer = stick;
    const float wheel = std::clamp(wheelSteer, -1.0f, 1.0f);
    // The wheel has no dead zone, but must exceed what is already asked: stick 0.5 and wheel -0.7
    // give -0.7.
    if (std::abs(wheel) > std::abs(steer)) steer = wheel;
    return steer;
}

bool VehicleButtons::anyShown() const {
    for (Control c : kControls)
        if (shown(c)) return true;
    return false;
}

}  // namespace vehicle
