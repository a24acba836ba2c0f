#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ash {

class Texture2D;

/// How a surface is shaded. Transparent is lit shading that starts out alpha-blended.
enum class ShaderKind : uint8_t { Lit, Unlit, Transparent };
/// Transparent: colour over what is behind by its alpha. Additive: colour times alpha added to what is behind
/// (glows, sparks); the order of additive surfaces does not matter.
enum class BlendMode : uint8_t { Opaque, Transparent, Additive };

/// Draw order buckets: lower queues draw first. Opaque geometry sorts by state within a queue, blended
/// geometry back to front.
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;

/// Property and keyword names the built-in shaders read. Other names are stored for game code.
namespace material {
inline constexpr std::string_view kEmissionColor = "emissionColor";  ///< added to the lit colour
inline constexpr std::string_view kEmissionKeyword = "EMISSION";     ///< emission applies only when enabled
inline constexpr std::string_view kRimColor = "rimColor";            ///< rim light colour (default white)
inline constexpr std::string_view kRimStrength = "rimStrength";      ///< 0 switches the rim light off
inline constexpr std::string_view kRimPower = "rimPower";            ///< higher: thinner rim
inline constexpr std::string_view kSpecular = "specular";            ///< Blinn highlight strength
inline constexpr std::string_view kShininess = "shininess";          ///< Blinn exponent
}  // namespace material

/// A material instance: shader kind, main colour, named colour and float properties, blend mode, render
/// queue, keywords and a main texture. Materials are shared by std::shared_ptr; changing a shared material
/// changes every renderer that uses it. Instance() gives an independent copy, which is how one object is
/// tinted without touching the others.
///
/// The main colour and the emission (its colour and keyword) are not part of the draw state: the renderer
/// passes them per drawn instance, so copies that differ only there still draw together in one call.
class Material {
public:
    static constexpr std::string_view kAssetType = "Material";

    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});
    /// A copy is a different material (new id) with the same properties.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    /// An independent copy named "<name> (Instance)".
    std::shared_ptr<Material> Instance() const;

    /// Unique per material object for the life of the process.
    uint64_t Id() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader) {
        _shader = shader;
        Touch();
    }

    glm::vec4 MainColor() const { return _mainColor; }
    void SetMainColor(glm::vec4 color) { _mainColor = color; }

    /// Named colour properties.
    void SetColor(std::string_view name, glm::vec4 color);
    std::optional<glm::vec4> FindColor(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(0.f, 0.f, 0.f, 1.f)) const;
    bool HasColor(std::string_view name) const { return FindColor(name).has_value(); }

    /// Named float properties.
    void SetFloat(std::string_view name, float value);
    std::optional<float> FindFloat(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.f) const;

    BlendMode Blend() const { return _blend; }
    /// True for both blended modes: drawn after opaque geometry of its queue, back to front.
    bool IsBlended() const { return _blend != BlendMode::Opaque; }
    void SetBlendMode(BlendMode mode) {
        _blend = mode;
        Touch();
    }
    bool DepthWrite() const { return _depthWrite; }
    void SetDepthWrite(bool write) {
        _depthWrite = write;
        Touch();
    }
    bool DoubleSided() const { return _doubleSided; }
    void SetDoubleSided(bool doubleSided) {
        _doubleSided = doubleSided;
        Touch();
    }
    int RenderQueue() const { return _queue; }
    void SetRenderQueue(int queue) {
        _queue = queue;
        Touch();
    }
    /// Alpha blending, no depth writes, the transparent queue: the switch used to fade an object out.
    void MakeTransparent();
    /// Additive blending, no depth writes, the transparent queue.
    void MakeAdditive();
    /// Back to opaque drawing with depth writes in the opaque queue.
    void MakeOpaque();

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Sorted, unique.
    const std::vector<std::string>& Keywords() const { return _keywords; }

    /// The main texture (nullptr: plain white), shared with other materials. The GPU object must outlive
    /// every frame that draws this material.
    const std::shared_ptr<Texture2D>& MainTexture() const { return _texture; }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) {
        _texture = std::move(texture);
        Touch();
    }
    /// uv' = uv * scale + offset.
    glm::vec2 TextureScale() const { return _textureScale; }
    glm::vec2 TextureOffset() const { return _textureOffset; }
    void SetTextureScale(glm::vec2 scale) {
        _textureScale = scale;
        Touch();
    }
    void SetTextureOffset(glm::vec2 offset) {
        _textureOffset = offset;
        Touch();
    }

    /// The emission colour as drawn: the emission colour's rgb while the emission keyword is on, else black.
    glm::vec3 DrawnEmission() const;
    /// True when both materials draw with the same state: equal in everything but the name, the main colour
    /// and the emission (colour and keyword). The renderer draws such materials in one batch.
    bool SharesDrawState(const Material& other) const;
    /// Equal for materials that share their draw state (cached; recomputed after a change).
    uint64_t DrawStateHash() const;

private:
    static uint64_t NextId();
    /// A change to the draw state: the cached hash is stale.
    void Touch() { _stateHashValid = false; }

    uint64_t _id;
    std::string _name;
    ShaderKind _shader;
    glm::vec4 _mainColor{1.f};
    std::vector<std::pair<std::string, glm::vec4>> _colors;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::string> _keywords;
    BlendMode _blend = BlendMode::Opaque;
    bool _depthWrite = true;
    bool _doubleSided = false;
    int _queue = kQueueOpaque;
    std::shared_ptr<Texture2D> _texture;
    glm::vec2 _textureScale{1.f};
    glm::vec2 _textureOffset{0.f};
    mutable uint64_t _stateHash = 0;
    mutable bool _stateHashValid = false;
};

}  // namespace ash
