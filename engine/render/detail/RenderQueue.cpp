/*
 * Orders one camera's draw items and cuts them into passes. Add appends in any order, Sort
 * arranges the vector and records where each pass starts, and Pass slices it by those offsets.
 * Adding items after Sort makes the offsets stale until the next Sort.
 */
#include "engine/render/detail/RenderQueue.h"

#include "engine/render/Material.h"

#include <algorithm>

namespace ash::detail {
namespace {

bool DrawsBefore(const QueueItem& a, const QueueItem& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.pass == PassKind::Outlines) return a.mesh != b.mesh ? a.mesh < b.mesh : a.item < b.item;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.blended != b.blended) return !a.blended;
    if (a.blended) {
        // Farther first, so depth 10 draws before depth 4 and the nearer surface blends over it.
        if (a.depth != b.depth) return a.depth > b.depth;
    } else {
        if (a.program != b.program) return a.program < b.program;
        if (a.state != b.state) return a.state < b.state;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.materialId != b.materialId) return a.materialId < b.materialId;
    }
    // std::sort is not stable, so kind and item must settle ties.
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.item < b.item;
}

}  // namespace

PassKind PassOfQueue(int queue) { return queue < kQueueTransparent ? PassKind::Opaque : PassKind::Transparent; }

void RenderQueue::Clear() {
    _items.clear();
    _passBegin.fill(0);
}

void RenderQueue::Sort() {
    std::sort(_items.begin(), _items.end(), DrawsBefore);
    // With 4 opaque and 2 transparent items the offsets are 0, 4, 4, 6, which leaves the outlines
    // an empty span.
    for (size_t p = 0; p <= kPassCount; ++p) {
        _passBegin[p] = size_t(std::partition_point(_items.begin(), _items.end(), [p](const QueueItem& i) {
                                   return size_t(i.pass) < p;
                               }) -
                               _items.begin());
    }
}

std::span<const QueueItem> RenderQueue::Pass(PassKind pass) const {
    const auto p = size_t(pass);
    return std::span<const QueueItem>(_items).subspan(_passBegin[p], _passBegin[p + 1] - _passBegin[p]);
}

}  // namespace ash::detail
