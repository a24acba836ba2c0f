#include "engine/ui/draw/UIRenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/draw/UIRenderer.h"

namespace ash {

UIRenderSystem::UIRenderSystem(UIRenderer& renderer, UISystem& ui, Window& window)
    : _renderer(renderer), _ui(ui), _window(&window) {
    _ui.SetScreenSize(glm::vec2(OutputSize()));
}

UIRenderSystem::UIRenderSystem(UIRenderer& renderer, UISystem& ui, RenderTarget& target)
    : _renderer(renderer), _ui(ui), _target(&target) {
    _ui.SetScreenSize(glm::vec2(OutputSize()));
}

glm::ivec2 UIRenderSystem::OutputSize() const { return _target ? _target->Size() : _window->DrawableSize(); }

Camera* UIRenderSystem::TopCamera(Scene& scene) {
    _cameras.clear();
    scene.FindAll(_cameras);
    Camera* top = nullptr;
    // Ties go to the later camera, as the render system draws equal depths in creation order.
    for (Camera* c : _cameras)
        if (c->IsActiveAndEnabled() && (!top || c->depth >= top->depth)) top = c;
    return top;
}

void UIRenderSystem::Render(Scene& scene) {
    const glm::ivec2 size = OutputSize();
    if (size.x <= 0 || size.y <= 0) return;
    // A resized output is laid out again now rather than drawn one frame stretched.
    if (_ui.ScreenSize() != glm::vec2(size)) {
        _ui.SetScreenSize(glm::vec2(size));
        _ui.Layout(scene);
    }
    UIWorldView world;
    const Camera* camera = TopCamera(scene);
    // Camera-facing panels turn to this camera from the next layout on (a frame behind a turning camera,
    // which a name tag never shows).
    if (camera) _ui.SetCameraRotation(camera->GetNode().Rotation());
    if (camera) {
        const CameraView view = camera->View();
        const glm::vec2 pixels = glm::vec2(size) * glm::vec2(camera->viewport.z, camera->viewport.w);
        const float aspect = pixels.y > 0.f ? pixels.x / pixels.y : 1.f;
        world.viewProjection = ProjectionMatrix(view, aspect) * ViewMatrix(view);
        world.viewport = camera->viewport;
    }
    _renderer.Draw(_ui.DrawList(), OverlayTarget{_target, size}, camera ? &world : nullptr);
}

}  // namespace ash
