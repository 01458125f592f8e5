// The settings screen's steps, toggles, texts and way back.
#include "flow/SettingsMenu.h"

#include <algorithm>
#include <string>

#include "common/PrefKeys.h"
#include "host/input/Input.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneManager.h"

HOST_REGISTER_COMPONENT(SettingsMenu, "SettingsMenu");

void SettingsMenu::bind(host::Binder<SettingsMenu>& b) {
    b.field("steerText", &SettingsMenu::steerText)
        .field("steeringText", &SettingsMenu::steeringText)
        .field("fourWheelDriveText", &SettingsMenu::fourWheelDriveText)
        .field("steerMin", &SettingsMenu::steerMin)
        .field("steerMax", &SettingsMenu::steerMax)
        .field("steerStep", &SettingsMenu::steerStep);
    b.method("steerDown", &SettingsMenu::steerDown)
        .method("steerUp", &SettingsMenu::steerUp)
        .method("toggleSteering", &SettingsMenu::toggleSteering)
        .method("toggleFourWheelDrive", &SettingsMenu::toggleFourWheelDrive)
        .method("back", &SettingsMenu::back)
        .method("open", &SettingsMenu::open);
}

int SettingsMenu::steerAngle() {
    // The car falls back to the default for anything but a positive angle; so does the screen.
    const int stored = host::prefs().getInt(PrefKeys::steer, PrefKeys::steerDefault);
    return stored > 0 ? stored : PrefKeys::steerDefault;
}

void SettingsMenu::Start() {
    range();  // reports a bad range as the screen opens, not at the first press
    show();
}

void SettingsMenu::Update() {
    host::Input& in = host::input();
    if (in.getKeyUp("escape") && in.platform() == host::Platform::Android) back();
    // Kept in step every frame, so a preference written elsewhere shows too.
    show();
}

SettingsMenu::Range SettingsMenu::range() {
    const Range fallback{5, 40, 5};
    if (steerMin < 1) {
        faults_.report(*this, "steerMin",
                       "is " + std::to_string(steerMin) + ", not a positive angle; using 5 to 40");
        return fallback;
    }
    if (steerMax < steerMin) {
        faults_.report(*this, "steerMax",
                       "is " + std::to_string(steerMax) + ", below steerMin " +
                           std::to_string(steerMin) + "; using 5 to 40");
        return fallback;
    }
    if (steerStep < 1) {
        faults_.report(*this, "steerStep",
                       "is " + std::to_string(steerStep) + ", not a positive step; using 5");
        return {steerMin, steerMax, 5};
    }
    return {steerMin, steerMax, steerStep};
}

// Both steps land on the grid steerMin + k * steerStep (or on steerMax), so an angle stored off
// the grid or outside the range comes back onto it; a press that can go no further keeps it.
void SettingsMenu::steerDown() {
    const Range r = range();
    const int v = steerAngle();
    if (v > r.max)
        setSteer(r.max);
    else if (v > r.min)
        setSteer(r.min + (v - r.min - 1) / r.step * r.step);
}

void SettingsMenu::steerUp() {
    const Range r = range();
    const int v = steerAngle();
    if (v < r.min)
        setSteer(r.min);
    else if (v < r.max)
        setSteer(std::min(r.max, r.min + ((v - r.min) / r.step + 1) * r.step));
}

void SettingsMenu::setSteer(int angle) {
    host::prefs().setInt(PrefKeys::steer, angle);
    show();
}

// Buttons, then tilt, then the wheel, then the buttons again. Any nonzero value but the wheel's
// means tilt to the cars; the screen writes 1 for it.
void SettingsMenu::toggleSteering() {
    const int v = host::prefs().getInt(PrefKeys::steering, 0);
    const int next = v == 0 ? PrefKeys::steeringTilt
                            : (v == PrefKeys::steeringWheel ? 0 : PrefKeys::steeringWheel);
    host::prefs().setInt(PrefKeys::steering, next);
    show();
}

const char* SettingsMenu::steeringName(int v) {
    if (v == 0) return "Buttons";
    return v == PrefKeys::steeringWheel ? "Wheel" : "Tilt";
}

void SettingsMenu::toggleFourWheelDrive() {
    // Only exactly 1 drives all four wheels; any other value reads as off and turns on.
    const bool on = host::prefs().getInt(PrefKeys::fourwheeldrive, 0) == 1;
    host::prefs().setInt(PrefKeys::fourwheeldrive, on ? 0 : 1);
    show();
}

void SettingsMenu::back() {
    host::scenes().loadScene(kMainMenuIndex);
}

void SettingsMenu::open() {
    host::scenes().loadScene(kSceneIndex);
}

void SettingsMenu::show() {
    host::Prefs& prefs = host::prefs();
    struct Shown {
        const host::Ref<host::Text>& text;
        std::string value;
    };
    const Shown shown[] = {
        {steerText, std::to_string(steerAngle())},
        {steeringText, steeringName(prefs.getInt(PrefKeys::steering, 0))},
        {fourWheelDriveText, prefs.getInt(PrefKeys::fourwheeldrive, 0) == 1 ? "On" : "Off"},
    };
    for (const Shown& s : shown) {
        if (s.text)
            s.text->text = s.value;
        else
            faults_.notSet(*this, s.text);
    }
}
