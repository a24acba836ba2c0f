#pragma once
#include "engine/render/Material.h"
#include "engine/render/MaterialRendererBase.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <memory>

namespace ash {

/// Draws a mesh with a material at its node's world transform while enabled on an active node.
///
/// The material comes in two forms. The shared material (`material`) is an asset many renderers use;
/// GetMaterial() gives this renderer its own copy of it, made on first call and kept from then on, so tinting
/// or fading one object never changes the others. Once the renderer has its own copy it draws with it.
class MeshRenderer final : public Component, public MaterialRendererBase<MeshRenderer> {
    ASH_COMPONENT(MeshRenderer)

    Asset<Mesh> mesh;
    /// The shared material; nullptr draws with a plain white lit material.
    Asset<Material> material;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, mesh);
        ASH_FIELD(f, material);
    }

    void SetMesh(std::shared_ptr<const Mesh> m);
};

}  // namespace ash
