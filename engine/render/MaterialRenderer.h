#pragma once
#include <memory>

namespace ash {

class Material;
class Object;

/// What mesh renderers and skinned (rig) renderers have in common for code that recolours bodies without
/// caring how they are built: the shared material, this renderer's own copy of it, and what is drawn.
class MaterialRenderer {
public:
    virtual ~MaterialRenderer() = default;
    /// This renderer's own material, copied from the shared one on first call; owned by the renderer.
    virtual Material& GetMaterial() = 0;
    virtual bool HasOwnMaterial() const = 0;
    /// The own copy if there is one, else the shared material; nullptr when neither.
    virtual const Material* DrawnMaterial() const = 0;
    /// Replaces the shared material and drops this renderer's own copy.
    virtual void SetSharedMaterial(std::shared_ptr<const Material> m) = 0;
    /// The renderer as an engine object (its lifetime, for tweens and references).
    virtual const Object& RendererObject() const = 0;
};

}  // namespace ash
