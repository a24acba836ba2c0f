#pragma once
#include "engine/render/Renderer.h"
#include "engine/scene/System.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace ash {

class Camera;
class Light;
class MeshRenderer;
class Node;
class RenderTarget;
class Window;

/// Draws a scene every frame: collects its enabled cameras, its light and its mesh renderers on active nodes,
/// and renders each camera (lowest depth first) into the window or an offscreen target. Collection reuses
/// its lists, so a steady scene allocates nothing per frame. The renderer and the output must outlive the
/// system; add it with Scene::AddSystem<RenderSystem>(renderer, window).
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
    /// Mesh renderers collected in the last frame (drawable ones, before each camera's culling).
    size_t CollectedCount() const { return _items.size(); }

private:
    void Collect(Scene& scene);
    void CollectNode(const Node& node);
    void Draw(Camera& camera, const RenderTarget* target, glm::ivec2 size);

    Renderer& _renderer;
    Window* _window = nullptr;
    RenderTarget* _target = nullptr;
    std::vector<Camera*> _cameras;
    const Light* _light = nullptr;
    int _lightCount = 0;
    std::vector<DrawItem> _items;
    std::vector<uint32_t> _layers;
    uint32_t _usedLayers = 0;
    std::vector<DrawItem> _passItems;
    RenderStats _stats;
    bool _warnedNoCamera = false;
    bool _warnedLights = false;
};

}  // namespace ash
