#pragma once
// Counts this thread's heap allocations made through operator new (the probe replaces it in this test
// program), so a test can assert that a steady frame allocates nothing.
#include <cstdint>

namespace ash::test {
uint64_t AllocationCount();
}
