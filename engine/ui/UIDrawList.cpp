/*
 * Gathers triangles into one vertex array and cuts it into batches, each covering a run of
 * consecutive vertices. Begin must come before Triangle, which extends the last batch.
 */
#include "engine/ui/UIDrawList.h"

namespace ash {

void UIDrawList::Begin(const UITexture& texture, bool worldSpace, const glm::mat4& transform) {
    // With A, an empty B, then A again, the first A simply continues, as its vertices still end
    // the array.
    if (!batches.empty() && batches.back().vertexCount == 0) batches.pop_back();
    if (!batches.empty()) {
        const Batch& last = batches.back();
        if (last.texture == texture.id && last.coverage == texture.coverage && last.worldSpace == worldSpace &&
            last.transform == transform)
            return;
    }
    batches.push_back(Batch{texture.id, texture.coverage, worldSpace, transform, uint32_t(vertices.size()), 0,
                            texture.sprite});
}

void UIDrawList::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    batches.back().vertexCount += 3;
}

}  // namespace ash
