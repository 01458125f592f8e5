// Pure-pursuit steering through the wheel's drag arithmetic, and speed by the pads.
#include "app/autoplay/TouchPadPilot.h"
#include "app/autoplay/Look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controls/CarController.h"
#include "controls/Rotation.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/physics/Rigidbody.h"
#include "host/render/Camera.h"

namespace app::autoplay {

HAULAGE_REGISTER_PILOT(TouchPadPilot, 21);

namespace {

constexpr int kWheelFinger = 1;
constexpr int kGasFinger = 2;
constexpr int kPadBrakeFinger = 3;
constexpr float kWheelRadius = 90;    // screen pixels from the wheel centre
constexpr float kMaxFingerStep = 14;  // degrees the finger circles per frame at most
constexpr float kWheelBase = 3.8f;    // metres, front to rear axle of the dumper
constexpr float kPadReach = 4;        // metres: a way-point this near is passed
constexpr float kKmh = 1 / 3.6f;
constexpr int kGearGap = 30;  // frames between two taps on the gear pad

float degrees(float radians) {
    return radians * 180.0f / host::kPi;
}

float wrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a <= -180) a += 360;
    return a;
}

CarController* drivenCar(host::Scene& scene) {
    for (CarController* car : allOf<CarController>(scene))
        if (car->isActiveAndEnabled() && car->isGameStart && car->hcamera) return car;
    return nullptr;
}

bool padAt(const CarController& car, const host::Ref<host::Object>& pad, host::Vector2& out) {
    if (!pad || !car.hcamera) return false;
    const host::Vector3 s = car.hcamera->worldToScreenPoint(pad->transform().position());
    out = {s.x, s.y};
    return true;
}

}  // namespace

bool TouchPadPilot::step(host::Scene& scene, Fingers& fingers, float /*dt*/) {
    CarController* car = drivenCar(scene);
    if (!car) return false;
    host::Object& vehicle = car->object();
    auto* wheel = vehicle.getComponent<Rotation>();
    if (!wheel || !wheel->isActiveAndEnabled()) return false;
    const host::Transform& t = vehicle.transform();
    host::Vector3 forward = t.forward();
    forward.y = 0;
    position_ = t.position();
    if (car != car_) {
        std::string problem;
        route_ = routeFor(scene, vehicle.name, problem);
        name_ = vehicle.name;
        car_ = car;
        next_ = 0;
        onWheel_ = false;
        markReverse(position_, forward);
    }
    if (route_.empty()) return false;
    ++frames_;

    advance(position_, forward);
    const bool back = next_ < reverse_.size() && reverse_[next_];
    const auto* body = vehicle.getComponent<host::Rigidbody>();
    const float speed = body ? host::dot(body->velocity(), t.forward()) : 0;
    // Speed along the way the car is going: backwards while backing up.
    const float going = back ? -speed : speed;

    // Pure pursuit: the steer angle that puts the car on an arc through a point ahead (behind
    // while backing up, where the same turn of the wheel swings the tail the other way).
    const float ahead = std::clamp(4.0f + std::abs(speed) * 0.9f, 6.0f, 14.0f);
    const host::Vector3 target = lookahead(position_, ahead);
    const host::Vector3 facing = back ? forward * -1 : forward;
    const float error =
        wrapDegrees(degrees(std::atan2(target.x - position_.x, target.z - position_.z)) -
                    degrees(std::atan2(facing.x, facing.z)));
    const float pursuit =
        degrees(std::atan(2 * kWheelBase * std::sin(error * host::kPi / 180) / ahead));
    steer(*car, *wheel, back ? -pursuit : pursuit, fingers);

    host::Vector2 at;
    if (car->isForwardGear == back) {
        // Wrong gear: stop, then tap the gear pad once and see it change.
        if (std::abs(speed) > 0.3f) {
            if (padAt(*car, car->BreakPad, at)) fingers.hold(kPadBrakeFinger, at);
        } else if (frames_ - gearTap_ > kGearGap && padAt(*car, car->GearPad, at)) {
            fingers.tap(at);
            gearTap_ = frames_;
        }
    } else {
        // The speed allowed on the way to the next way-point, less in tight turns.
        const std::size_t leg = std::min(next_, route_.points.size() - 1);
        float wanted = route_.points[leg].speed * kKmh;
        wanted = std::min(wanted, std::max(2.0f, wanted * (1 - std::abs(error) / 60)));
        if (going < wanted - 0.3f && padAt(*car, car->GasPad, at)) fingers.hold(kGasFinger, at);
        if (going > wanted + 1.5f && padAt(*car, car->BreakPad, at))
            fingers.hold(kPadBrakeFinger, at);
    }
    if (std::getenv("AUTOPLAY_TRACE") && frames_ % 60 == 0)
        std::printf("trace %s v=%.1f%s wheel=%.0f steer=%.1f error=%.0f\n", whereabouts().c_str(),
                    speed, back ? " backing" : "", wheel->total, car->steer, error);
    return true;
}

// Where the way turns right back on itself the car changes gear: the legs after such a turn
// (or a first way-point behind the car) are driven backwards.
void TouchPadPilot::markReverse(host::Vector3 start, host::Vector3 heading) {
    reverse_.assign(route_.points.size(), false);
    bool back = false;
    bool first = true;
    host::Vector3 from = start, before = heading;
    for (std::size_t i = 0; i < route_.points.size(); ++i) {
        host::Vector3 leg = route_.points[i].position - from;
        leg.y = 0;
        const float length = leg.magnitude();
        if (length >= 0.5f) {
            leg = leg * (1 / length);
            const float turn = host::dot(leg, before);
            if (first ? turn < 0 : turn < -0.5f) back = !back;
            before = leg;
            first = false;
            from = route_.points[i].position;
        }
        reverse_[i] = back;
    }
}

// The finger circles the wheel: clockwise (its angle falling) turns the wheel to the right. The
// wheel takes each move one event late and skips moves across 3 and 9 o'clock, so the finger
// keeps following what the wheel shows until it stands where wanted.
void TouchPadPilot::steer(const CarController& car, const Rotation& wheel, float wanted,
                          Fingers& fingers) {
    const float turn = std::clamp(wanted * car.divider, -260.0f, 260.0f);
    const float off = turn - wheel.total;
    if (onWheel_ && std::abs(off) > 1.5f)
        fingerAngle_ =
            wrapDegrees(fingerAngle_ - std::clamp(off * 0.5f, -kMaxFingerStep, kMaxFingerStep));
    onWheel_ = true;
    const host::Vector2 c = wheel.centre();
    const float a = fingerAngle_ * host::kPi / 180;
    fingers.hold(kWheelFinger,
                 {c.x + kWheelRadius * std::cos(a), c.y + kWheelRadius * std::sin(a)});
}

void TouchPadPilot::advance(host::Vector3 p, host::Vector3 forward) {
    while (next_ < route_.points.size()) {
        host::Vector3 d = route_.points[next_].position - p;
        d.y = 0;
        const host::Vector3 travel = reverse_[next_] ? forward * -1 : forward;
        // Passed: near it, or already beside or behind it on the way the car goes to it.
        if (d.magnitude() > kPadReach && host::dot(d, travel) > 0) break;
        ++next_;
    }
}

host::Vector3 TouchPadPilot::lookahead(host::Vector3 p, float distance) const {
    const auto& pts = route_.points;
    if (next_ >= pts.size()) {
        // Past the last way-point: straight on along the last leg.
        const host::Vector3 a = pts.size() > 1 ? pts[pts.size() - 2].position : p;
        const host::Vector3 b = pts.back().position;
        return b + (b - a) * 10;
    }
    host::Vector3 from = p;
    float left = distance;
    for (std::size_t i = next_; i < pts.size(); ++i) {
        // Not past a change of gear.
        if (i < reverse_.size() && reverse_[i] != reverse_[next_]) return from;
        host::Vector3 to = pts[i].position;
        to.y = from.y;
        const float seg = (to - from).magnitude();
        if (seg >= left) return from + (to - from) * (left / seg);
        left -= seg;
        from = to;
    }
    return from;
}

std::string TouchPadPilot::whereabouts() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s at (%.1f, %.1f, %.1f), way-point %zu of %zu",
                  name_.c_str(), position_.x, position_.y, position_.z, next_ + 1,
                  route_.points.size());
    return text;
}

}  // namespace app::autoplay
