// Cash and counter arithmetic of the shops: sums saturate at the ends of the 32-bit range that
// the preferences store, so a huge saved cash never wraps round to a debt.
#pragma once

#include <cstdint>
#include <limits>

namespace construction {

inline int saturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace construction
