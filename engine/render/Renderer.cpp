/*
 * Draws one camera's view of a DrawList with few GL calls. Each Render call clears the viewport,
 * queues the visible items with sort keys, sorts them, and writes their per-instance data into
 * shared buffers in sorted order. The passes then walk the queue: opaque surfaces, outlines,
 * transparent surfaces. Because data order equals queue order, neighbouring items that share mesh
 * and state become one instanced draw over a contiguous stretch. The order Collect, FillBuffers,
 * BeginDrawing, passes is therefore fixed. State holds the programs, buffers and caches, along
 * with a record of what is bound.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/MeshCache.h"
#include "engine/render/detail/OutlineMeshes.h"
#include "engine/render/detail/RenderQueue.h"
#include "engine/render/detail/Shaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ash {
namespace {

// Used for both the lit and the unlit program, which share a vertex shader. A uniform that a
// program lacks has location -1, and GL ignores writes to it, so most uniforms can be set without
// asking which program it is.
struct MeshProgram {
    ShaderProgram program;
    int viewProj = -1, texST = -1, mainTex = -1;
    int cameraPos = -1, lightDir = -1, lightColor = -1, ambient = -1, specular = -1, shininess = -1, rim = -1;

    void Bind(const GpuDevice& device, const char* name, const char* fragment) {
        program = ShaderProgram::Build(device, name, detail::kMeshVertexShader, fragment);
        viewProj = program.Location("uViewProj");
        texST = program.Location("uTexST");
        mainTex = program.Location("uMainTex");
        cameraPos = program.Location("uCameraPos");
        lightDir = program.Location("uLightDir");
        lightColor = program.Location("uLightColor");
        ambient = program.Location("uAmbient");
        specular = program.Location("uSpecular");
        shininess = program.Location("uShininess");
        rim = program.Location("uRim");
    }
};

// Particles have their own vertex shader and read ParticleInstance directly, not InstanceData.
struct ParticleProgram {
    ShaderProgram program;
    int viewProj = -1, cameraRight = -1, cameraUp = -1, texST = -1, mainTex = -1, round = -1;

    void Bind(const GpuDevice& device) {
        program = ShaderProgram::Build(device, "particles", detail::kParticleVertexShader,
                                       detail::kParticleFragmentShader);
        viewProj = program.Location("uViewProj");
        cameraRight = program.Location("uCameraRight");
        cameraUp = program.Location("uCameraUp");
        texST = program.Location("uTexST");
        mainTex = program.Location("uMainTex");
        round = program.Location("uRound");
    }
};

struct OutlineProgram {
    ShaderProgram program;
    int viewProj = -1, viewport = -1, extrude = -1;

    void Bind(const GpuDevice& device) {
        program = ShaderProgram::Build(device, "outline", detail::kOutlineVertexShader, detail::kOutlineFragmentShader);
        viewProj = program.Location("uViewProj");
        viewport = program.Location("uViewport");
        extrude = program.Location("uExtrude");
    }
};

/// Per-instance data, laid out as the vertex shaders' instance attributes expect.
struct InstanceData {
    // All members are floats: 16 + 9 + 4 + 3 = 32 per instance. PointInstanceAttributes describes
    // this layout to GL, so a member added or retyped here must be changed there and in the
    // shaders too.
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 tint;
    // For outlines, x carries the outline width instead; see FillBuffers.
    glm::vec3 emission;
};

using detail::ItemKind;
using detail::PassKind;
using detail::ProgramKind;
using detail::QueueItem;

static_assert(offsetof(ParticleInstance, size) == offsetof(ParticleInstance, position) + sizeof(glm::vec3),
              "centre and size are read as one vec4");

/// The six planes of the view volume (inward normals), from a view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // After transposing, t[i] is row i of the matrix, and clip coordinate i of a point is its dot
    // product with that row. Being inside means -w <= x <= w, so row 3 + row 0 and row 3 - row 0
    // are the left and right planes; y and z work the same way. Dividing by the normal's length
    // makes plane values distances in world units.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

// The box's reach towards a plane is its half extents weighted by the absolute normal. For the
// plane x >= -5, a centre at x = -7 has distance -2: with half extent 1 the box is outside, with 3
// it reaches in. A box near a frustum corner may be kept although nothing of it shows, but a
// visible one is not rejected.
bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, glm::vec3 extent) {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + p.w < -glm::dot(extent, glm::abs(n))) return true;
    }
    return false;
}

/// World-space box of a mesh under a transform: centre and half extents.
void WorldBox(const Mesh& mesh, const glm::mat4& world, glm::vec3& centre, glm::vec3& extent) {
    const Bounds& bounds = mesh.GetBounds();
    centre = glm::vec3(world * glm::vec4(bounds.Center(), 1.f));
    const glm::mat3 linear(world);
    // Taking absolute values adds up each axis's contribution whatever its sign, giving the
    // axis-aligned box around the transformed one. A half extent of (1, 1) turned by 45 degrees
    // becomes about 1.41 on both axes.
    const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
    extent = absolute * (bounds.Size() * 0.5f);
}

ProgramKind ProgramOf(const Material& m) { return m.Shader() == ShaderKind::Unlit ? ProgramKind::Unlit : ProgramKind::Lit; }

// Two different materials may still share a draw call, because colour and emission travel with
// each instance and need no state change.
bool SameState(const Material* a, const Material* b) { return a == b || a->SharesDrawState(*b); }

void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5
            // + 0.5 * 0.5 = 0.75. With the colour factors it would be 0.25 + 0.25 = 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            // The target's alpha is left as it was: light added to a surface does not change its coverage.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Points the bound vertex array at the instances from `firstInstance` on. The start is built into
// the pointers because GLES 3.0 has no draw call with a base instance. GL records the buffer bound
// at this moment, so the vertex array and then instanceBuffer must be bound first.
void PointInstanceAttributes(size_t firstInstance) {
    const auto stride = GLsizei(sizeof(InstanceData));
    const size_t base = firstInstance * sizeof(InstanceData);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // A matrix attribute takes one location per column, so the model matrix needs four and the
    // normal matrix three.
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(detail::kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    for (unsigned c = 0; c < 3; ++c)
        glVertexAttribPointer(detail::kAttrNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normal) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(detail::kAttrTint, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, tint)));
    glVertexAttribPointer(detail::kAttrEmission, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
}

// Needs the target vertex array and the buffer holding the Vertex data to be bound, since each
// pointer call captures both.
void PointVertexAttributes() {
    const auto stride = GLsizei(sizeof(Vertex));
    glVertexAttribPointer(detail::kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(detail::kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(detail::kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(detail::kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

/// The camera and the part of the target one Render call draws into, as every pass needs them.
struct View {
    glm::mat4 viewProj{1.f};
    std::array<glm::vec4, 6> planes{};
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::ivec4 rect{0};    // pixels of the target: x, y from the bottom-left, width, height
    bool partial = false;  // the rectangle is not the whole target: drawing is scissored to it

    // Distance along the view direction, not straight-line distance: looking along +Z from the
    // origin, a centre at (3, 0, 4) has depth 4, not 5. It is negative behind the camera.
    float DepthOf(glm::vec3 centre) const { return glm::dot(centre - position, forward); }
};

// Gathers the keys by which the queue sorts and SurfacePass merges. `index` leads back to the
// entry in the DrawList array that `kind` selects; `mesh` is 0 for kinds without a cached mesh.
QueueItem SurfaceItem(uint32_t index, ItemKind kind, ProgramKind program, const Material& m, float depth, uint64_t mesh) {
    return {detail::PassOfQueue(m.RenderQueue()), kind, program, m.IsBlended(), m.RenderQueue(), depth,
            m.DrawStateHash(), mesh, m.Id(), &m, index};
}

}  // namespace

// Keeps GL objects and internal types out of the public header. The passes share it, so its
// binding record must match what GL really has in use.
struct Renderer::State {
    MeshProgram lit;
    MeshProgram unlit;
    ParticleProgram particle;
    OutlineProgram outline;
    detail::MeshCache meshes;
    detail::OutlineMeshes outlineMeshes;
    GpuBuffer instanceBuffer{BufferKind::Vertex, BufferUsage::Stream};
    GpuBuffer particleBuffer{BufferKind::Vertex, BufferUsage::Stream};
    // Dynamic geometry: one vertex and one index buffer for the whole Render call, behind their own layout.
    VertexArray dynamicVao;
    GpuBuffer dynamicVertices{BufferKind::Vertex, BufferUsage::Stream};
    GpuBuffer dynamicIndices{BufferKind::Index, BufferUsage::Stream};
    // Particles: one unit quad, instanced.
    VertexArray particleVao;
    GpuBuffer quadCorners{BufferKind::Vertex, BufferUsage::Static};
    GpuBuffer quadIndices{BufferKind::Index, BufferUsage::Static};

    detail::RenderQueue queue;
    // Everything the queue's items draw from, in drawing order, uploaded once per Render call.
    std::vector<InstanceData> instances;
    std::vector<ParticleInstance> particles;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    RenderStats stats;
    // Counts Render calls, not displayed frames: two cameras advance it by two per frame. Cache
    // lifetimes use the same unit.
    uint64_t frame = 0;
    uint64_t cacheLifetime = 600;
    // What the surface passes bound last, so that a run of items of one material sets its state once.
    bool programBound = false;
    ProgramKind boundProgram{};
    // Meaningful only while programBound is true; BindProgram clears it when it switches program.
    const Material* boundMaterial = nullptr;

    MeshProgram& MeshProgramOf(ProgramKind kind) { return kind == ProgramKind::Unlit ? unlit : lit; }

    void Collect(const DrawList& list, const View& view);
    void FillBuffers(const DrawList& list);
    void BeginDrawing(const RenderPass& pass, const View& view);
    void SurfacePass(std::span<const QueueItem> items, const DrawList& list, const GpuDevice& device);
    void OutlinePass(std::span<const QueueItem> items, const DrawList& list, const View& view);

private:
    void BindProgram(ProgramKind program);
    void BindMaterial(const QueueItem& head, const GpuDevice& device);
    void DrawMeshes(std::span<const QueueItem> batch, const DrawList& list);
    void DrawDynamic(const QueueItem& item);
    void DrawParticles(std::span<const QueueItem> batch);
};

// Needs a current GL context, since State creates buffers and vertex arrays and the shaders are
// built here. A shader that fails to build does not stop construction; IsReady reports it.
Renderer::Renderer(GpuDevice& device) : _device(device), _state(std::make_unique<State>()) {
    State& s = *_state;
    s.lit.Bind(device, "lit", detail::kLitFragmentShader);
    s.unlit.Bind(device, "unlit", detail::kUnlitFragmentShader);
    s.particle.Bind(device);
    s.outline.Bind(device);
    s.instances.reserve(256);

    // The vertex array remembers enabled attributes, divisors and pointers, so this is set up
    // once. The instance pointers are left out because they change with every draw.
    s.dynamicVao.Bind();
    s.dynamicVertices.Bind();
    for (unsigned a : {detail::kAttrPosition, detail::kAttrNormal, detail::kAttrUv, detail::kAttrColor})
        glEnableVertexAttribArray(a);
    PointVertexAttributes();
    for (unsigned i = 0; i < detail::kInstanceAttributeCount; ++i) {
        glEnableVertexAttribArray(detail::kAttrModel + i);
        // Divisor 1 moves these attributes on once per instance instead of once per vertex.
        glVertexAttribDivisor(detail::kAttrModel + i, 1);
    }
    // The index buffer binding belongs to the bound vertex array, so this must happen while
    // dynamicVao is bound.
    s.dynamicIndices.Bind();

    s.particleVao.Bind();
    // The corners lie half a unit from the centre, so a particle's size is the full side of its
    // square. The two triangles share the diagonal from corner 0 to corner 2.
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    // The attribute pointer below captures the vertex buffer bound at that time, so this upload
    // has to come before it.
    s.quadCorners.Upload(corners, sizeof(corners));
    glEnableVertexAttribArray(detail::kParticleCorner);
    glVertexAttribPointer(detail::kParticleCorner, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    s.quadIndices.Upload(quad, sizeof(quad));
    for (unsigned a : {detail::kParticleCentreSize, detail::kParticleColor, detail::kParticleRotation}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbinding keeps later index buffer binds from changing particleVao.
    glBindVertexArray(0);
    device.CheckErrors("Renderer setup");
}

// Defined here because unique_ptr can only destroy State where the type is complete.
Renderer::~Renderer() = default;

// One invalid program is enough to turn off all drawing; Render then still clears the target.
bool Renderer::IsReady() const {
    const State& s = *_state;
    return s.lit.program.IsValid() && s.unlit.program.IsValid() && s.particle.program.IsValid() &&
           s.outline.program.IsValid();
}

const RenderStats& Renderer::Stats() const { return _state->stats; }

void Renderer::SetMeshCacheLifetime(uint64_t renders) { _state->cacheLifetime = renders; }

size_t Renderer::CachedMeshCount() const { return _state->meshes.Size(); }

void Renderer::Render(const RenderPass& pass, std::span<const DrawItem> items) {
    DrawList list;
    list.meshes = items;
    Render(pass, list);
}

void Renderer::Render(const RenderPass& pass, const DrawList& list) {
    State& s = *_state;
    s.stats = {};
    ++s.frame;
    // Eviction runs on every 60th call only, so an unused mesh can stay somewhat longer than
    // cacheLifetime.
    if (s.frame % 60 == 0) {
        s.outlineMeshes.Evict(s.frame, s.cacheLifetime);
        s.meshes.Evict(s.frame, s.cacheLifetime);
    }

    // A render target's own size takes precedence; targetSize matters only for the window's
    // framebuffer.
    const glm::ivec2 size = pass.target ? pass.target->Size() : pass.targetSize;
    View view;
    // Fractions become whole pixels: on a 1280 x 720 target, a viewport of (0.5, 0, 0.5, 1) gives
    // the rectangle (640, 0, 640, 720).
    view.rect = glm::ivec4(int(std::lround(pass.viewport.x * float(size.x))),
                           int(std::lround(pass.viewport.y * float(size.y))),
                           int(std::lround(pass.viewport.z * float(size.x))),
                           int(std::lround(pass.viewport.w * float(size.y))));
    const glm::ivec4& rect = view.rect;
    // An empty viewport neither clears nor draws, but the statistics have already been reset to
    // zero.
    if (rect.z <= 0 || rect.w <= 0) return;

    glBindFramebuffer(GL_FRAMEBUFFER, pass.target ? pass.target->FramebufferId() : 0);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    view.partial = rect != glm::ivec4(0, 0, size.x, size.y);
    // glClear ignores the viewport and obeys the scissor, so without this a camera covering part
    // of the target would wipe the rest.
    if (view.partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
    }
    GLbitfield clear = 0;
    if (pass.clearColor) {
        const glm::vec4 c = pass.camera.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    // A depth clear is silently skipped while depth writes are off, so they are turned on first.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    if (IsReady()) {
        // The aspect ratio comes from the viewport rectangle, not the whole target, so split views
        // are not stretched.
        view.viewProj = ProjectionMatrix(pass.camera, float(rect.z) / float(rect.w)) * ViewMatrix(pass.camera);
        view.planes = FrustumPlanes(view.viewProj);
        view.position = pass.camera.position;
        view.rotation = pass.camera.rotation;
        view.forward = pass.camera.rotation * glm::vec3(0.f, 0.f, 1.f);
        s.Collect(list, view);
        if (!s.queue.Empty()) {
            s.FillBuffers(list);
            s.BeginDrawing(pass, view);
            // Outlines come after the opaque surfaces so that their depth can hide them, and
            // before the transparent ones so that glass and sparks blend over them.
            s.SurfacePass(s.queue.Pass(PassKind::Opaque), list, _device);
            s.OutlinePass(s.queue.Pass(PassKind::Outlines), list, view);
            s.SurfacePass(s.queue.Pass(PassKind::Transparent), list, _device);
            // Hands GL back with no vertex array bound, blending off and depth writes on, since
            // the materials may have changed all of these.
            glBindVertexArray(0);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }
    if (view.partial) glDisable(GL_SCISSOR_TEST);
}

/// Every item the camera sees goes into the queue with its sort keys; the rest only counts as culled.
void Renderer::State::Collect(const DrawList& list, const View& view) {
    queue.Clear();
    for (uint32_t i = 0; i < list.meshes.size(); ++i) {
        const DrawItem& item = list.meshes[i];
        if (!item.mesh || !item.material || item.mesh->Indices().empty()) continue;
        glm::vec3 centre, extent;
        WorldBox(*item.mesh, item.world, centre, extent);
        if (OutsideFrustum(view.planes, centre, extent)) {
            ++stats.culled;
            continue;
        }
        const Material& m = *item.material;
        queue.Add(SurfaceItem(i, ItemKind::Mesh, ProgramOf(m), m, view.DepthOf(centre), item.mesh->Id()));
    }
    for (uint32_t i = 0; i < list.dynamic.size(); ++i) {
        const DynamicDraw& d = list.dynamic[i];
        // Fewer than three indices do not make a triangle.
        if (!d.material || d.vertices.empty() || d.indices.size() < 3) continue;
        Bounds bounds;
        // Dynamic vertices are already in world space and have no stored bounds, so the box is
        // built from the vertices on each call.
        for (const Vertex& v : d.vertices) bounds.Encapsulate(v.position);
        if (OutsideFrustum(view.planes, bounds.Center(), bounds.Size() * 0.5f)) {
            ++stats.culled;
            continue;
        }
        const Material& m = *d.material;
        queue.Add(SurfaceItem(i, ItemKind::Dynamic, ProgramOf(m), m, view.DepthOf(bounds.Center()), 0));
    }
    for (uint32_t i = 0; i < list.particles.size(); ++i) {
        const ParticleDraw& d = list.particles[i];
        if (!d.material || d.particles.empty()) continue;
        Bounds bounds;
        float largest = 0.f;
        // The whole group is culled and sorted as one item, so its box must enclose every
        // particle. Positions give the centres, and the largest size is added as a margin.
        for (const ParticleInstance& p : d.particles) {
            bounds.Encapsulate(p.position);
            largest = std::max(largest, std::abs(p.size));
        }
        // A rotated square reaches sqrt(2) / 2 of its side from its centre.
        const glm::vec3 extent = bounds.Size() * 0.5f + glm::vec3(largest * 0.7072f);
        if (OutsideFrustum(view.planes, bounds.Center(), extent)) {
            ++stats.culled;
            continue;
        }
        const Material& m = *d.material;
        // Particles sort with the other surfaces of their queue: blended ones must interleave with blended
        // meshes by depth, or a spark behind a glass shield would show in front of it.
        queue.Add(SurfaceItem(i, ItemKind::Particles, ProgramKind::Particle, m, view.DepthOf(bounds.Center()), 0));
    }
    for (uint32_t i = 0; i < list.outlines.size(); ++i) {
        const OutlineDraw& o = list.outlines[i];
        if (!o.mesh || o.mesh->Indices().empty() || o.color.a <= 0.f) continue;
        glm::vec3 centre, extent;
        WorldBox(*o.mesh, o.world, centre, extent);
        // Unlike surfaces, outlines out of view are not added to stats.culled.
        if (OutsideFrustum(view.planes, centre, extent)) continue;
        queue.Add({PassKind::Outlines, ItemKind::Outline, ProgramKind::Outline, false, 0, 0.f, 0, o.mesh->Id(), 0,
                   nullptr, i});
    }
    // Must precede FillBuffers, which assigns buffer positions in queue order.
    queue.Sort();
}

/// All per-instance data of the call in one upload per buffer, in drawing order, so that every batch of
/// neighbours reads one contiguous stretch.
void Renderer::State::FillBuffers(const DrawList& list) {
    instances.clear();
    particles.clear();
    vertices.clear();
    indices.clear();
    // Taken by reference because the buffer positions are written back into the queue items, where
    // the draw functions read them.
    for (QueueItem& q : queue.Items()) {
        switch (q.kind) {
            case ItemKind::Mesh: {
                const glm::mat4& world = list.meshes[q.item].world;
                q.instance = uint32_t(instances.size());
                // The inverse transpose keeps normals perpendicular to surfaces under uneven
                // scale: with scale (2, 1, 1), normals are scaled by (0.5, 1, 1).
                instances.push_back({world, glm::inverseTranspose(glm::mat3(world)), q.material->MainColor(),
                                     q.material->DrawnEmission()});
                break;
            }
            case ItemKind::Dynamic: {
                const DynamicDraw& d = list.dynamic[q.item];
                // Indices are rebased onto the shared buffer: GLES 3.0 has no base-vertex draws.
                const auto base = uint32_t(vertices.size());
                vertices.insert(vertices.end(), d.vertices.begin(), d.vertices.end());
                q.first = uint32_t(indices.size());
                // Drops a trailing incomplete triangle: 8 indices become 8 / 3 * 3 = 6.
                q.count = uint32_t(d.indices.size() / 3 * 3);
                for (uint32_t k = 0; k < q.count; ++k) {
                    ASH_ASSERT(d.indices[k] < d.vertices.size());
                    // With 20 vertices already stored, local index 3 becomes 23.
                    indices.push_back(base + d.indices[k]);
                }
                // The instance slot carries the material's colour; the geometry is already in world space.
                q.instance = uint32_t(instances.size());
                instances.push_back({glm::mat4(1.f), glm::mat3(1.f), q.material->MainColor(), q.material->DrawnEmission()});
                break;
            }
            case ItemKind::Particles: {
                const ParticleDraw& d = list.particles[q.item];
                q.first = uint32_t(particles.size());
                q.count = uint32_t(d.particles.size());
                const glm::vec4 tint = q.material->MainColor();
                for (const ParticleInstance& p : d.particles) {
                    particles.push_back(p);
                    // The material's colour is multiplied into each particle, so groups whose
                    // materials differ only in colour can still be drawn together.
                    particles.back().color *= tint;
                }
                break;
            }
            case ItemKind::Outline: {
                const OutlineDraw& o = list.outlines[q.item];
                q.instance = uint32_t(instances.size());
                // The outline shares InstanceData with the meshes: its colour goes into the tint
                // and its width into emission.x, with negative widths raised to 0.
                instances.push_back({o.world, glm::inverseTranspose(glm::mat3(o.world)), o.color,
                                     glm::vec3(std::max(o.width, 0.f), 0.f, 0.f)});
                break;
            }
        }
    }
    if (!instances.empty()) instanceBuffer.Upload(instances.data(), instances.size() * sizeof(InstanceData));
    if (!particles.empty()) particleBuffer.Upload(particles.data(), particles.size() * sizeof(ParticleInstance));
    if (!vertices.empty()) {
        // Binding an index buffer changes whichever vertex array is bound, so dynamicVao is bound
        // before the uploads and released after them.
        dynamicVao.Bind();
        dynamicVertices.Upload(vertices.data(), vertices.size() * sizeof(Vertex));
        dynamicIndices.Upload(indices.data(), indices.size() * sizeof(uint32_t));
        glBindVertexArray(0);
    }
}

/// The state every pass starts from and the camera's and light's uniforms of every program.
void Renderer::State::BeginDrawing(const RenderPass& pass, const View& view) {
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface at exactly the stored depth draw over an earlier one, which
    // plain less would reject.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // see ViewMatrix: the Z mirror turns our outward-facing triangles clockwise
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    // Normalizing a zero vector would give NaN and spoil the lighting, so a near-zero direction
    // becomes straight down.
    const glm::vec3 lightDir = glm::length(pass.lighting.sun.direction) > 1e-6f
                                   ? glm::normalize(pass.lighting.sun.direction)
                                   : glm::vec3(0.f, -1.f, 0.f);
    // Without a sun the light colour is black, leaving the shader with no direct light while
    // ambient is still passed.
    const glm::vec3 lightColor =
        pass.lighting.hasSun ? pass.lighting.sun.color * pass.lighting.sun.intensity : glm::vec3(0.f);
    // Uniform values belong to a program, so each one needs its own copy, set while it is in use.
    for (MeshProgram* p : {&lit, &unlit}) {
        p->program.Use();
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniform1i(p->mainTex, 0);
        glUniform3fv(p->cameraPos, 1, glm::value_ptr(view.position));
        glUniform3fv(p->lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(p->ambient, 1, glm::value_ptr(pass.lighting.ambient));
    }
    particle.program.Use();
    // The camera's right and up axes in world space let the particle shader spread each quad so
    // that it faces the viewer.
    const glm::vec3 right = view.rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 up = view.rotation * glm::vec3(0.f, 1.f, 0.f);
    glUniformMatrix4fv(particle.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(particle.cameraRight, 1, glm::value_ptr(right));
    glUniform3fv(particle.cameraUp, 1, glm::value_ptr(up));
    glUniform1i(particle.mainTex, 0);
    // The particle program is in use now, so the record no longer holds. Clearing it makes the
    // first surface item bind its program and material again.
    programBound = false;
}

/// Meshes, ribbons and particles of one pass in queue order, neighbours that can share a call merged: one
/// instanced call per mesh whose materials share their draw state, one per run of particle groups.
void Renderer::State::SurfacePass(std::span<const QueueItem> items, const DrawList& list, const GpuDevice& device) {
    // Each round takes the longest run starting at `first` that one call can draw. Five
    // neighbouring items with the same mesh and matching state become one call with five
    // instances.
    for (size_t first = 0; first < items.size();) {
        const QueueItem& head = items[first];
        size_t last = first + 1;
        // Dynamic items are drawn one by one, since each has its own index range and one instance.
        if (head.kind != ItemKind::Dynamic) {
            while (last < items.size()) {
                const QueueItem& q = items[last];
                // Only neighbours are compared, so merging never changes the sorted order that
                // blending depends on. The queue value is compared too, which keeps a batch within
                // one queue.
                if (q.kind != head.kind || q.queue != head.queue || q.program != head.program || q.mesh != head.mesh ||
                    !SameState(head.material, q.material))
                    break;
                ++last;
            }
        }
        // The program comes first: switching it clears boundMaterial, and the material's uniforms
        // go to the program in use.
        BindProgram(head.program);
        BindMaterial(head, device);
        // Particles and ribbons face the camera: both sides are always drawn.
        head.material->DoubleSided() || head.kind != ItemKind::Mesh ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
        const std::span<const QueueItem> batch = items.subspan(first, last - first);
        switch (head.kind) {
            case ItemKind::Mesh: DrawMeshes(batch, list); break;
            case ItemKind::Dynamic: DrawDynamic(head); break;
            case ItemKind::Particles: DrawParticles(batch); break;
            case ItemKind::Outline: ASH_ASSERT(false); break;
        }
        ++stats.drawCalls;
        first = last;
    }
}

void Renderer::State::BindProgram(ProgramKind program) {
    if (programBound && program == boundProgram) return;
    (program == ProgramKind::Particle ? particle.program : MeshProgramOf(program).program).Use();
    boundProgram = program;
    programBound = true;
    // The new program has its own uniform values, so even the same material has to be sent again.
    boundMaterial = nullptr;
}

void Renderer::State::BindMaterial(const QueueItem& head, const GpuDevice& device) {
    const Material& m = *head.material;
    // Compares addresses, so a different material with equal state is bound again. Within a batch
    // only the head is bound, which SameState makes sufficient.
    if (&m == boundMaterial) return;
    boundMaterial = &m;
    const glm::vec4 st(m.TextureScale(), m.TextureOffset());
    // A white texel leaves the colour unchanged when multiplied, so untextured materials need no
    // separate shader.
    const Texture2D* texture = m.MainTexture() ? m.MainTexture().get() : &device.WhiteTexture();
    if (head.program == ProgramKind::Particle) {
        glUniform4fv(particle.texST, 1, glm::value_ptr(st));
        // Untextured particles set uRound to 1; with a texture it is 0.
        glUniform1i(particle.round, m.MainTexture() ? 0 : 1);
    } else {
        const MeshProgram& p = MeshProgramOf(head.program);
        glUniform4fv(p.texST, 1, glm::value_ptr(st));
        // A program without the rim uniform skips the material lookups for rim and specular.
        if (p.rim >= 0) {
            const glm::vec3 rimColor = glm::vec3(m.GetColor(material::kRimColor, glm::vec4(1.f)));
            const glm::vec4 rim(rimColor * m.GetFloat(material::kRimStrength, 0.2f),
                                std::max(m.GetFloat(material::kRimPower, 3.f), 0.01f));
            glUniform4fv(p.rim, 1, glm::value_ptr(rim));
            glUniform1f(p.specular, m.GetFloat(material::kSpecular, 0.25f));
            // The exponent is kept at 1 or more whatever the material says; the rim power above
            // has a floor of 0.01.
            glUniform1f(p.shininess, std::max(m.GetFloat(material::kShininess, 32.f), 1.f));
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture->Id());
    SetBlend(m.Blend());
    glDepthMask(m.DepthWrite() ? GL_TRUE : GL_FALSE);
}

void Renderer::State::DrawMeshes(std::span<const QueueItem> batch, const DrawList& list) {
    const QueueItem& head = batch.front();
    // Any item of the batch would do here, since all have the same mesh id.
    detail::GpuMesh& gpu = meshes.Get(*list.meshes[head.item].mesh, frame);
    gpu.vao.Bind();
    instanceBuffer.Bind();
    // The batch's instances lie next to each other from the head's slot on, because FillBuffers
    // wrote them in queue order.
    PointInstanceAttributes(head.instance);
    const auto count = GLsizei(batch.size());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
    stats.instances += count;
    // indexCount is per instance: 5 cubes of 36 indices count as 5 * 36 / 3 = 60 triangles.
    stats.triangles += count * gpu.indexCount / 3;
}

void Renderer::State::DrawDynamic(const QueueItem& item) {
    dynamicVao.Bind();
    instanceBuffer.Bind();
    PointInstanceAttributes(item.instance);
    // The offset is in bytes: a draw starting at index 6 begins at byte 24. One instance is
    // enough, and it supplies the identity transform and the material's colour.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(item.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(size_t(item.first) * sizeof(uint32_t)), 1);
    stats.instances += 1;
    stats.triangles += int(item.count / 3);
}

void Renderer::State::DrawParticles(std::span<const QueueItem> batch) {
    uint32_t count = 0;
    // Merged groups lie back to back in particleBuffer, so the sum of their counts from the first
    // group's start covers them all.
    for (const QueueItem& q : batch) count += q.count;
    particleVao.Bind();
    particleBuffer.Bind();
    const auto stride = GLsizei(sizeof(ParticleInstance));
    const size_t base = size_t(batch.front().first) * sizeof(ParticleInstance);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // Four floats from `position` take in `size` as the fourth component, which the static_assert
    // near the top guarantees.
    glVertexAttribPointer(detail::kParticleCentreSize, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, position)));
    glVertexAttribPointer(detail::kParticleColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, color)));
    glVertexAttribPointer(detail::kParticleRotation, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, rotation)));
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    // Particles are counted on their own and not in stats.instances; each one is two triangles.
    stats.particles += int(count);
    stats.triangles += int(count) * 2;
}

/// Silhouettes of the outlined meshes, after the opaque queues and before blended surfaces, in two steps over
/// the items (grouped by mesh, one instanced call per mesh and step).
void Renderer::State::OutlinePass(std::span<const QueueItem> items, const DrawList& list, const View& view) {
    // Without outlines the stencil buffer is neither cleared nor changed.
    if (items.empty()) return;
    const glm::ivec4& rect = view.rect;
    outline.program.Use();
    // The outline program has replaced the surface program, so the transparent pass must bind its
    // own again.
    programBound = false;
    glUniformMatrix4fv(outline.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform2f(outline.viewport, float(rect.z), float(rect.w));
    // The scissor limits the stencil clear to this camera's rectangle. For a partial view Render
    // has already enabled it and will disable it.
    if (!view.partial) glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    // The stencil write mask also applies to glClear, so it must allow all bits before the clear.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    // Outlines leave no depth behind, so transparent surfaces drawn later are tested against the
    // opaque scene only.
    glDepthMask(GL_FALSE);
    instanceBuffer.Bind();
    // Step 1 marks every outlined silhouette, hidden parts included, so no outline covers an outlined body.
    // Step 2 draws the pushed-out hulls outside the marks; each pixel takes the first hull that reaches it,
    // so a half-transparent outline is blended once.
    for (int step = 0; step < 2; ++step) {
        const bool hull = step == 1;
        glUniform1f(outline.extrude, hull ? 1.f : 0.f);
        if (hull) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The hulls are depth tested, so nearer opaque surfaces hide them, whereas the marks
            // in step 1 ignore depth.
            glEnable(GL_DEPTH_TEST);
            // Passes only where the stencil is not yet 1. A drawn hull pixel is set to 1 itself,
            // which shuts out later hulls there.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            SetBlend(BlendMode::Transparent);
        } else {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glDisable(GL_BLEND);
        }
        // The stencil is written only when both the stencil and depth tests pass, so a hull hidden
        // at a pixel leaves it free for another, nearer one.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        for (size_t first = 0; first < items.size();) {
            const QueueItem& head = items[first];
            size_t last = first + 1;
            while (last < items.size() && items[last].mesh == head.mesh) ++last;
            const Mesh& source = *list.outlines[head.item].mesh;
            // The hull comes from a separate mesh derived from the source, which needs its own GPU
            // copy in the same mesh cache.
            const Mesh& drawn = hull ? outlineMeshes.Get(source, frame) : source;
            detail::GpuMesh& gpu = meshes.Get(drawn, frame);
            gpu.vao.Bind();
            instanceBuffer.Bind();
            PointInstanceAttributes(head.instance);
            const auto count = GLsizei(last - first);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
            // Both steps count as draw calls, so one outlined mesh costs two, but outlines and
            // triangles are counted only for the hulls.
            ++stats.drawCalls;
            if (hull) {
                stats.outlines += count;
                stats.triangles += count * gpu.indexCount / 3;
            }
            first = last;
        }
    }
    // Culling, blending and depth writes are not restored here: SurfacePass sets culling for each
    // batch, and with programBound cleared its first item sets the other two.
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    if (!view.partial) glDisable(GL_SCISSOR_TEST);
}

}  // namespace ash
