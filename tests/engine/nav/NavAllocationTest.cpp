// Counts heap allocations made by path queries, which run every few frames for every chasing agent.
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
}  // namespace

namespace {
void* CountedAllocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace ash::test {
namespace {

TEST(NavAllocationTest, QueriesDoNotAllocateOnceTheCornerVectorHasGrown) {
    const auto mesh = NavMesh::Bake(ArenaWithObstacle(30.f));
    std::vector<glm::vec3> corners;
    corners.reserve(64);

    gAllocations = 0;
    gCounting = true;
    int complete = 0;
    for (int i = 0; i < 50; ++i) {
        const float z = -8.f + 0.3f * static_cast<float>(i);
        complete += mesh->FindPath({-8.f, 0.f, z}, {8.f, 0.f, -z}, corners) == NavPathResult::Complete;
        complete += mesh->FindPath({-8.f, 0.f, z}, {100.f, 0.f, 0.f}, corners) == NavPathResult::NoPath;
        complete += mesh->NearestPoint({z, 1.f, 3.f}, {1.f, 2.f, 1.f}).has_value();
        complete += mesh->Raycast({-8.f, 0.f, z}, {8.f, 0.f, z}).status != NavRayStatus::OffMesh;
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(complete, 200) << "the queries must actually have run";
}

}  // namespace
}  // namespace ash::test
