#include "engine/ui/UIDrawList.h"

namespace ash {

void UIDrawList::Begin(uint64_t texture, bool worldSpace, const glm::mat4& transform) {
    if (!batches.empty()) {
        const Batch& last = batches.back();
        if (last.texture == texture && last.worldSpace == worldSpace && last.transform == transform) return;
    }
    batches.push_back(Batch{texture, worldSpace, transform, uint32_t(vertices.size()), 0});
}

void UIDrawList::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    batches.back().vertexCount += 3;
}

}  // namespace ash
