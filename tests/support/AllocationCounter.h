// Counts calls of the global operator new while switched on, to show that a steady frame
// allocates nothing (the renderer's pixel tests, bench/alloc_bench). Linking AllocationCounter.cpp
// replaces every form of the program's operator new and delete.
#pragma once

#include <cstdint>

namespace testing_support {

// Starts counting from 0. With HAULAGE_ALLOC_TRACE=N in the environment, the call stacks of
// the first N allocations counted go to standard error (resolve them with addr2line).
void startCountingAllocations();
// The allocations since startCountingAllocations(); counting stops.
std::uint64_t stopCountingAllocations();

}  // namespace testing_support
