#pragma once
#include "engine/render/Material.h"
#include "engine/render/MaterialRenderer.h"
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
class MeshRenderer final : public Component, public MaterialRenderer {
    ASH_COMPONENT(MeshRenderer)

    Asset<Mesh> mesh;
    /// The shared material; nullptr draws with a plain white lit material.
    Asset<Material> material;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, mesh);
        ASH_FIELD(f, material);
    }

    MeshRenderer() = default;
    /// Clones (template instantiation) share the mesh and the shared material but never the source's own
    /// material copy: a clone that had one gets a copy of it.
    MeshRenderer(const MeshRenderer& other);

    void SetMesh(std::shared_ptr<const Mesh> m);
    /// Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<const Material> m) override;
    const Material* SharedMaterial() const { return material.Get(); }

    /// This renderer's own material, copied from the shared one (or a white lit one) on first call.
    /// Owned by the renderer; valid while it lives.
    Material& GetMaterial() override;
    bool HasOwnMaterial() const override { return _own != nullptr; }
    const Object& RendererObject() const override { return *this; }
    /// What is drawn: the own copy if there is one, else the shared material; nullptr when neither.
    const Material* DrawnMaterial() const override { return _own ? _own.get() : material.Get(); }

private:
    std::shared_ptr<Material> _own;
};

}  // namespace ash
