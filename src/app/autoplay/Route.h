// A vehicle's way to its goals in a level: the way-points a level designer laid out under the
// level's inactive "autopilot" object, one child per vehicle (named as the vehicle's object),
// each way-point named "N @S": number N in order, S km/h allowed on the way to it.
#pragma once

#include <string>
#include <vector>

#include "host/core/Math.h"

namespace host {
class Scene;
}

namespace app::autoplay {

struct Waypoint {
    host::Vector3 position;
    float speed = 20;  // km/h on the way to it
};

struct Route {
    std::vector<Waypoint> points;
    bool empty() const { return points.empty(); }
};

// The route of the vehicle whose object is named `vehicle`; empty when the level has none.
// Malformed way-point names are reported in `problem`.
Route routeFor(const host::Scene& scene, const std::string& vehicle, std::string& problem);

}  // namespace app::autoplay
