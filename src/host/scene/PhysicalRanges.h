// The ranges of the physical fields of scene data (masses, sizes, suspensions) within which the
// physics library stays finite. A number can be a valid float and still make a body's inertia or
// a wheel's force overflow into infinity, and then every pose it touches turns to NaN.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

struct RangeProblem {
    std::string pointerTail;  // "" for the value itself, "/1" for an item of a list
    std::string message;
};

// Checks `value` of the field `field` of the component type `type` against the field's range.
// Fields without a range, and values of the wrong kind (the field's reader reports those), pass.
// Returns true when the value lies within range.
bool checkPhysicalRange(std::string_view type, std::string_view field, const nlohmann::json& value,
                        RangeProblem& problem);

}  // namespace host
