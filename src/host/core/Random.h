// The game's random numbers: one seeded generator per process, so a headless run with the
// same seed repeats exactly.
#pragma once

#include <cstdint>

#include "host/core/Math.h"

namespace host {

class Random {
public:
    void seed(std::uint64_t s);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]
    Quaternion rotation();

private:
    std::uint64_t next();
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

Random& random();

}  // namespace host
