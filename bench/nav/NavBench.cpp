// Bake and query cost on an arena-sized level: 60 x 60 m of floor, about 30 obstacles and a ramp up to a
// raised platform.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

using ash::NavArea;

// Both benchmarks bake this same geometry. The fixed seed below repeats the obstacle layout from
// run to run, so timings can be compared.
ash::NavGeometry Level() {
    ash::NavGeometry g;
    const glm::quat identity(1.f, 0.f, 0.f, 0.f);
    // The sizes are half extents: 30 each way from the origin gives the 60 m floor.
    g.AddQuad({0.f, 0.f, 0.f}, identity, {30.f, 30.f}, NavArea::Walkable);
    // A ramp along +Z in the north-east corner up to a 2 m platform.
    g.AddQuad({20.f, 1.f, 18.f}, glm::angleAxis(-std::atan2(2.f, 6.f), glm::vec3(1.f, 0.f, 0.f)),
              {3.f, std::sqrt(40.f) * 0.5f}, NavArea::Walkable);
    // The ramp rises from z 15 to z 21, and this box covers z 21 to 29 with its top at 2 m, so the
    // two meet at the platform's edge.
    g.AddBox({20.f, 1.f, 25.f}, identity, {3.f, 1.f, 4.f}, NavArea::Walkable);
    ash::Random random(7);
    int placed = 0;
    while (placed < 30) {
        const glm::vec3 p(random.Range(-26.f, 26.f), 0.f, random.Range(-26.f, 26.f));
        // A yawed box reaches at most about 3.54 m from its centre. Centred at x 13 it ends near
        // 16.54, short of the ramp's side at 17; at z 10 it ends near 13.54, before the ramp's
        // foot at 15. Rejected spots don't count as placed, so the total stays 30.
        if (p.x > 13.f && p.z > 10.f) continue;  // keep the ramp and platform clear
        const glm::vec3 half(random.Range(0.5f, 2.5f), random.Range(0.5f, 1.5f), random.Range(0.5f, 2.5f));
        const float yaw = random.Range(0.f, 6.28f);
        // A centre height of half.y rests the box on the floor at y 0.
        g.AddBox({p.x, half.y, p.z}, glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f)), half, NavArea::Obstacle);
        ++placed;
    }
    return g;
}

void BM_BakeLevel(benchmark::State& state) {
    const ash::NavGeometry level = Level();
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = ash::NavMesh::Bake(level);
        polygons = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(level.TriangleCount());
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);

void BM_ThousandPaths(benchmark::State& state) {
    const auto mesh = ash::NavMesh::Bake(Level());
    ash::Random random(11);
    std::vector<std::pair<glm::vec3, glm::vec3>> queries(1000);
    for (auto& [from, to] : queries) {
        // Endpoints stay a metre inside the floor's edge, but nothing keeps them off the
        // obstacles.
        from = {random.Range(-29.f, 29.f), 0.f, random.Range(-29.f, 29.f)};
        to = {random.Range(-29.f, 29.f), 0.f, random.Range(-29.f, 29.f)};
    }
    std::vector<glm::vec3> corners;
    int complete = 0;
    size_t cornerTotal = 0;
    for (auto _ : state) {
        // Restarting both totals on each pass makes the counters describe one run over the 1000
        // queries, however many iterations are timed.
        complete = 0;
        cornerTotal = 0;
        for (const auto& [from, to] : queries) {
            complete += mesh->FindPath(from, to, corners) == ash::NavPathResult::Complete;
            cornerTotal += corners.size();
        }
        benchmark::ClobberMemory();
    }
    state.counters["complete"] = complete;
    state.counters["corners_per_path"] = static_cast<double>(cornerTotal) / static_cast<double>(queries.size());
    // The inverted rate is the time per query in seconds: a pass of 5 ms over 1000 queries gives
    // 0.000005.
    state.counters["per_query_us"] = benchmark::Counter(static_cast<double>(queries.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThousandPaths)->Unit(benchmark::kMillisecond);

}  // namespace
