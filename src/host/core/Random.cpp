// A small splitmix64 generator: fast, seedable, the same on every platform.
#include "host/core/Random.h"

#include <cmath>

#include "host/core/Registry.h"

namespace host {

Random& random() {
    static Random r;
    return r;
}
// Stores the reseed for resetProcessState() to run later. Seeding with 0 gives 0 ^
// 0x9E3779B97F4A7C15, the value state_ starts with, so a reset process draws the same numbers as a
// fresh one.
HOST_PROCESS_STATE(random().seed(0));

void Random::seed(std::uint64_t s) { state_ = s ^ 0x9E3779B97F4A7C15ull; }

std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting: from -2147483648 to 2147483647 the span is 4294967295, which an
    // int cannot hold.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
}

float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = value(), u2 = value() * 2 * kPi, u3 = value() * 2 * kPi;
    // value() is at most 16777215/16777216, so both roots are real; a*a + b*b = 1 makes the result
    // unit length up to rounding.
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}
        .normalized();
}

}  // namespace host
