// Reading the autopilot's way-points from a level.
#include "app/autoplay/Route.h"

#include <charconv>
#include <string_view>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"

namespace app::autoplay {

namespace {

// Builds a vehicle's route from the children of its object under "autopilot", in child order; the
// number before " @" is not checked. A bad name costs only its speed, not the way-point.
bool parseSpeed(std::string_view name, float& speed) {
    const auto at = name.find(" @");
    if (at == std::string_view::npos) return false;
    std::string_view s = name.substr(at + 2);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), speed);
    // The number must reach the end of the name: "3 @40" gives 40, but "3 @40km" fails after speed
    // has already become 40, so the caller must set its own.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && speed >= 0;
}

}  // namespace

Route routeFor(const host::Scene& scene, const std::string& vehicle, std::string& problem) {
    Route route;
    const host::Object* list = scene.find("autopilot/" + vehicle);
    if (!list) return route;
    for (const host::Transform* child : list->transform().children()) {
        Waypoint w;
        w.position = child->position();
        if (!parseSpeed(child->object().name, w.speed)) {
            // A later bad name overwrites this text, so only the last one is reported.
            problem = child->object().path() + ": a way-point is named \"N @km/h\"";
            w.speed = 10;
        }
        route.points.push_back(w);
    }
    return route;
}

}  // namespace app::autoplay
