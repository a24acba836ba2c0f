/*
 * Turns a line's points and style fields into ribbon geometry for one viewer, and scrolls its
 * texture on scene time. Points are first gathered in world space, then passed with the style to
 * the free BuildRibbon function.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace ash {

void LineRenderer::SetPosition(size_t index, glm::vec3 point) {
    ASH_ASSERT(index < positions.size());
    positions[index] = point;
}

RibbonStyle LineRenderer::Style() const {
    RibbonStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = startColor;
    style.endColor = endColor;
    style.textureMode = textureMode;
    style.tilesPerUnit = textureTiling;
    style.uOffset = textureOffset;
    return style;
}

void LineRenderer::WorldPoints(std::vector<glm::vec3>& out) const {
    if (useWorldSpace) {
        out.insert(out.end(), positions.begin(), positions.end());
        return;
    }
    const glm::mat4& world = GetNode().LocalToWorld();
    // The w of 1 makes the node's translation apply to the point as well as its rotation and
    // scale.
    for (const glm::vec3& p : positions) out.push_back(glm::vec3(world * glm::vec4(p, 1.f)));
}

void LineRenderer::BuildRibbon(const RibbonViewer& viewer, std::vector<glm::vec3>& scratch,
                               std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) const {
    // WorldPoints appends, so points left from an earlier line would otherwise join this one.
    scratch.clear();
    WorldPoints(scratch);
    ash::BuildRibbon(scratch, Style(), viewer, vertices, indices);
}

void LineRenderer::OnUpdate() {
    // With no scrolling the offset stays exactly as set, even outside 0..1.
    if (textureScrollSpeed == 0.f) return;
    const float offset = textureOffset + textureScrollSpeed * GetScene()->GetTime().Delta();
    // The texture repeats every whole u: wrapping loses nothing and keeps precision over a long session.
    textureOffset = offset - std::floor(offset);
}

}  // namespace ash
