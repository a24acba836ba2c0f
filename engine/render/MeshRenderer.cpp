#include "engine/render/MeshRenderer.h"

namespace ash {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), material(other.material), _own(other._own ? std::make_shared<Material>(*other._own) : nullptr) {}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh.path.clear();
    mesh.asset = std::move(m);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> m) {
    material.path.clear();
    material.asset = std::move(m);
    _own.reset();
}

Material& MeshRenderer::GetMaterial() {
    if (!_own) _own = material ? material->Instance() : std::make_shared<Material>(ShaderKind::Lit, "Default");
    return *_own;
}

}  // namespace ash
