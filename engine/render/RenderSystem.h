#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/System.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace ash {

class Camera;
class LineRenderer;
class Light;
class Node;
class Outline;
class RenderTarget;
class Window;

/// Draws a scene every frame: collects its enabled cameras, its light, and the enabled mesh renderers,
/// skinned mesh renderers, particle systems, line renderers and outlines on active nodes, and renders each
/// camera (lowest depth first) into the window or an offscreen target; lines are rebuilt to face each
/// camera. Collection reuses its lists, so a steady scene allocates nothing per frame. The renderer and the
/// output must outlive the system; add it with Scene::AddSystem<RenderSystem>(renderer, window).
class RenderSystem final : public System {
public:
    RenderSystem(Renderer& renderer, Window& window);
    RenderSystem(Renderer& renderer, RenderTarget& target);

    /// After other systems' rendering hooks of order 0, before overlays (user interface) that use higher ones.
    int Order() const override { return -100; }
    void Render(Scene& scene) override;

    /// Draws the scene from one camera only (enabled or not) into `target`, or the system's output when
    /// nullptr; no other camera draws.
    void RenderCamera(Scene& scene, Camera& camera, const RenderTarget* target = nullptr);

    /// The output's size in pixels now.
    glm::ivec2 OutputSize() const;
    Renderer& GetRenderer() const { return _renderer; }
    /// Summed over the cameras of the last Render / RenderCamera.
    const RenderStats& Stats() const { return _stats; }
    /// Meshes collected in the last frame (drawable ones, before each camera's culling): one per mesh
    /// renderer, one per drawn part of a skinned mesh renderer.
    size_t CollectedCount() const { return _items.size(); }

private:
    struct ParticleRange {
        const Material* material;
        uint32_t first;
        uint32_t count;
    };

    void Collect(Scene& scene);
    void CollectNode(const Node& node, const Outline* outline);
    void AddMesh(const Mesh& mesh, const Material* material, const glm::mat4& world, uint32_t layer,
                 const Outline* outline);
    void Draw(Camera& camera, const RenderTarget* target, glm::ivec2 size);

    Renderer& _renderer;
    Window* _window = nullptr;
    RenderTarget* _target = nullptr;
    std::vector<Camera*> _cameras;
    const Light* _light = nullptr;
    int _lightCount = 0;
    uint32_t _usedLayers = 0;
    // Collected once per frame; each list has its layer bits alongside.
    std::vector<DrawItem> _items;
    std::vector<uint32_t> _layers;
    std::vector<ParticleInstance> _particles;
    std::vector<ParticleRange> _particleRanges;
    std::vector<uint32_t> _particleLayers;
    std::vector<const LineRenderer*> _lines;
    std::vector<uint32_t> _lineLayers;
    std::vector<OutlineDraw> _outlines;
    std::vector<uint32_t> _outlineLayers;
    // Per camera.
    std::vector<DrawItem> _passItems;
    std::vector<ParticleDraw> _passParticles;
    std::vector<OutlineDraw> _passOutlines;
    std::vector<DynamicDraw> _passRibbons;
    std::vector<glm::uvec4> _ribbonRanges;  // first vertex, vertex count, first index, index count
    std::vector<glm::vec3> _ribbonPoints;
    std::vector<Vertex> _ribbonVertices;
    std::vector<uint32_t> _ribbonIndices;
    RenderStats _stats;
    bool _warnedNoCamera = false;
    bool _warnedLights = false;
};

}  // namespace ash
