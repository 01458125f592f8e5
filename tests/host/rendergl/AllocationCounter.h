// Counts calls of the global operator new while switched on, to show that a steady frame
// allocates nothing.
#pragma once

#include <cstdint>

namespace rendertest {

void startCountingAllocations();
// The allocations since startCountingAllocations(); counting stops.
std::uint64_t stopCountingAllocations();

}  // namespace rendertest
