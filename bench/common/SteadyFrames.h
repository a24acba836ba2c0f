#pragma once
// The measuring loop of the game-level benchmarks: settle first, then one frame per iteration, with the heap
// allocations of the measured frames reported per iteration.
#include "bench/common/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace Kestrune::bench {

template <class Frame>
void MeasureSteadyFrames(benchmark::State& state, int settlingFrames, Frame&& frame,
                         const char* allocationsCounter = "allocs/frame") {
    for (int i = 0; i < settlingFrames; ++i) frame();
    const uint64_t before = ash::bench::AllocationCount();
    for (auto _ : state) frame();
    state.counters[allocationsCounter] =
        benchmark::Counter(double(ash::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace Kestrune::bench
