#pragma once
// Counts heap allocations of the whole benchmark program (it replaces the global operator new), so a
// benchmark can report allocations per iteration. Link AllocationCounter.cpp into the benchmark binary.
#include <atomic>
#include <cstdint>

namespace ash::bench {

/// Allocations made by this thread since the program started.
uint64_t AllocationCount();

}  // namespace ash::bench
