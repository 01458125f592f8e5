// The table of physical ranges and the check of one value against it.
#include "host/scene/PhysicalRanges.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace host {

namespace {

struct PhysicalRange {
    std::string_view type, field;
    double lo, hi;
    const char* unit;
};

// Generous around any vehicle, character or building a level holds; past them the library's
// sums (inertia from mass and size, spring forces) leave float range.
constexpr PhysicalRange kRanges[] = {
    {"Rigidbody", "mass", 0, 1e6, "kg"},
    {"Rigidbody", "centerOfMass", -1e3, 1e3, "m"},
    {"BoxCollider", "size", -1e4, 1e4, "m"},
    {"SphereCollider", "radius", 0, 1e4, "m"},
    {"CapsuleCollider", "radius", 0, 1e4, "m"},
    {"CapsuleCollider", "height", 0, 1e4, "m"},
    {"CharacterController", "radius", 0, 1e3, "m"},
    {"CharacterController", "height", 0, 1e3, "m"},
    {"WheelCollider", "radius", 0, 100, "m"},
    {"WheelCollider", "suspensionDistance", 0, 100, "m"},
    {"WheelCollider", "suspensionSpring", 0, 1e8, "N/m"},
    {"WheelCollider", "suspensionDamper", 0, 1e8, "N s/m"},
};

std::string number(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

bool inRange(const PhysicalRange& r, const nlohmann::json& v, std::string& message) {
    if (!v.is_number()) return true;
    const double d = v.get<double>();
    // Past the float range the field's own reader says so.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return true;
    if (d >= r.lo && d <= r.hi) return true;
    message = "out of range: " + std::string(r.type) + "." + std::string(r.field) +
              " lies within " + number(r.lo) + ".." + number(r.hi) + " " + r.unit;
    return false;
}

}  // namespace

bool checkPhysicalRange(std::string_view type, std::string_view field, const nlohmann::json& value,
                        RangeProblem& problem) {
    for (const PhysicalRange& r : kRanges) {
        if (r.type != type || r.field != field) continue;
        if (!value.is_array()) {
            problem.pointerTail.clear();
            return inRange(r, value, problem.message);
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!inRange(r, value[i], problem.message)) {
                problem.pointerTail = "/" + std::to_string(i);
                return false;
            }
        }
        return true;
    }
    return true;
}

}  // namespace host
