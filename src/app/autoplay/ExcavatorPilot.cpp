// Digging by the dig button, seen through the excavator's controls camera.
#include "app/autoplay/ExcavatorPilot.h"
#include "app/autoplay/Look.h"

#include "construction/excavatormovement.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"
#include "host/render/SpriteRenderer.h"

namespace app::autoplay {

HAULAGE_REGISTER_PILOT(ExcavatorPilot, 20);

namespace {

// Frames between two taps: a player looks before tapping again.
constexpr int kTapGap = 30;

excavatormovement* workingExcavator(host::Scene& scene) {
    for (excavatormovement* e : allOf<excavatormovement>(scene))
        if (e->isActiveAndEnabled() && e->joystick && e->joystick->activeInHierarchy() &&
            e->hcamera)
            return e;
    return nullptr;
}

}  // namespace

bool ExcavatorPilot::step(host::Scene& scene, Fingers& fingers, float /*dt*/) {
    excavatormovement* e = workingExcavator(scene);
    if (!e) return false;
    ++frames_;
    // The button shows its ready image when a tap will be taken.
    const auto* face = e->joystick->getComponent<host::SpriteRenderer>();
    const bool ready = !face || face->sprite != e->joyReverse;
    if (ready && frames_ - lastTap_ >= kTapGap) {
        const host::Vector3 s = e->hcamera->worldToScreenPoint(e->joystick->transform().position());
        fingers.tap({s.x, s.y});
        lastTap_ = frames_;
        ++taps_;
    }
    return true;
}

std::string ExcavatorPilot::whereabouts() const {
    return "digging, " + std::to_string(taps_) + " tap" + (taps_ == 1 ? "" : "s") +
           " on the dig button";
}

}  // namespace app::autoplay
