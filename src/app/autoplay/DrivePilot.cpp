// Steering, speed and yielding of the autopilot's driver.
#include "app/autoplay/DrivePilot.h"
#include "app/autoplay/Look.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "packages/vehicle/VehicleDrive.h"

namespace app::autoplay {

DrivePilot::DrivePilot(Route route, float length) : route_(std::move(route)), length_(length) {}

void DrivePilot::advance(host::Vector3 p) {
    const float reach = length_ > 8 ? 4.0f : 2.5f;
    while (next_ + 1 < route_.points.size()) {
        const host::Vector3 w = route_.points[next_].position;
        bool passed = flatDistance(p, w) < reach;
        if (!passed && next_ > 0) {
            // Beyond the end of the segment that leads to it counts as reached.
            const host::Vector3 a = route_.points[next_ - 1].position;
            const host::Vector3 seg = flat(w - a);
            const float len2 = host::dot(seg, seg);
            passed = len2 > 0 && host::dot(flat(p - a), seg) / len2 > 1;
        }
        if (!passed) break;
        ++next_;
    }
}

host::Vector3 DrivePilot::lookahead(host::Vector3 p, float distance) const {
    // From the vehicle's projection on the segment it is on, `distance` metres along the route.
    host::Vector3 from = p;
    if (next_ > 0) {
        const host::Vector3 a = route_.points[next_ - 1].position;
        const host::Vector3 b = route_.points[next_].position;
        const host::Vector3 seg = flat(b - a);
        const float len2 = host::dot(seg, seg);
        const float t = len2 > 0 ? std::clamp(host::dot(flat(p - a), seg) / len2, 0.0f, 1.0f) : 1;
        from = a + (b - a) * t;
    }
    float left = distance;
    for (std::size_t i = next_; i < route_.points.size(); ++i) {
        const host::Vector3 to = route_.points[i].position;
        const float d = flatDistance(from, to);
        if (d >= left) return from + (to - from) * (left / d);
        left -= d;
        from = to;
    }
    // Past the last way-point: keep going the way the route ends.
    if (route_.points.size() >= 2) {
        const host::Vector3 a = route_.points[route_.points.size() - 2].position;
        const host::Vector3 b = route_.points.back().position;
        const float d = flatDistance(a, b);
        if (d > 0) return b + (b - a) * ((left + 1) / d);
    }
    return from;
}

bool DrivePilot::hazard(host::Vector3 front, host::Vector3 forward, float speed,
                        const std::vector<Mover>& movers) const {
    const float clearance = 3.6f;
    const float probe = speed;
    for (const Mover& m : movers) {
        if (flatDistance(front, m.position) > 40) continue;
        for (float t = 0; t <= 3.0f; t += 0.25f) {
            const host::Vector3 me = front + forward * (probe * t);
            const host::Vector3 it = m.position + m.velocity * t;
            if (flatDistance(me, it) < clearance) return true;
        }
    }
    return false;
}

Pedals DrivePilot::step(const vehicle::VehicleDrive& v, const std::vector<Mover>& movers,
                        float dt) {
    Pedals out;
    if (route_.empty()) return out;
    const host::Transform& t = v.object().transform();
    const host::Vector3 p = t.position();
    const host::Vector3 fwd = flat(t.forward()).normalized();
    const host::Vector3 right{fwd.z, 0, -fwd.x};
    const float speed = v.forwardSpeed();

    advance(p);

    // Stuck against something: back off for a moment, wheels the other way.
    if (reverseFor_ > 0) {
        reverseFor_ -= dt;
        out.brake = true;
        return out;
    }

    const bool truck = length_ > 8;
    const float wheelbase = truck ? 9.0f : 2.8f;
    const float ahead = truck ? std::max(9.0f, std::abs(speed) * 1.2f + 6)
                              : std::max(4.5f, std::abs(speed) * 0.9f + 3);
    const host::Vector3 target = lookahead(p, ahead);
    const host::Vector3 to = flat(target - p);
    const float alpha = std::atan2(host::dot(to, right), host::dot(to, fwd));
    float steer =
        std::atan(2 * wheelbase * std::sin(alpha) / std::max(1.0f, (to).magnitude())) * kDegrees;
    steer = std::clamp(steer, -v.maxSteerAngle, v.maxSteerAngle);
    const float tolerance = 1.5f;
    if (steer > v.steerAngle() + tolerance) out.right = true;
    if (steer < v.steerAngle() - tolerance) out.left = true;

    // Speed: the way-point's, less in tight turns, nothing while something crosses ahead.
    float wanted = route_.points[next_].speed / 3.6f;
    const float turn = std::abs(steer) / std::max(1.0f, v.maxSteerAngle);
    wanted = std::min(wanted, (truck ? 9.0f : 13.0f) * (1 - 0.6f * turn));
    const host::Vector3 front = p + fwd * (length_ * 0.5f);
    // Give way to what is about to cross, unless standing still would leave it in the way too
    // (already on the crossing): then clear it.
    yielding_ = hazard(front, fwd, std::max(speed, 3.0f), movers) && !hazard(front, fwd, 0, movers);
    if (yielding_) wanted = 0;

    if (wanted <= 0.01f) {
        if (speed > 0.6f)
            out.brake = true;
        else
            out.handbrake = true;
        stuckFor_ = 0;
        return out;
    }
    if (speed < wanted - 0.3f) out.race = true;
    if (speed > wanted + 1.2f && speed > 0.6f) out.brake = true;

    stuckFor_ = (out.race && speed < 0.3f) ? stuckFor_ + dt : 0;
    if (stuckFor_ > 2.5f) {
        stuckFor_ = 0;
        reverseFor_ = 1.5f;
    }
    return out;
}

}  // namespace app::autoplay
