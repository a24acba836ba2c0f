#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialRendererBase.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ash {

class Node;

/// One rigid piece of a rig: a mesh carried by a bone node, placed by an offset in the bone's space.
struct SkinnedPart {
    ASH_REFLECT_RECORD(SkinnedPart)
    Ref<Node> bone;
    Asset<Mesh> mesh;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bone);
        ASH_FIELD(f, mesh);
        ASH_FIELD(f, position);
        ASH_FIELD(f, rotation);
        ASH_FIELD(f, scale);
    }

    /// The offset as a matrix in the bone's space.
    glm::mat4 Offset() const;
};

/// Draws a rig of rigid parts, each at its bone's world transform times its offset, while enabled on an
/// active node; the bones move it (an animator posing them, game code). Every part draws with the one
/// material of the renderer, so tinting the renderer tints the whole body. A part whose bone is none or
/// destroyed, or that has no mesh, is not drawn. Bones are only transforms: they need not be active. The
/// material works as on MeshRenderer: GetMaterial() gives this renderer its own copy. A clone's bones are the
/// cloned bones when those were cloned too.
class SkinnedMeshRenderer final : public Component, public MaterialRendererBase<SkinnedMeshRenderer> {
    ASH_COMPONENT(SkinnedMeshRenderer)

    std::vector<SkinnedPart> parts;
    /// The shared material; nullptr draws with a plain white lit material.
    Asset<Material> material;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, parts);
        ASH_FIELD(f, material);
    }

    /// Appends a part; returns its index.
    size_t AddPart(Node& bone, std::shared_ptr<const Mesh> mesh, glm::vec3 position = glm::vec3(0.f),
                   glm::quat rotation = glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3 scale = glm::vec3(1.f));
    /// The part's world matrix now; nullopt when it is not drawn (no bone, no mesh, index out of range).
    std::optional<glm::mat4> PartToWorld(size_t index) const;
};

}  // namespace ash

// Ref<Node> in the field table needs Node complete (see TypeInfo.h).
#include "engine/scene/Node.h"
