#pragma once
#include "engine/render/Material.h"
#include "engine/render/MaterialRendererBase.h"
#include "engine/render/Ribbon.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <span>
#include <vector>

namespace ash {

/// Draws a polyline as a flat ribbon that turns to face each camera, while enabled on an active node. Width
/// and colour blend from the start values to the end values along the line. The material's texture is laid
/// along the line (stretched over it or tiled per world unit) and can scroll: `textureOffset` is added to
/// the texture's u, and `textureScrollSpeed` advances it every frame on the game clock. The material's own
/// texture scale and offset apply on top, so code may also drive those. Use a texture made with repeat for
/// tiling or scrolling. The material works as on MeshRenderer: GetMaterial() gives this line its own copy.
class LineRenderer final : public Component, public MaterialRendererBase<LineRenderer> {
    ASH_COMPONENT(LineRenderer)

    /// Without a shared material a line draws unlit.
    static constexpr ShaderKind kDefaultShader = ShaderKind::Unlit;

    /// The points, in world space or in the node's space (useWorldSpace false).
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    /// World units, whatever the node's scale.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f};
    LineTextureMode textureMode = LineTextureMode::Stretch;
    /// Tile mode: repeats of the texture per world unit.
    float textureTiling = 1.f;
    /// Added to the texture's u along the whole line.
    float textureOffset = 0.f;
    /// Added to textureOffset per second of game time (kept within 0..1, where the texture repeats).
    float textureScrollSpeed = 0.f;
    /// The shared material; nullptr draws plain unlit white.
    Asset<Material> material;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, positions);
        ASH_FIELD(f, useWorldSpace);
        ASH_FIELD(f, startWidth);
        ASH_FIELD(f, endWidth);
        ASH_FIELD(f, startColor);
        ASH_FIELD(f, endColor);
        ASH_FIELD(f, textureMode);
        ASH_FIELD(f, textureTiling);
        ASH_FIELD(f, textureOffset);
        ASH_FIELD(f, textureScrollSpeed);
        ASH_FIELD(f, material);
    }

    void SetPositions(std::span<const glm::vec3> points) { positions.assign(points.begin(), points.end()); }
    /// `index` below PositionCount() (asserted).
    void SetPosition(size_t index, glm::vec3 point);
    size_t PositionCount() const { return positions.size(); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    /// The look of the ribbon from the fields.
    RibbonStyle Style() const;
    /// Appends the points in world space.
    void WorldPoints(std::vector<glm::vec3>& out) const;
    /// Appends the ribbon as seen by `viewer` (world space); `scratch` holds the world points on the way.
    void BuildRibbon(const RibbonViewer& viewer, std::vector<glm::vec3>& scratch, std::vector<Vertex>& vertices,
                     std::vector<uint32_t>& indices) const;

protected:
    void OnUpdate() override;
};

}  // namespace ash
