#pragma once
#include "engine/render/CameraView.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>

namespace ash {

class GpuDevice;
class Material;
class Mesh;
class RenderTarget;

struct Vertex;

/// One thing to draw. Transient: the mesh and material only need to live for the Render call. The
/// material's main colour and emission are passed per instance: items whose materials share their draw
/// state (Material::SharesDrawState) and mesh draw in one instanced call whatever their colours.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 world{1.f};
};

/// One particle as drawn: a camera-facing square.
struct ParticleInstance {
    glm::vec3 position{0.f};  ///< world space, the centre
    float size = 1.f;         ///< world units, the side of the square
    glm::vec4 color{1.f};     ///< multiplied by the texture (or the soft round dot) and the material colour
    float rotation = 0.f;     ///< radians, counter-clockwise on screen
};

/// A group of particles drawn with one material (its texture, blend mode and queue; the shader kind is
/// ignored: particles are never lit). Without a texture a particle is a soft round dot.
struct ParticleDraw {
    const Material* material = nullptr;
    std::span<const ParticleInstance> particles;
};

/// Geometry made for this frame only (line ribbons), in world space, drawn with its material's shader and
/// both sides visible.
struct DynamicDraw {
    const Material* material = nullptr;
    std::span<const Vertex> vertices;
    /// Triangles, indexing `vertices`.
    std::span<const uint32_t> indices;
};

/// A coloured silhouette drawn around a mesh: the mesh pushed out by `width` pixels on screen, visible only
/// outside the mesh itself, hidden behind what is in front of it. Needs a stencil buffer (windows and render
/// targets have one).
struct OutlineDraw {
    const Mesh* mesh = nullptr;
    glm::mat4 world{1.f};
    glm::vec4 color{1.f};
    float width = 4.f;
};

/// Everything one camera draws. Transient: the spans only need to live for the Render call.
struct DrawList {
    std::span<const DrawItem> meshes;
    std::span<const ParticleDraw> particles;
    std::span<const DynamicDraw> dynamic;
    std::span<const OutlineDraw> outlines;
};

struct DirectionalLight {
    /// The direction the light travels, world space (normalised on use).
    glm::vec3 direction{0.3f, -1.f, 0.5f};
    glm::vec3 color{1.f};
    float intensity = 1.f;
};

struct Lighting {
    DirectionalLight sun;
    /// false: no directional light, ambient only.
    bool hasSun = true;
    glm::vec3 ambient{0.35f};
};

/// One camera's drawing into a target.
struct RenderPass {
    CameraView camera;
    Lighting lighting;
    /// nullptr: the window's framebuffer, of `targetSize` pixels. Otherwise its own size is used.
    const RenderTarget* target = nullptr;
    glm::ivec2 targetSize{0};
    /// Normalised rectangle of the target to draw into (x, y from the bottom-left, width, height).
    glm::vec4 viewport{0.f, 0.f, 1.f, 1.f};
    bool clearColor = true;
    bool clearDepth = true;
};

struct RenderStats {
    int drawCalls = 0;
    /// Mesh instances and dynamic geometry drawn.
    int instances = 0;
    int particles = 0;
    int outlines = 0;
    int triangles = 0;
    int culled = 0;
};

/// Draws lists of meshes with materials from a camera: one directional light plus ambient, Lambert diffuse,
/// Blinn highlights and a rim light for lit materials. Each call sorts what the camera sees into one render
/// queue and draws it in three passes: opaque (the queues below the transparent one, sorted by queue and
/// state; items of one mesh whose materials share their draw state draw as one instanced call, each with its
/// own colour), outlines, then transparent (the transparent queue and later: blended meshes, particles and
/// dynamic geometry back to front, neighbours that can batch together). Items outside the camera's view are
/// skipped. Meshes are uploaded on first use and freed after they go unused for a while. Needs the current GL
/// context; steady-state frames allocate nothing on the heap.
class Renderer {
public:
    explicit Renderer(GpuDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when a built-in shader failed to build (the reason is logged); Render then draws nothing.
    bool IsReady() const;
    GpuDevice& Device() const { return _device; }

    void Render(const RenderPass& pass, const DrawList& list);
    /// Meshes only.
    void Render(const RenderPass& pass, std::span<const DrawItem> items);

    /// Figures of the last Render call.
    const RenderStats& Stats() const;
    /// GPU copies of meshes not drawn for this many Render calls are freed (default 600).
    void SetMeshCacheLifetime(uint64_t renders);
    size_t CachedMeshCount() const;

private:
    struct State;
    GpuDevice& _device;
    std::unique_ptr<State> _state;
};

}  // namespace ash
