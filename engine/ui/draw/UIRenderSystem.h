#pragma once
#include "engine/scene/System.h"

#include <glm/vec2.hpp>

#include <vector>

namespace ash {

class Camera;
class RenderTarget;
class UIRenderer;
class UISystem;
class Window;

/// Draws the interface over the 3D picture every frame: the draw list the interface built this frame goes to
/// the window (or an offscreen target) after every camera has drawn. World-space canvases are seen through the
/// camera drawn last (highest depth). The interface's screen size follows the output's. The renderer, the
/// interface and the output must outlive the system; add it with
/// Scene::AddSystem<UIRenderSystem>(renderer, ui, window).
class UIRenderSystem final : public System {
public:
    UIRenderSystem(UIRenderer& renderer, UISystem& ui, Window& window);
    UIRenderSystem(UIRenderer& renderer, UISystem& ui, RenderTarget& target);

    /// After the scene's cameras (the render system draws at -100).
    int Order() const override { return 100; }
    void Render(Scene& scene) override;

    /// The output's size in pixels now.
    glm::ivec2 OutputSize() const;

private:
    Camera* TopCamera(Scene& scene);

    UIRenderer& _renderer;
    UISystem& _ui;
    Window* _window = nullptr;
    RenderTarget* _target = nullptr;
    std::vector<Camera*> _cameras;
};

}  // namespace ash
