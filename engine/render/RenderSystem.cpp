#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ash {
namespace {

const Material& DefaultMaterial() {
    static const Material white(ShaderKind::Lit, "Default");
    return white;
}

}  // namespace

RenderSystem::RenderSystem(Renderer& renderer, Window& window) : _renderer(renderer), _window(&window) {}

RenderSystem::RenderSystem(Renderer& renderer, RenderTarget& target) : _renderer(renderer), _target(&target) {}

glm::ivec2 RenderSystem::OutputSize() const { return _target ? _target->Size() : _window->DrawableSize(); }

void RenderSystem::CollectNode(const Node& node) {
    if (!node.ActiveInHierarchy()) return;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        // Exact type checks: these component types are final, and the walk runs over every node each frame.
        const TypeInfo* type = &c->Type();
        if (type == &TypeInfoOf<MeshRenderer>()) {
            const auto* r = static_cast<const MeshRenderer*>(c);
            const Mesh* mesh = r->mesh.Get();
            if (!mesh || mesh->Indices().empty()) continue;
            const Material* material = r->DrawnMaterial();
            _items.push_back({mesh, material ? material : &DefaultMaterial(), node.LocalToWorld()});
            _layers.push_back(node.LayerBit());
            _usedLayers |= node.LayerBit();
        } else if (type == &TypeInfoOf<Camera>()) {
            _cameras.push_back(static_cast<Camera*>(c));
        } else if (type == &TypeInfoOf<Light>()) {
            if (!_light) _light = static_cast<const Light*>(c);
            ++_lightCount;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectNode(*node.Child(i));
}

void RenderSystem::Collect(Scene& scene) {
    _cameras.clear();
    _items.clear();
    _layers.clear();
    _usedLayers = 0;
    _light = nullptr;
    _lightCount = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i) CollectNode(*scene.Root(i));
    if (_lightCount > 1 && !_warnedLights) {
        ASH_LOG_WARN("render", "{} lights in the scene; only the first one lights it", _lightCount);
        _warnedLights = true;
    }
}

void RenderSystem::Draw(Camera& camera, const RenderTarget* target, glm::ivec2 size) {
    RenderPass pass;
    pass.camera = camera.View();
    pass.target = target;
    pass.targetSize = size;
    pass.viewport = camera.viewport;
    pass.clearColor = camera.clear == CameraClear::Color;
    pass.clearDepth = camera.clear != CameraClear::Nothing;
    if (_light) {
        pass.lighting = _light->ToLighting();
    } else {
        pass.lighting.hasSun = false;
    }
    camera._pixelSize = glm::vec2(float(size.x) * camera.viewport.z, float(size.y) * camera.viewport.w);

    const auto mask = uint32_t(camera.cullingMask);
    std::span<const DrawItem> items = _items;
    if ((mask & _usedLayers) != _usedLayers) {
        _passItems.clear();
        for (size_t i = 0; i < _items.size(); ++i)
            if (_layers[i] & mask) _passItems.push_back(_items[i]);
        items = _passItems;
    }
    _renderer.Render(pass, items);
    const RenderStats& s = _renderer.Stats();
    _stats.drawCalls += s.drawCalls;
    _stats.instances += s.instances;
    _stats.triangles += s.triangles;
    _stats.culled += s.culled;
}

void RenderSystem::Render(Scene& scene) {
    _stats = {};
    Collect(scene);
    const glm::ivec2 size = OutputSize();
    if (_cameras.empty()) {
        if (!_warnedNoCamera) {
            ASH_LOG_WARN("render", "no camera is rendering the scene");
            _warnedNoCamera = true;
        }
        // Black rather than whatever the previous frame left.
        RenderPass pass;
        pass.camera.clearColor = {0.f, 0.f, 0.f, 1.f};
        pass.target = _target;
        pass.targetSize = size;
        _renderer.Render(pass, {});
        return;
    }
    _warnedNoCamera = false;
    std::sort(_cameras.begin(), _cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->Sequence() < b->Sequence();
    });
    for (Camera* camera : _cameras) Draw(*camera, _target, size);
}

void RenderSystem::RenderCamera(Scene& scene, Camera& camera, const RenderTarget* target) {
    _stats = {};
    Collect(scene);
    Draw(camera, target ? target : _target, target ? target->Size() : OutputSize());
}

}  // namespace ash
