#pragma once
// Counts heap allocations of the whole program: linking `ash_allocation_counter` replaces every form of the
// global operator new and delete. Benchmarks report allocations per iteration with it; tests assert that a
// steady frame allocates nothing.
#include <cstdint>

namespace ash::bench {

/// Allocations made by this thread since the program started.
uint64_t AllocationCount();

}  // namespace ash::bench
