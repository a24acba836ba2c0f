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
#include "engine/render/detail/Shaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ash {
namespace {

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
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 tint;
    glm::vec3 emission;
};

enum class ItemKind : uint8_t { Mesh, Dynamic, Particles };
enum class ProgramKind : uint8_t { Lit, Unlit, Particle };

struct Visible {
    uint32_t item;  // index into the list of its kind
    ItemKind kind;
    ProgramKind program;
    bool blended;
    int queue;
    float depth;
    uint64_t state;  // Material::DrawStateHash
    uint64_t mesh;   // Mesh::Id; 0 for particles and dynamic geometry
    uint64_t materialId;
    const Material* material;
    // Filled once the order is known: the instance slot (meshes, dynamic geometry), and where the item's
    // particles or indices start in their buffer and how many there are.
    uint32_t instance = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};

static_assert(offsetof(ParticleInstance, size) == offsetof(ParticleInstance, position) + sizeof(glm::vec3),
              "centre and size are read as one vec4");

/// The six planes of the view volume (inward normals), from a view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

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
    const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
    extent = absolute * (bounds.Size() * 0.5f);
}

ProgramKind ProgramOf(const Material& m) { return m.Shader() == ShaderKind::Unlit ? ProgramKind::Unlit : ProgramKind::Lit; }

bool SameState(const Material* a, const Material* b) { return a == b || a->SharesDrawState(*b); }

void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            // The target's alpha is left as it was: light added to a surface does not change its coverage.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void PointInstanceAttributes(size_t firstInstance) {
    const auto stride = GLsizei(sizeof(InstanceData));
    const size_t base = firstInstance * sizeof(InstanceData);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(detail::kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    for (unsigned c = 0; c < 3; ++c)
        glVertexAttribPointer(detail::kAttrNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normal) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(detail::kAttrTint, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, tint)));
    glVertexAttribPointer(detail::kAttrEmission, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
}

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

}  // namespace

struct Renderer::State {
    MeshProgram lit;
    MeshProgram unlit;
    ParticleProgram particle;
    OutlineProgram outline;
    detail::MeshCache meshes;
    detail::OutlineMeshes outlineMeshes;
    GpuBuffer instanceBuffer{BufferKind::Vertex, BufferUsage::Stream};
    GpuBuffer particleBuffer{BufferKind::Vertex, BufferUsage::Stream};
    // Dynamic geometry: one vertex and one index buffer for the whole pass, behind their own layout.
    VertexArray dynamicVao;
    GpuBuffer dynamicVertices{BufferKind::Vertex, BufferUsage::Stream};
    GpuBuffer dynamicIndices{BufferKind::Index, BufferUsage::Stream};
    // Particles: one unit quad, instanced.
    VertexArray particleVao;
    GpuBuffer quadCorners{BufferKind::Vertex, BufferUsage::Static};
    GpuBuffer quadIndices{BufferKind::Index, BufferUsage::Static};

    std::vector<Visible> visible;
    std::vector<InstanceData> instances;
    std::vector<ParticleInstance> particles;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> outlineOrder;
    RenderStats stats;
    uint64_t frame = 0;
    uint64_t cacheLifetime = 600;

    MeshProgram& MeshProgramOf(ProgramKind kind) { return kind == ProgramKind::Unlit ? unlit : lit; }
};

Renderer::Renderer(GpuDevice& device) : _device(device), _state(std::make_unique<State>()) {
    State& s = *_state;
    s.lit.Bind(device, "lit", detail::kLitFragmentShader);
    s.unlit.Bind(device, "unlit", detail::kUnlitFragmentShader);
    s.particle.Bind(device);
    s.outline.Bind(device);
    s.visible.reserve(256);
    s.instances.reserve(256);

    s.dynamicVao.Bind();
    s.dynamicVertices.Bind();
    for (unsigned a : {detail::kAttrPosition, detail::kAttrNormal, detail::kAttrUv, detail::kAttrColor})
        glEnableVertexAttribArray(a);
    PointVertexAttributes();
    for (unsigned i = 0; i < detail::kInstanceAttributeCount; ++i) {
        glEnableVertexAttribArray(detail::kAttrModel + i);
        glVertexAttribDivisor(detail::kAttrModel + i, 1);
    }
    s.dynamicIndices.Bind();

    s.particleVao.Bind();
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    s.quadCorners.Upload(corners, sizeof(corners));
    glEnableVertexAttribArray(detail::kParticleCorner);
    glVertexAttribPointer(detail::kParticleCorner, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    s.quadIndices.Upload(quad, sizeof(quad));
    for (unsigned a : {detail::kParticleCentreSize, detail::kParticleColor, detail::kParticleRotation}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    device.CheckErrors("Renderer setup");
}

Renderer::~Renderer() = default;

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
    if (s.frame % 60 == 0) {
        s.outlineMeshes.Evict(s.frame, s.cacheLifetime);
        s.meshes.Evict(s.frame, s.cacheLifetime);
    }

    const glm::ivec2 size = pass.target ? pass.target->Size() : pass.targetSize;
    const glm::ivec4 rect(int(std::lround(pass.viewport.x * float(size.x))),
                          int(std::lround(pass.viewport.y * float(size.y))),
                          int(std::lround(pass.viewport.z * float(size.x))),
                          int(std::lround(pass.viewport.w * float(size.y))));
    if (rect.z <= 0 || rect.w <= 0) return;

    glBindFramebuffer(GL_FRAMEBUFFER, pass.target ? pass.target->FramebufferId() : 0);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    const bool partial = rect != glm::ivec4(0, 0, size.x, size.y);
    if (partial) {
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
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    if (!IsReady()) {
        if (partial) glDisable(GL_SCISSOR_TEST);
        return;
    }

    const glm::mat4 viewProj = ProjectionMatrix(pass.camera, float(rect.z) / float(rect.w)) * ViewMatrix(pass.camera);
    const auto planes = FrustumPlanes(viewProj);
    const glm::vec3 forward = pass.camera.rotation * glm::vec3(0.f, 0.f, 1.f);
    const auto depthOf = [&](glm::vec3 centre) { return glm::dot(centre - pass.camera.position, forward); };

    // Visible items with their sort keys.
    s.visible.clear();
    for (uint32_t i = 0; i < list.meshes.size(); ++i) {
        const DrawItem& item = list.meshes[i];
        if (!item.mesh || !item.material || item.mesh->Indices().empty()) continue;
        glm::vec3 centre, extent;
        WorldBox(*item.mesh, item.world, centre, extent);
        if (OutsideFrustum(planes, centre, extent)) {
            ++s.stats.culled;
            continue;
        }
        const Material& m = *item.material;
        s.visible.push_back({i, ItemKind::Mesh, ProgramOf(m), m.IsBlended(), m.RenderQueue(), depthOf(centre),
                             m.DrawStateHash(), item.mesh->Id(), m.Id(), &m});
    }
    for (uint32_t i = 0; i < list.dynamic.size(); ++i) {
        const DynamicDraw& d = list.dynamic[i];
        if (!d.material || d.vertices.empty() || d.indices.size() < 3) continue;
        Bounds bounds;
        for (const Vertex& v : d.vertices) bounds.Encapsulate(v.position);
        if (OutsideFrustum(planes, bounds.Center(), bounds.Size() * 0.5f)) {
            ++s.stats.culled;
            continue;
        }
        const Material& m = *d.material;
        s.visible.push_back({i, ItemKind::Dynamic, ProgramOf(m), m.IsBlended(), m.RenderQueue(),
                             depthOf(bounds.Center()), m.DrawStateHash(), 0, m.Id(), &m});
    }
    for (uint32_t i = 0; i < list.particles.size(); ++i) {
        const ParticleDraw& d = list.particles[i];
        if (!d.material || d.particles.empty()) continue;
        Bounds bounds;
        float largest = 0.f;
        for (const ParticleInstance& p : d.particles) {
            bounds.Encapsulate(p.position);
            largest = std::max(largest, std::abs(p.size));
        }
        // A rotated square reaches sqrt(2) / 2 of its side from its centre.
        const glm::vec3 extent = bounds.Size() * 0.5f + glm::vec3(largest * 0.7072f);
        if (OutsideFrustum(planes, bounds.Center(), extent)) {
            ++s.stats.culled;
            continue;
        }
        const Material& m = *d.material;
        s.visible.push_back({i, ItemKind::Particles, ProgramKind::Particle, m.IsBlended(), m.RenderQueue(),
                             depthOf(bounds.Center()), m.DrawStateHash(), 0, m.Id(), &m});
    }
    std::sort(s.visible.begin(), s.visible.end(), [](const Visible& a, const Visible& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.blended != b.blended) return !a.blended;
        if (a.blended) {
            if (a.depth != b.depth) return a.depth > b.depth;
        } else {
            if (a.program != b.program) return a.program < b.program;
            if (a.state != b.state) return a.state < b.state;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.materialId != b.materialId) return a.materialId < b.materialId;
        }
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.item < b.item;
    });

    // All per-instance data of the pass in one upload per buffer, in draw order.
    s.instances.clear();
    s.particles.clear();
    s.vertices.clear();
    s.indices.clear();
    for (Visible& v : s.visible) {
        const Material& m = *v.material;
        switch (v.kind) {
            case ItemKind::Mesh: {
                const glm::mat4& world = list.meshes[v.item].world;
                v.instance = uint32_t(s.instances.size());
                s.instances.push_back({world, glm::inverseTranspose(glm::mat3(world)), m.MainColor(), m.DrawnEmission()});
                break;
            }
            case ItemKind::Dynamic: {
                const DynamicDraw& d = list.dynamic[v.item];
                // Indices are rebased onto the shared buffer: GLES 3.0 has no base-vertex draws.
                const auto base = uint32_t(s.vertices.size());
                s.vertices.insert(s.vertices.end(), d.vertices.begin(), d.vertices.end());
                v.first = uint32_t(s.indices.size());
                v.count = uint32_t(d.indices.size() / 3 * 3);
                for (uint32_t k = 0; k < v.count; ++k) {
                    ASH_ASSERT(d.indices[k] < d.vertices.size());
                    s.indices.push_back(base + d.indices[k]);
                }
                // The instance slot carries the material's colour; the geometry is already in world space.
                v.instance = uint32_t(s.instances.size());
                s.instances.push_back({glm::mat4(1.f), glm::mat3(1.f), m.MainColor(), m.DrawnEmission()});
                break;
            }
            case ItemKind::Particles: {
                const ParticleDraw& d = list.particles[v.item];
                v.first = uint32_t(s.particles.size());
                v.count = uint32_t(d.particles.size());
                const glm::vec4 tint = m.MainColor();
                for (const ParticleInstance& p : d.particles) {
                    s.particles.push_back(p);
                    s.particles.back().color *= tint;
                }
                break;
            }
        }
    }
    // Outlines: visible ones, grouped by mesh; their instances follow everything else.
    s.outlineOrder.clear();
    for (uint32_t i = 0; i < list.outlines.size(); ++i) {
        const OutlineDraw& o = list.outlines[i];
        if (!o.mesh || o.mesh->Indices().empty() || o.color.a <= 0.f) continue;
        glm::vec3 centre, extent;
        WorldBox(*o.mesh, o.world, centre, extent);
        if (OutsideFrustum(planes, centre, extent)) continue;
        s.outlineOrder.push_back(i);
    }
    std::sort(s.outlineOrder.begin(), s.outlineOrder.end(), [&](uint32_t a, uint32_t b) {
        const uint64_t ma = list.outlines[a].mesh->Id(), mb = list.outlines[b].mesh->Id();
        return ma != mb ? ma < mb : a < b;
    });
    const auto outlineBase = uint32_t(s.instances.size());
    for (uint32_t i : s.outlineOrder) {
        const OutlineDraw& o = list.outlines[i];
        s.instances.push_back({o.world, glm::inverseTranspose(glm::mat3(o.world)), o.color,
                               glm::vec3(std::max(o.width, 0.f), 0.f, 0.f)});
    }

    if (s.visible.empty() && s.outlineOrder.empty()) {
        if (partial) glDisable(GL_SCISSOR_TEST);
        return;
    }
    s.instanceBuffer.Upload(s.instances.data(), s.instances.size() * sizeof(InstanceData));
    if (!s.particles.empty()) s.particleBuffer.Upload(s.particles.data(), s.particles.size() * sizeof(ParticleInstance));
    if (!s.vertices.empty()) {
        s.dynamicVao.Bind();
        s.dynamicVertices.Upload(s.vertices.data(), s.vertices.size() * sizeof(Vertex));
        s.dynamicIndices.Upload(s.indices.data(), s.indices.size() * sizeof(uint32_t));
        glBindVertexArray(0);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // see ViewMatrix: the Z mirror turns our outward-facing triangles clockwise
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    const glm::vec3 lightDir = glm::length(pass.lighting.sun.direction) > 1e-6f
                                   ? glm::normalize(pass.lighting.sun.direction)
                                   : glm::vec3(0.f, -1.f, 0.f);
    const glm::vec3 lightColor =
        pass.lighting.hasSun ? pass.lighting.sun.color * pass.lighting.sun.intensity : glm::vec3(0.f);
    for (MeshProgram* p : {&s.lit, &s.unlit}) {
        p->program.Use();
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(p->mainTex, 0);
        glUniform3fv(p->cameraPos, 1, glm::value_ptr(pass.camera.position));
        glUniform3fv(p->lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(p->ambient, 1, glm::value_ptr(pass.lighting.ambient));
    }
    {
        const ParticleProgram& p = s.particle;
        p.program.Use();
        const glm::vec3 right = pass.camera.rotation * glm::vec3(1.f, 0.f, 0.f);
        const glm::vec3 up = pass.camera.rotation * glm::vec3(0.f, 1.f, 0.f);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.cameraRight, 1, glm::value_ptr(right));
        glUniform3fv(p.cameraUp, 1, glm::value_ptr(up));
        glUniform1i(p.mainTex, 0);
    }

    // True when it drew (and so changed the bound program and state).
    const auto drawOutlines = [&] {
        if (s.outlineOrder.empty()) return false;
        const OutlineProgram& p = s.outline;
        p.program.Use();
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform2f(p.viewport, float(rect.z), float(rect.w));
        if (!partial) glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        s.instanceBuffer.Bind();
        // Pass 1 marks every outlined silhouette, hidden parts included, so no outline covers an outlined body.
        // Pass 2 draws the pushed-out hulls outside the marks; each pixel takes the first hull that reaches it,
        // so a half-transparent outline is blended once.
        for (int step = 0; step < 2; ++step) {
            const bool hull = step == 1;
            glUniform1f(p.extrude, hull ? 1.f : 0.f);
            if (hull) {
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glEnable(GL_DEPTH_TEST);
                glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
                SetBlend(BlendMode::Transparent);
            } else {
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glDisable(GL_DEPTH_TEST);
                glStencilFunc(GL_ALWAYS, 1, 0xFF);
                glDisable(GL_BLEND);
            }
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            for (size_t first = 0; first < s.outlineOrder.size();) {
                const Mesh& source = *list.outlines[s.outlineOrder[first]].mesh;
                size_t last = first + 1;
                while (last < s.outlineOrder.size() && list.outlines[s.outlineOrder[last]].mesh->Id() == source.Id())
                    ++last;
                const Mesh& drawn = hull ? s.outlineMeshes.Get(source, s.frame) : source;
                detail::GpuMesh& gpu = s.meshes.Get(drawn, s.frame);
                gpu.vao.Bind();
                s.instanceBuffer.Bind();
                PointInstanceAttributes(outlineBase + first);
                const auto count = GLsizei(last - first);
                glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
                ++s.stats.drawCalls;
                if (hull) {
                    s.stats.outlines += count;
                    s.stats.triangles += count * gpu.indexCount / 3;
                }
                first = last;
            }
        }
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        if (!partial) glDisable(GL_SCISSOR_TEST);
        s.outlineOrder.clear();
        return true;
    };

    ProgramKind boundProgram{};
    bool programBound = false;
    const Material* boundMaterial = nullptr;
    for (size_t first = 0; first < s.visible.size();) {
        const Visible& head = s.visible[first];
        size_t last = first + 1;
        if (head.kind != ItemKind::Dynamic) {
            while (last < s.visible.size()) {
                const Visible& v = s.visible[last];
                if (v.kind != head.kind || v.queue != head.queue || v.program != head.program || v.mesh != head.mesh ||
                    !SameState(head.material, v.material))
                    break;
                ++last;
            }
        }
        if (head.queue >= kQueueTransparent && drawOutlines()) programBound = false;
        const Material& m = *head.material;

        if (!programBound || head.program != boundProgram) {
            (head.program == ProgramKind::Particle ? s.particle.program : s.MeshProgramOf(head.program).program).Use();
            boundProgram = head.program;
            programBound = true;
            boundMaterial = nullptr;
        }
        if (&m != boundMaterial) {
            boundMaterial = &m;
            const glm::vec4 st(m.TextureScale(), m.TextureOffset());
            const Texture2D* texture = m.MainTexture() ? m.MainTexture().get() : &_device.WhiteTexture();
            if (head.program == ProgramKind::Particle) {
                glUniform4fv(s.particle.texST, 1, glm::value_ptr(st));
                glUniform1i(s.particle.round, m.MainTexture() ? 0 : 1);
            } else {
                const MeshProgram& p = s.MeshProgramOf(head.program);
                glUniform4fv(p.texST, 1, glm::value_ptr(st));
                if (p.rim >= 0) {
                    const glm::vec3 rimColor = glm::vec3(m.GetColor(material::kRimColor, glm::vec4(1.f)));
                    const glm::vec4 rim(rimColor * m.GetFloat(material::kRimStrength, 0.2f),
                                        std::max(m.GetFloat(material::kRimPower, 3.f), 0.01f));
                    glUniform4fv(p.rim, 1, glm::value_ptr(rim));
                    glUniform1f(p.specular, m.GetFloat(material::kSpecular, 0.25f));
                    glUniform1f(p.shininess, std::max(m.GetFloat(material::kShininess, 32.f), 1.f));
                }
            }
            glBindTexture(GL_TEXTURE_2D, texture->Id());
            SetBlend(m.Blend());
            glDepthMask(m.DepthWrite() ? GL_TRUE : GL_FALSE);
        }
        // Particles and ribbons face the camera: both sides are always drawn.
        m.DoubleSided() || head.kind != ItemKind::Mesh ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);

        switch (head.kind) {
            case ItemKind::Mesh: {
                detail::GpuMesh& gpu = s.meshes.Get(*list.meshes[head.item].mesh, s.frame);
                gpu.vao.Bind();
                s.instanceBuffer.Bind();
                PointInstanceAttributes(head.instance);
                const auto count = GLsizei(last - first);
                glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
                s.stats.instances += count;
                s.stats.triangles += count * gpu.indexCount / 3;
                break;
            }
            case ItemKind::Dynamic: {
                s.dynamicVao.Bind();
                s.instanceBuffer.Bind();
                PointInstanceAttributes(head.instance);
                glDrawElementsInstanced(GL_TRIANGLES, GLsizei(head.count), GL_UNSIGNED_INT,
                                        reinterpret_cast<const void*>(size_t(head.first) * sizeof(uint32_t)), 1);
                s.stats.instances += 1;
                s.stats.triangles += int(head.count / 3);
                break;
            }
            case ItemKind::Particles: {
                uint32_t count = 0;
                for (size_t k = first; k < last; ++k) count += s.visible[k].count;
                s.particleVao.Bind();
                s.particleBuffer.Bind();
                const auto stride = GLsizei(sizeof(ParticleInstance));
                const size_t base = size_t(head.first) * sizeof(ParticleInstance);
                const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
                glVertexAttribPointer(detail::kParticleCentreSize, 4, GL_FLOAT, GL_FALSE, stride,
                                      at(offsetof(ParticleInstance, position)));
                glVertexAttribPointer(detail::kParticleColor, 4, GL_FLOAT, GL_FALSE, stride,
                                      at(offsetof(ParticleInstance, color)));
                glVertexAttribPointer(detail::kParticleRotation, 1, GL_FLOAT, GL_FALSE, stride,
                                      at(offsetof(ParticleInstance, rotation)));
                glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, GLsizei(count));
                s.stats.particles += int(count);
                s.stats.triangles += int(count) * 2;
                break;
            }
        }
        ++s.stats.drawCalls;
        first = last;
    }
    drawOutlines();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (partial) glDisable(GL_SCISSOR_TEST);
}

}  // namespace ash
