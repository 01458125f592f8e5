// The on-foot pilot: target choice, stick steering and the stop at a customer's door.
#include "app/autoplay/JoystickPilot.h"
#include "app/autoplay/Look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "delivery/CartoonBoyWorking.h"
#include "delivery/PizzaLadyAndBoy.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/physics/CharacterController.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "packages/joystick/Joystick.h"
#include "packages/vehicle/VehicleButtons.h"
#include "packages/vehicle/VehicleDrive.h"

namespace app::autoplay {

HAULAGE_REGISTER_PILOT(JoystickPilot, 10);

namespace {

constexpr int kStickFinger = 6;
constexpr int kStickBrakeFinger = 2;
constexpr std::string_view kStickName = "Move_Turn_Joystick";
constexpr float kStickReach = 1.0f;  // metres from a way-point that count as there

// What the story wants the walker to touch, most urgent first.
constexpr std::array<std::string_view, 6> kTargets{"Pizza Counter",   "DriveCar",
                                                   "DriveCar (1)",    "Destination (3)",
                                                   "Destination (1)", "destination"};

// The first active object in the scene whose name is `name`.
host::Object* activeNamed(const host::Scene& scene, std::string_view name) {
    for (host::Component* c : scene.componentsInOrder()) {
        host::Object& o = c->object();
        if (o.name == name && o.activeInHierarchy() && !o.destroyed()) return &o;
    }
    return nullptr;
}

host::Object* activeDoor(const host::Scene& scene) {
    if (host::Object* d = activeNamed(scene, "Destination (3)")) return d;
    return activeNamed(scene, "Destination (1)");
}

}  // namespace

host::Vector2 JoystickPilot::stickFor(host::Vector3 forward, host::Vector3 to) {
    const host::Vector3 f = flat(forward).normalized();
    const host::Vector3 d = flat(to);
    if (d.magnitude() < 1e-4f) return {};
    const host::Vector3 right{f.z, 0, -f.x};
    const float angle = std::atan2(host::dot(d, right), host::dot(d, f)) * kDegrees;
    const float turn = std::clamp(angle / 35.0f, -1.0f, 1.0f);
    // Turn on the spot (barely creeping) while the target is off to the side.
    const float ahead = std::abs(angle) < 45 ? 0.9f : 0.1f;
    host::Vector2 v{turn, ahead};
    const float len = v.magnitude();
    return len > 1 ? v * (1 / len) : v;
}

bool JoystickPilot::step(host::Scene& scene, Fingers& fingers, float /*dt*/) {
    if (park(scene, fingers)) return true;
    return walk(scene, fingers);
}

// A pizza car driven up to an open customer's door: stop, then get out.
bool JoystickPilot::park(host::Scene& scene, Fingers& fingers) {
    CartoonBoyWorking* story = firstLive<CartoonBoyWorking>(scene);
    if (!story || !shown(story->outofcarbtn) || !story->car) return false;
    auto* drive = story->car->getComponent<vehicle::VehicleDrive>();
    host::Object* door = activeDoor(scene);
    if (!drive || !drive->underControl() || !door) return false;
    const host::Vector3 gap =
        flat(door->transform().position() - story->car->transform().position());
    if (gap.magnitude() > kParkDistance) return false;
    if (std::abs(drive->forwardSpeed()) > 0.3f) {
        host::Vector2 at;
        const vehicle::VehicleButtons* set = drive->buttons.get();
        if (set && set->brake && centreOf(set->brake->object(), at))
            fingers.hold(kStickBrakeFinger, at);
    } else {
        host::Vector2 at;
        if (centreOf(*story->outofcarbtn, at)) fingers.tap(at);
    }
    where_ = "stopping the car by '" + door->path() + "'";
    return true;
}

bool JoystickPilot::walk(host::Scene& scene, Fingers& fingers) {
    joystick::Joystick* stick = nullptr;
    for (joystick::Joystick* j : allOf<joystick::Joystick>(scene))
        if (j->isActiveAndEnabled() && j->name() == kStickName) stick = j;
    host::CharacterController* walker = stick ? stick->character.get() : nullptr;
    if (!walker || !walker->isActiveAndEnabled()) return holding_ = false;

    host::Object* target = nullptr;
    // The short delivery: the walker gets into the car that carries the story.
    if (auto* story = firstLive<maincharacter>(scene); story && shown(story->character))
        target = &story->object();
    for (std::string_view name : kTargets)
        if (!target) target = activeNamed(scene, name);
    if (!target) return holding_ = false;

    // The stick only takes a finger that comes down on it: after a hand-over (the stick was
    // off for a while) lift the finger for a frame first.
    if (holding_ && !stick->isDragging()) return holding_ = false, true;

    const host::Rect area = stick->screenArea();
    const float radius = 0.5f * std::min(area.width, area.height);
    const host::Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};
    const host::Transform& t = walker->transform();
    if (routeOf_ != walker->object().name) {
        std::string problem;
        routeOf_ = walker->object().name;
        route_ = routeFor(scene, routeOf_, problem);
        next_ = 0;
    }
    while (next_ < route_.points.size() &&
           flat(route_.points[next_].position - t.position()).magnitude() < kStickReach)
        ++next_;
    const host::Vector3 aim = next_ < route_.points.size() ? route_.points[next_].position
                                                           : target->transform().position();
    const host::Vector2 axis =
        holding_ ? stickFor(t.forward(), aim - t.position()) : host::Vector2{};
    fingers.hold(kStickFinger, centre + axis * (radius * 0.98f));
    holding_ = true;

    char text[200];
    const host::Vector3 p = t.position();
    std::snprintf(text, sizeof text, "'%s' at (%.1f, %.1f, %.1f) walking to '%s'",
                  walker->object().path().c_str(), p.x, p.y, p.z, target->path().c_str());
    where_ = text;
    if (next_ < route_.points.size())
        where_ += ", way-point " + std::to_string(next_ + 1) + " of " +
                  std::to_string(route_.points.size());
    return true;
}

std::string JoystickPilot::whereabouts() const {
    return where_;
}

}  // namespace app::autoplay
