/*
 * Points a renderer at a mesh given directly, without a path.
 */
#include "engine/render/MeshRenderer.h"

namespace ash {

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh.path.clear();
    mesh.asset = std::move(m);
}

}  // namespace ash
