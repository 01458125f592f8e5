// The flight pilot's choice of buttons.
#include "app/autoplay/FlightPilot.h"
#include "app/autoplay/Look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "air/FlightControl.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/ui/RectTransform.h"

namespace app::autoplay {

HAULAGE_REGISTER_PILOT(FlightPilot, 30);

namespace {

constexpr float kFlightReach = 6;      // metres: a way-point this close is passed
constexpr float kHeadingSlack = 1.0f;  // degrees of heading error left alone
constexpr float kPitchSlack = 0.5f;    // degrees of pitch error left alone
// Within this many metres of a way-point the nose also makes up the height still missing, a
// few degrees per metre, so the plane meets it level rather than creeping up on it.
constexpr float kCloseRange = 60;
constexpr float kHeightGain = 4;

float wrap(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

FlightControl* planeOf(const host::Scene& scene) {
    return firstLive<FlightControl>(scene);
}

void hold(Fingers& fingers, int id, bool on, const host::Ref<host::Button>& b) {
    host::Vector2 at;
    if (on && b && centreOf(b->object(), at)) fingers.hold(id, at);
}

}  // namespace

FlightPilot::Stick FlightPilot::steerTowards(host::Vector3 from, host::Vector3 to, float pitch,
                                             float heading, float maxPitch) {
    Stick s;
    const host::Vector3 d = to - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat > 0.01f) {
        const float err = wrap(std::atan2(d.x, d.z) * kDegrees - heading);
        s.right = err > kHeadingSlack;
        s.left = err < -kHeadingSlack;
    }
    // Aim the nose at the way-point, steeper when close below or above it, never past the limit.
    const float aim = std::atan2(d.y, std::max(flat, 1.0f)) * kDegrees;
    const float extra = flat < kCloseRange ? std::clamp(d.y * kHeightGain, -10.0f, 10.0f) : 0;
    const float wanted = std::clamp(aim + extra, -maxPitch, maxPitch);
    s.climb = wanted > pitch + kPitchSlack;
    s.dive = wanted < pitch - kPitchSlack;
    return s;
}

void FlightPilot::advance(host::Vector3 p) {
    while (next_ + 1 < route_.points.size()) {
        const host::Vector3 w = route_.points[next_].position;
        bool passed = (w - p).magnitude() < kFlightReach;
        if (!passed && next_ > 0) {
            // Beyond the end of the leg that leads to it counts as passed.
            const host::Vector3 a = route_.points[next_ - 1].position;
            const host::Vector3 leg = w - a;
            const float len2 = host::dot(leg, leg);
            passed = len2 > 0 && host::dot(p - a, leg) / len2 > 1;
        }
        if (!passed) break;
        ++next_;
    }
}

bool FlightPilot::step(host::Scene& scene, Fingers& fingers, float /*dt*/) {
    FlightControl* plane = planeOf(scene);
    if (!plane || !plane->flying()) return plane != nullptr;
    if (plane != plane_) {
        plane_ = plane;
        name_ = plane->object().name;
        std::string problem;
        route_ = routeFor(scene, name_, problem);
        next_ = 0;
    }
    last_ = plane->transform().position();
    if (route_.empty()) return true;
    advance(last_);
    const Stick s = steerTowards(last_, route_.points[next_].position, plane->pitch(),
                                 plane->heading(), plane->maxPitch);
    hold(fingers, 1, s.left, plane->left);
    hold(fingers, 2, s.right, plane->right);
    hold(fingers, 3, s.climb, plane->climb);
    hold(fingers, 4, s.dive, plane->dive);
    return true;
}

std::string FlightPilot::whereabouts() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s at (%.1f, %.1f, %.1f), way-point %zu of %zu",
                  name_.empty() ? "no plane" : name_.c_str(), last_.x, last_.y, last_.z,
                  route_.empty() ? 0 : next_ + 1, route_.points.size());
    return text;
}

}  // namespace app::autoplay
