// Counts heap allocations made by path queries, which run every few frames for every chasing agent.
#include "bench/common/AllocationCounter.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ash::test {
namespace {

TEST(NavAllocationTest, QueriesDoNotAllocateOnceTheCornerVectorHasGrown) {
    // The bake and the reserve below both allocate, so they stay ahead of the first reading of the
    // counter.
    const auto mesh = NavMesh::Bake(ArenaWithObstacle(30.f));
    std::vector<glm::vec3> corners;
    corners.reserve(64);

    const uint64_t before = bench::AllocationCount();
    int complete = 0;
    for (int i = 0; i < 50; ++i) {
        // z runs from -8 to 6.7 in steps of 0.3, so the queries meet different parts of the arena
        // and not one repeated route.
        const float z = -8.f + 0.3f * static_cast<float>(i);
        complete += mesh->FindPath({-8.f, 0.f, z}, {8.f, 0.f, -z}, corners) == NavPathResult::Complete;
        complete += mesh->FindPath({-8.f, 0.f, z}, {100.f, 0.f, 0.f}, corners) == NavPathResult::NoPath;
        complete += mesh->NearestPoint({z, 1.f, 3.f}, {1.f, 2.f, 1.f}).has_value();
        complete += mesh->Raycast({-8.f, 0.f, z}, {8.f, 0.f, z}).status != NavRayStatus::OffMesh;
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    // Four queries in 50 rounds give 200. Without this check, queries that bailed out early would
    // pass as free of allocations.
    EXPECT_EQ(complete, 200) << "the queries must actually have run";
}

}  // namespace
}  // namespace ash::test
