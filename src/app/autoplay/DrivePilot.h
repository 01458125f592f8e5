// Drives one vehicle along its route by its on-screen buttons: pure-pursuit steering with the
// left and right buttons, the race and brake pedals for the speed the way-points allow, a stop
// for traffic and pedestrians about to cross its way, and a short reverse when it is stuck.
#pragma once

#include <vector>

#include "app/autoplay/Route.h"
#include "host/core/Math.h"

namespace vehicle {
class VehicleDrive;
}

namespace app::autoplay {

// Something that moves by itself: a traffic car or a pedestrian, where it is and how fast.
struct Mover {
    host::Vector3 position;
    host::Vector3 velocity;
};

// The buttons to hold this frame.
struct Pedals {
    bool race = false, brake = false, handbrake = false, left = false, right = false;
};

class DrivePilot {
  public:
    DrivePilot(Route route, float length);

    Pedals step(const vehicle::VehicleDrive& vehicle, const std::vector<Mover>& movers, float dt);

    std::size_t waypoint() const { return next_; }
    std::size_t waypoints() const { return route_.points.size(); }
    bool yielding() const { return yielding_; }

  private:
    void advance(host::Vector3 p);
    host::Vector3 lookahead(host::Vector3 p, float distance) const;
    bool hazard(host::Vector3 front, host::Vector3 forward, float speed,
                const std::vector<Mover>& movers) const;

    Route route_;
    float length_;  // metres, nose to tail
    std::size_t next_ = 0;
    bool yielding_ = false;
    float stuckFor_ = 0, reverseFor_ = 0;
};

}  // namespace app::autoplay
