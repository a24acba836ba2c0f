#pragma once
#include "engine/render/Material.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/scene/TypeInfo.h"

#include <memory>

namespace ash {

/// The material handling of a renderer component T with a public `Asset<Material> material` field (the
/// shared material): GetMaterial() makes this renderer's own copy of it on first call, or a plain white one
/// without a shared material (lit, unless T names another shader as `kDefaultShader`), and keeps it from then
/// on; a clone gets a copy of the source's own material, never a second handle on it.
template <class T>
class MaterialRendererBase : public MaterialRenderer {
public:
    /// Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<const Material> m) override {
        Asset<Material>& shared = Self().material;
        shared.path.clear();
        shared.asset = std::move(m);
        _own.reset();
    }
    const Material* SharedMaterial() const { return Self().material.Get(); }
    /// This renderer's own material; owned by the renderer, valid while it lives.
    Material& GetMaterial() override {
        if (!_own) {
            const Asset<Material>& shared = Self().material;
            _own = shared ? shared->Instance() : std::make_shared<Material>(DefaultShader(), "Default");
        }
        return *_own;
    }
    bool HasOwnMaterial() const override { return _own != nullptr; }
    const Object& RendererObject() const override { return Self(); }
    /// What is drawn: the own copy if there is one, else the shared material; nullptr when neither.
    const Material* DrawnMaterial() const override { return _own ? _own.get() : Self().material.Get(); }

protected:
    MaterialRendererBase() = default;
    MaterialRendererBase(const MaterialRendererBase& other)
        : MaterialRenderer(other), _own(other._own ? std::make_shared<Material>(*other._own) : nullptr) {}
    MaterialRendererBase& operator=(const MaterialRendererBase&) = delete;

private:
    static constexpr ShaderKind DefaultShader() {
        if constexpr (requires { T::kDefaultShader; }) return T::kDefaultShader;
        return ShaderKind::Lit;
    }
    T& Self() { return static_cast<T&>(*this); }
    const T& Self() const { return static_cast<const T&>(*this); }

    std::shared_ptr<Material> _own;
};

}  // namespace ash
