// Writing and reading the monster progress record with 100 entries, as the game store does on every save
// and load of it.
#include "engine/json/Json.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Roster fills these fields by brace initialisation in declaration order, so adding or moving a
// field means changing that initialiser too.
struct MonsterData {
    int32_t id = 0;
    int32_t level = 0;
    bool isUnlocked = false;
    float xp = 0;
    ASH_RECORD(MonsterData, id, level, isUnlocked, xp)
};

struct MonstersData {
    std::vector<MonsterData> monsters;
    ASH_RECORD(MonstersData, monsters)
};

MonstersData Roster() {
    MonstersData data;
    // The values depend only on i, so all three benchmarks work on the same data. For i = 9 the
    // entry is id 10, level 2, unlocked, xp 3.33.
    for (int32_t i = 0; i < 100; ++i) data.monsters.push_back({i + 1, i % 7, i % 3 == 0, 0.37f * static_cast<float>(i)});
    return data;
}

void BM_ToJson100(benchmark::State& state) {
    const MonstersData data = Roster();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ash::json::ToJson(data);
        // The same record is written on each pass, so the size left by the last one stands for
        // them all in the bytes-per-second figure.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ToJson100);

void BM_FromJson100(benchmark::State& state) {
    // The text is written once before the timed loop, which leaves only parsing in the
    // measurement.
    const std::string text = ash::json::ToJson(Roster());
    for (auto _ : state) {
        MonstersData read;
        auto result = ash::json::FromJson(text, read);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FromJson100);

void BM_RoundTrip100(benchmark::State& state) {
    const MonstersData data = Roster();
    for (auto _ : state) {
        MonstersData read;
        auto result = ash::json::FromJson(ash::json::ToJson(data), read);
        // The 100 has to match the loop bound in Roster. Only the entry count is compared, not the
        // field values.
        if (!result.Ok() || read.monsters.size() != 100) state.SkipWithError("round trip lost data");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_RoundTrip100);

}  // namespace
