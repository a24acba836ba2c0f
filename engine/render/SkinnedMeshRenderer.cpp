/*
 * Stores mesh parts with their bones and works out where each one sits in the world, reading the
 * bone's transform anew at every call.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ash {

glm::mat4 SkinnedPart::Offset() const {
    // Applied to a point from right to left: scale, rotate, then translate, so `position` is not
    // itself scaled or turned.
    return glm::scale(glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation), scale);
}

size_t SkinnedMeshRenderer::AddPart(Node& bone, std::shared_ptr<const Mesh> mesh, glm::vec3 position,
                                    glm::quat rotation, glm::vec3 scale) {
    SkinnedPart part;
    part.bone = &bone;
    part.mesh.asset = std::move(mesh);
    part.position = position;
    part.rotation = rotation;
    part.scale = scale;
    parts.push_back(std::move(part));
    return parts.size() - 1;
}

std::optional<glm::mat4> SkinnedMeshRenderer::PartToWorld(size_t index) const {
    if (index >= parts.size()) return std::nullopt;
    const SkinnedPart& part = parts[index];
    const Node* bone = part.bone.Get();
    if (!bone || !part.mesh) return std::nullopt;
    // The offset acts first, inside the bone's space, and the bone then carries the result into
    // the world.
    return bone->LocalToWorld() * part.Offset();
}

}  // namespace ash
