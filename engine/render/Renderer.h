#pragma once
#include "engine/render/CameraView.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <span>

namespace ash {

class GpuDevice;
class Material;
class Mesh;
class RenderTarget;

/// One thing to draw. Transient: the mesh and material only need to live for the Render call.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 world{1.f};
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
    int instances = 0;
    int triangles = 0;
    int culled = 0;
};

/// Draws lists of meshes with materials from a camera: one directional light plus ambient, Lambert diffuse,
/// Blinn highlights and a rim light for lit materials. Opaque items sort by queue and state and identical
/// mesh + material pairs draw as one instanced call; blended items draw back to front. Items outside the
/// camera's view are skipped. Meshes are uploaded on first use and freed after they go unused for a while.
/// Needs the current GL context; steady-state frames allocate nothing on the heap.
class Renderer {
public:
    explicit Renderer(GpuDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when a built-in shader failed to build (the reason is logged); Render then draws nothing.
    bool IsReady() const;
    GpuDevice& Device() const { return _device; }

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
