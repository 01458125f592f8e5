// Walking a character with the on-screen joystick, for the autopilot.
#include "app/autoplay/HorseJoystickPilot.h"
#include "app/autoplay/Look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "delivery/HorseWorking.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "packages/joystick/Joystick.h"

namespace app::autoplay {

HAULAGE_REGISTER_PILOT(HorseJoystickPilot, 10);

namespace {

constexpr float kHorseReach = 1.0f;  // metres from a way-point that count as there

const joystick::Joystick* liveStick(const host::Scene& scene) {
    for (const joystick::Joystick* stick : allOf<joystick::Joystick>(scene)) {
        if (!stick->isActiveAndEnabled()) continue;
        const host::CharacterController* cc = stick->character.get();
        if (cc && cc->isActiveAndEnabled()) return stick;
    }
    return nullptr;
}

}  // namespace

host::Vector2 HorseJoystickPilot::stickFor(host::Vector3 at, host::Vector3 forward,
                                           host::Vector3 target) {
    const host::Vector3 fwd = flat(forward).normalized();
    const host::Vector3 right{fwd.z, 0, -fwd.x};
    const host::Vector3 to = flat(target - at);
    const float angle = std::atan2(host::dot(to, right), host::dot(to, fwd));  // radians, + right
    const float quarter = 0.785398f;
    const float x = std::clamp(angle / quarter, -1.0f, 1.0f);
    // Straight on at a full trot; turning on the spot when the goal is behind.
    const float y = std::abs(angle) > 2 * quarter ? 0.0f : 0.9f * (1 - std::abs(x) * 0.6f);
    return {x, y};
}

bool HorseJoystickPilot::step(host::Scene& scene, Fingers& fingers, float) {
    // Only the horse levels: other levels walk their characters with pilots of their own.
    if (!horseLevel_) {
        horseLevel_ = 2;
        if (firstOf<HorseWorking>(scene)) horseLevel_ = 1;
    }
    if (horseLevel_ != 1) return false;
    const joystick::Joystick* stick = liveStick(scene);
    if (!stick) {
        held_ = nullptr;
        return false;
    }
    if (stick != held_) {
        // A new stick takes only a touch that begins on it: lift the finger for a frame first.
        if (held_ && !lifted_) {
            lifted_ = true;
            return true;
        }
        lifted_ = false;
        held_ = stick;
        character_ = stick->character->object().name;
        std::string problem;
        route_ = routeFor(scene, character_, problem);
        next_ = 0;
    }
    const host::Transform& t = stick->character->transform();
    const host::Vector3 at = t.position();
    lastPosition_ = at;
    if (route_.empty()) return true;  // nowhere to go: stand, and let the level report it
    while (next_ + 1 < route_.points.size() &&
           flat(route_.points[next_].position - at).magnitude() < kHorseReach)
        ++next_;
    const host::Vector2 value = stickFor(at, t.forward(), route_.points[next_].position);

    const host::Rect area = stick->screenArea();
    const float radius = 0.5f * std::min(area.width, area.height);
    const host::Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    fingers.hold(kFinger, centre + value * radius);
    return true;
}

std::string HorseJoystickPilot::whereabouts() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s at (%.1f, %.1f, %.1f), way-point %zu of %zu",
                  character_.c_str(), lastPosition_.x, lastPosition_.y, lastPosition_.z, next_ + 1,
                  route_.points.size());
    return text;
}

}  // namespace app::autoplay
