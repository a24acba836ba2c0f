#include "engine/render/Material.h"
#include "engine/render/detail/RenderQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace ash::detail {
namespace {

QueueItem Surface(uint32_t item, int queue, bool blended, float depth, uint64_t state = 1, uint64_t mesh = 1) {
    return {PassOfQueue(queue), ItemKind::Mesh, ProgramKind::Lit, blended, queue, depth, state, mesh, 1, nullptr, item};
}

QueueItem Outlined(uint32_t item, uint64_t mesh) {
    return {PassKind::Outlines, ItemKind::Outline, ProgramKind::Outline, false, 0, 0.f, 0, mesh, 0, nullptr, item};
}

std::vector<uint32_t> ItemsOf(std::span<const QueueItem> items) {
    std::vector<uint32_t> out;
    for (const QueueItem& i : items) out.push_back(i.item);
    return out;
}

TEST(RenderQueue, ItemsFallIntoTheirPassesInDrawingOrder) {
    RenderQueue queue;
    // Submitted in no useful order: the queue alone decides what draws when.
    queue.Add(Surface(0, kQueueTransparent, true, 2.f));       // far glass
    queue.Add(Outlined(1, 7));
    queue.Add(Surface(2, kQueueOpaque, false, 5.f, 2, 3));     // second state
    queue.Add(Surface(3, kQueueTransparent, true, 9.f));       // farthest glass
    queue.Add(Surface(4, kQueueOpaque + 500, true, 1.f));      // blended, but in an early queue
    queue.Add(Outlined(5, 3));
    queue.Add(Surface(6, kQueueOpaque, false, 1.f, 1, 3));     // first state
    queue.Add(Outlined(7, 7));
    queue.Add(Surface(8, kQueueTransparent + 100, false, 0.f));  // a late opaque overlay
    queue.Add(Surface(9, kQueueOpaque, false, 9.f, 1, 3));     // batches with item 6
    queue.Sort();

    EXPECT_EQ(ItemsOf(queue.Pass(PassKind::Opaque)), (std::vector<uint32_t>{6, 9, 2, 4}));
    EXPECT_EQ(ItemsOf(queue.Pass(PassKind::Outlines)), (std::vector<uint32_t>{5, 1, 7})) << "grouped by mesh";
    EXPECT_EQ(ItemsOf(queue.Pass(PassKind::Transparent)), (std::vector<uint32_t>{3, 0, 8})) << "back to front";

    // A frame with only blended items leaves the other passes empty, not stale.
    queue.Clear();
    queue.Add(Surface(0, kQueueTransparent, true, 1.f));
    queue.Sort();
    EXPECT_TRUE(queue.Pass(PassKind::Opaque).empty());
    EXPECT_TRUE(queue.Pass(PassKind::Outlines).empty());
    EXPECT_EQ(ItemsOf(queue.Pass(PassKind::Transparent)), (std::vector<uint32_t>{0}));
}

}  // namespace
}  // namespace ash::detail
