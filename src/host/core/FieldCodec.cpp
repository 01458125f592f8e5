// Readers for the compound field kinds.
#include "host/core/FieldCodec.h"

#include <cstdio>

namespace host {

bool readFloats(const Json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::string& err) {
    auto want = [&] {
        return minCount == maxCount ? std::to_string(minCount)
                                    : std::to_string(minCount) + " to " + std::to_string(maxCount);
    };
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        err = "expected a list of " + want() + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            err = "expected a list of " + want() + " numbers";
            return false;
        }
        // Past the float range a value would turn into infinity and poison physics and drawing.
        const double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            err = "/" + std::to_string(i) + ": out of range for a float";
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool FieldCodec<Color>::read(Color& out, const Json& v, FieldContext&, std::string& err) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        unsigned r, g, b, a = 255;
        bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                  (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) return err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"", false;
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (!readFloats(v, f, 3, 4, err)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace host
