/*
 * Turns the node tree into flat draw lists once per frame, then replays them for each camera.
 * Collect walks the active nodes and fills the lists, which hold pointers into the scene and stay
 * valid only while it is unchanged. Draw picks what a camera's culling mask allows, builds the
 * ribbons for its viewpoint and hands everything to the Renderer as spans over the member vectors.
 * Those vectors must therefore not grow between taking a span and the Renderer call. Statistics
 * are reset per frame and summed over the cameras.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace ash {
namespace {

// The default materials are function statics, created on first use and never moved, so draw items
// can keep their address.
const Material& DefaultMaterial() {
    static const Material white(ShaderKind::Lit, "Default");
    return white;
}

const Material& DefaultLineMaterial() {
    static const Material white(ShaderKind::Unlit, "Default line");
    return white;
}

// It has no texture, which makes the Renderer set the particle shader's uRound to 1.
const Material& DefaultParticleMaterial() {
    static const Material dots = [] {
        Material m(ShaderKind::Unlit, "Default particle");
        m.MakeTransparent();
        return m;
    }();
    return dots;
}

// The first three columns are the transformed axes, so their lengths are the scales along them. A
// particle has one size for all directions, so a scale of (1, 2, 3) enlarges it by 3.
float LargestAxisScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

/// The elements of `all` whose layer bit the mask lets through.
template <class T>
void Filter(const std::vector<T>& all, const std::vector<uint32_t>& layers, uint32_t mask, std::vector<T>& out) {
    // Clearing keeps the capacity, so repeated passes can reuse the memory. `layers` must be as
    // long as `all`, entry for entry.
    out.clear();
    for (size_t i = 0; i < all.size(); ++i)
        if (layers[i] & mask) out.push_back(all[i]);
}

}  // namespace

// Exactly one of _window and _target is set, depending on the constructor; OutputSize relies on
// that.
RenderSystem::RenderSystem(Renderer& renderer, Window& window) : _renderer(renderer), _window(&window) {}

RenderSystem::RenderSystem(Renderer& renderer, RenderTarget& target) : _renderer(renderer), _target(&target) {}

glm::ivec2 RenderSystem::OutputSize() const { return _target ? _target->Size() : _window->DrawableSize(); }

// Each list and its layer list grow together, because Filter pairs them by index. Outlines have
// their own pair, since only some meshes have one.
void RenderSystem::AddMesh(const Mesh& mesh, const Material* material, const glm::mat4& world, uint32_t layer,
                           const Outline* outline) {
    _items.push_back({&mesh, material ? material : &DefaultMaterial(), world});
    _layers.push_back(layer);
    if (outline) {
        _outlines.push_back({&mesh, world, outline->color, outline->width});
        _outlineLayers.push_back(layer);
    }
}

// Walks the tree depth first. `outline` is the one inherited from the ancestors; a node's own
// enabled Outline replaces it for that node and its descendants, and siblings are unaffected
// because it is passed by value.
void RenderSystem::CollectNode(const Node& node, const Outline* outline) {
    // Returning here drops the whole subtree, not just this node.
    if (!node.ActiveInHierarchy()) return;
    const uint32_t layer = node.LayerBit();
    // Exact type checks: these component types are final, and the walk runs over every node each frame.
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component* c = node.ComponentAt(i);
        // Outlines are found before any renderer is handled, so component order on the node does
        // not matter. With several enabled, the last one wins.
        if (&c->Type() == &TypeInfoOf<Outline>() && c->IsActiveAndEnabled()) outline = static_cast<const Outline*>(c);
    }
    const size_t itemsBefore = _items.size(), particlesBefore = _particleRanges.size(), linesBefore = _lines.size();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        const TypeInfo* type = &c->Type();
        if (type == &TypeInfoOf<MeshRenderer>()) {
            const auto* r = static_cast<const MeshRenderer*>(c);
            const Mesh* mesh = r->mesh.Get();
            if (mesh && !mesh->Indices().empty()) AddMesh(*mesh, r->DrawnMaterial(), node.LocalToWorld(), layer, outline);
        } else if (type == &TypeInfoOf<SkinnedMeshRenderer>()) {
            const auto* r = static_cast<const SkinnedMeshRenderer*>(c);
            // Each part follows one bone rigidly: its offset is applied first, then the bone's
            // world transform. The layer and outline come from the renderer's node, not from the
            // bone's.
            for (const SkinnedPart& part : r->parts) {
                const Node* bone = part.bone.Get();
                const Mesh* mesh = part.mesh.Get();
                if (!bone || !mesh || mesh->Indices().empty()) continue;
                AddMesh(*mesh, r->DrawnMaterial(), bone->LocalToWorld() * part.Offset(), layer, outline);
            }
        } else if (type == &TypeInfoOf<ParticleSystem>()) {
            const auto* ps = static_cast<const ParticleSystem*>(c);
            if (ps->ParticleCount() == 0) continue;
            const glm::mat4& world = node.LocalToWorld();
            const bool local = ps->simulationSpace == SimulationSpace::Local;
            // World-space particles already have final positions and sizes; local ones follow the
            // node, including its scale.
            const float scale = local ? LargestAxisScale(world) : 1.f;
            // The range is stored as an index and a count because _particles may reallocate while
            // later systems are added.
            const auto first = uint32_t(_particles.size());
            for (const Particle& p : ps->Particles()) {
                const glm::vec3 position = local ? glm::vec3(world * glm::vec4(p.position, 1.f)) : p.position;
                _particles.push_back({position, p.size * scale, p.color * ps->mainColor, p.rotation});
            }
            const Material* material = ps->material.Get();
            _particleRanges.push_back({material ? material : &DefaultParticleMaterial(), first,
                                       uint32_t(_particles.size() - first)});
            _particleLayers.push_back(layer);
        } else if (type == &TypeInfoOf<LineRenderer>()) {
            const auto* line = static_cast<const LineRenderer*>(c);
            if (line->PositionCount() < 2) continue;
            _lines.push_back(line);
            _lineLayers.push_back(layer);
        } else if (type == &TypeInfoOf<Camera>()) {
            _cameras.push_back(static_cast<Camera*>(c));
        } else if (type == &TypeInfoOf<Light>()) {
            // The first enabled light in walk order is used; the rest are only counted, for the
            // warning in Collect.
            if (!_light) _light = static_cast<const Light*>(c);
            ++_lightCount;
        }
    }
    // Only layers that contributed something drawable are marked, so an empty node on a hidden
    // layer does not force Draw to filter.
    if (_items.size() != itemsBefore || _particleRanges.size() != particlesBefore || _lines.size() != linesBefore)
        _usedLayers |= layer;
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectNode(*node.Child(i), outline);
}

void RenderSystem::Collect(Scene& scene) {
    _cameras.clear();
    _items.clear();
    _layers.clear();
    _particles.clear();
    _particleRanges.clear();
    _particleLayers.clear();
    _lines.clear();
    _lineLayers.clear();
    _outlines.clear();
    _outlineLayers.clear();
    _usedLayers = 0;
    _light = nullptr;
    _lightCount = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i) CollectNode(*scene.Root(i), nullptr);
    // The flag is never reset, so this is logged once in the system's lifetime.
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
    // Viewport z and w are fractions of the target: a width of 0.5 on 1920 pixels stores 960.
    camera._pixelSize = glm::vec2(float(size.x) * camera.viewport.z, float(size.y) * camera.viewport.w);

    const auto mask = uint32_t(camera.cullingMask);
    // When the mask covers every used layer, the collected lists are passed on without copying.
    // Used layers 0101 with mask 0111 give 0101, so nothing is filtered; mask 0001 gives 0001, and
    // Filter runs.
    const bool everything = (mask & _usedLayers) == _usedLayers;
    DrawList list;
    if (everything) {
        list.meshes = _items;
        list.outlines = _outlines;
    } else {
        Filter(_items, _layers, mask, _passItems);
        Filter(_outlines, _outlineLayers, mask, _passOutlines);
        list.meshes = _passItems;
        list.outlines = _passOutlines;
    }

    _passParticles.clear();
    for (size_t i = 0; i < _particleRanges.size(); ++i) {
        if (!(_particleLayers[i] & mask)) continue;
        const ParticleRange& r = _particleRanges[i];
        // Taking spans is fine at this point because _particles stops growing once Collect is
        // done.
        _passParticles.push_back({r.material, std::span<const ParticleInstance>(_particles).subspan(r.first, r.count)});
    }
    list.particles = _passParticles;

    // Ribbons face this camera. Spans are taken once every ribbon is built: the buffers grow meanwhile.
    const RibbonViewer viewer{pass.camera.position, pass.camera.rotation * glm::vec3(0.f, 0.f, 1.f),
                              pass.camera.orthographic};
    _ribbonVertices.clear();
    _ribbonIndices.clear();
    _ribbonRanges.clear();
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (!(_lineLayers[i] & mask)) continue;
        const auto firstVertex = uint32_t(_ribbonVertices.size()), firstIndex = uint32_t(_ribbonIndices.size());
        _lines[i]->BuildRibbon(viewer, _ribbonPoints, _ribbonVertices, _ribbonIndices);
        // BuildRibbon numbers vertices within the shared buffer, but the Renderer expects indices
        // relative to each draw's own span. For a ribbon starting at vertex 8, indices 8, 9, 10
        // become 0, 1, 2.
        for (size_t k = firstIndex; k < _ribbonIndices.size(); ++k) _ribbonIndices[k] -= firstVertex;
        _ribbonRanges.push_back({firstVertex, uint32_t(_ribbonVertices.size()) - firstVertex, firstIndex,
                                 uint32_t(_ribbonIndices.size()) - firstIndex});
    }
    _passRibbons.clear();
    size_t ribbon = 0;
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (!(_lineLayers[i] & mask)) continue;
        // `ribbon` advances only for lines that pass the mask, so this loop must skip exactly the
        // lines the building loop skipped.
        const glm::uvec4 r = _ribbonRanges[ribbon++];
        const Material* material = _lines[i]->DrawnMaterial();
        _passRibbons.push_back({material ? material : &DefaultLineMaterial(),
                                std::span<const Vertex>(_ribbonVertices).subspan(r.x, r.y),
                                std::span<const uint32_t>(_ribbonIndices).subspan(r.z, r.w)});
    }
    list.dynamic = _passRibbons;

    _renderer.Render(pass, list);
    // The Renderer restarts its statistics on each call, so they are added up here before the next
    // camera overwrites them.
    const RenderStats& s = _renderer.Stats();
    _stats.drawCalls += s.drawCalls;
    _stats.instances += s.instances;
    _stats.particles += s.particles;
    _stats.outlines += s.outlines;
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
        _renderer.Render(pass, DrawList{});
        return;
    }
    // Resetting the flag lets the warning appear again if the cameras disappear later.
    _warnedNoCamera = false;
    // Cameras with a higher depth draw later, over earlier ones. Sequence settles ties, because
    // std::sort does not keep the order of equal elements and overlapping cameras could otherwise
    // swap.
    std::sort(_cameras.begin(), _cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->Sequence() < b->Sequence();
    });
    for (Camera* camera : _cameras) Draw(*camera, _target, size);
}

// The given camera need not be among the collected ones; the scene is collected for its drawables
// and light.
void RenderSystem::RenderCamera(Scene& scene, Camera& camera, const RenderTarget* target) {
    _stats = {};
    Collect(scene);
    // Without a target this falls back to _target, which is itself null when the system draws to a
    // window.
    Draw(camera, target ? target : _target, target ? target->Size() : OutputSize());
}

}  // namespace ash
