#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/MeshCache.h"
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
    int viewProj = -1, texST = -1, mainTex = -1, mainColor = -1, emission = -1;
    int cameraPos = -1, lightDir = -1, lightColor = -1, ambient = -1, specular = -1, shininess = -1, rim = -1;

    void Bind(const GpuDevice& device, const char* name, const char* fragment) {
        program = ShaderProgram::Build(device, name, detail::kMeshVertexShader, fragment);
        viewProj = program.Location("uViewProj");
        texST = program.Location("uTexST");
        mainTex = program.Location("uMainTex");
        mainColor = program.Location("uMainColor");
        emission = program.Location("uEmission");
        cameraPos = program.Location("uCameraPos");
        lightDir = program.Location("uLightDir");
        lightColor = program.Location("uLightColor");
        ambient = program.Location("uAmbient");
        specular = program.Location("uSpecular");
        shininess = program.Location("uShininess");
        rim = program.Location("uRim");
    }
};

/// Per-instance data, laid out as the vertex shader's instance attributes expect.
struct InstanceData {
    glm::mat4 model;
    glm::mat3 normal;
};

struct Visible {
    uint32_t item;
    int queue;
    bool blended;
    float depth;
    const MeshProgram* program;
    uint64_t material;
    uint64_t mesh;
};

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

}  // namespace

struct Renderer::State {
    MeshProgram lit;
    MeshProgram unlit;
    detail::MeshCache meshes;
    GpuBuffer instanceBuffer{BufferKind::Vertex, BufferUsage::Stream};
    std::vector<Visible> visible;
    std::vector<InstanceData> instances;
    RenderStats stats;
    uint64_t frame = 0;
    uint64_t cacheLifetime = 600;
};

Renderer::Renderer(GpuDevice& device) : _device(device), _state(std::make_unique<State>()) {
    _state->lit.Bind(device, "lit", detail::kLitFragmentShader);
    _state->unlit.Bind(device, "unlit", detail::kUnlitFragmentShader);
    _state->visible.reserve(256);
    _state->instances.reserve(256);
    device.CheckErrors("Renderer setup");
}

Renderer::~Renderer() = default;

bool Renderer::IsReady() const { return _state->lit.program.IsValid() && _state->unlit.program.IsValid(); }

const RenderStats& Renderer::Stats() const { return _state->stats; }

void Renderer::SetMeshCacheLifetime(uint64_t renders) { _state->cacheLifetime = renders; }

size_t Renderer::CachedMeshCount() const { return _state->meshes.Size(); }

void Renderer::Render(const RenderPass& pass, std::span<const DrawItem> items) {
    State& s = *_state;
    s.stats = {};
    ++s.frame;
    if (s.frame % 60 == 0) s.meshes.Evict(s.frame, s.cacheLifetime);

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
    if (partial) glDisable(GL_SCISSOR_TEST);
    if (!IsReady()) return;

    const glm::mat4 viewProj = ProjectionMatrix(pass.camera, float(rect.z) / float(rect.w)) * ViewMatrix(pass.camera);
    const auto planes = FrustumPlanes(viewProj);
    const glm::vec3 forward = pass.camera.rotation * glm::vec3(0.f, 0.f, 1.f);

    // Visible items with their sort keys.
    s.visible.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || !item.material || item.mesh->Indices().empty()) continue;
        const Bounds& bounds = item.mesh->GetBounds();
        const glm::vec3 centre = glm::vec3(item.world * glm::vec4(bounds.Center(), 1.f));
        const glm::mat3 linear(item.world);
        const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
        const glm::vec3 extent = absolute * (bounds.Size() * 0.5f);
        if (OutsideFrustum(planes, centre, extent)) {
            ++s.stats.culled;
            continue;
        }
        const Material& m = *item.material;
        s.visible.push_back({i, m.RenderQueue(), m.Blend() == BlendMode::Transparent,
                             glm::dot(centre - pass.camera.position, forward),
                             m.Shader() == ShaderKind::Unlit ? &s.unlit : &s.lit, m.Id(), item.mesh->Id()});
    }
    std::sort(s.visible.begin(), s.visible.end(), [](const Visible& a, const Visible& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.blended != b.blended) return !a.blended;
        if (a.blended) {
            if (a.depth != b.depth) return a.depth > b.depth;
        } else {
            if (a.program != b.program) return a.program < b.program;
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
        }
        return a.item < b.item;
    });
    if (s.visible.empty()) return;

    // All instance data of the pass in one upload, in draw order.
    s.instances.clear();
    for (const Visible& v : s.visible) {
        const glm::mat4& world = items[v.item].world;
        s.instances.push_back({world, glm::inverseTranspose(glm::mat3(world))});
    }
    s.instanceBuffer.Upload(s.instances.data(), s.instances.size() * sizeof(InstanceData));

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

    const MeshProgram* boundProgram = nullptr;
    const Material* boundMaterial = nullptr;
    for (size_t first = 0; first < s.visible.size();) {
        const Visible& head = s.visible[first];
        size_t last = first + 1;
        while (last < s.visible.size() && s.visible[last].material == head.material &&
               s.visible[last].mesh == head.mesh && s.visible[last].queue == head.queue)
            ++last;
        const DrawItem& item = items[head.item];
        const Material& m = *item.material;

        if (head.program != boundProgram) {
            head.program->program.Use();
            boundProgram = head.program;
            boundMaterial = nullptr;
        }
        if (&m != boundMaterial) {
            boundMaterial = &m;
            const MeshProgram& p = *head.program;
            const glm::vec4 st(m.TextureScale(), m.TextureOffset());
            const glm::vec4 main = m.MainColor();
            const glm::vec3 emission = m.IsKeywordEnabled(material::kEmissionKeyword)
                                           ? glm::vec3(m.GetColor(material::kEmissionColor, glm::vec4(0.f)))
                                           : glm::vec3(0.f);
            glUniform4fv(p.texST, 1, glm::value_ptr(st));
            glUniform4fv(p.mainColor, 1, glm::value_ptr(main));
            glUniform3fv(p.emission, 1, glm::value_ptr(emission));
            if (p.rim >= 0) {
                const glm::vec3 rimColor = glm::vec3(m.GetColor(material::kRimColor, glm::vec4(1.f)));
                const glm::vec4 rim(rimColor * m.GetFloat(material::kRimStrength, 0.2f),
                                    std::max(m.GetFloat(material::kRimPower, 3.f), 0.01f));
                glUniform4fv(p.rim, 1, glm::value_ptr(rim));
                glUniform1f(p.specular, m.GetFloat(material::kSpecular, 0.25f));
                glUniform1f(p.shininess, std::max(m.GetFloat(material::kShininess, 32.f), 1.f));
            }
            const Texture2D* texture = m.MainTexture() ? m.MainTexture().get() : &_device.WhiteTexture();
            glBindTexture(GL_TEXTURE_2D, texture->Id());
            if (m.Blend() == BlendMode::Transparent) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            glDepthMask(m.DepthWrite() ? GL_TRUE : GL_FALSE);
            m.DoubleSided() ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
        }

        detail::GpuMesh& gpu = s.meshes.Get(*item.mesh, s.frame);
        gpu.vao.Bind();
        s.instanceBuffer.Bind();
        const auto stride = GLsizei(sizeof(InstanceData));
        const size_t base = first * sizeof(InstanceData);
        for (unsigned c = 0; c < 4; ++c)
            glVertexAttribPointer(detail::kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
        for (unsigned c = 0; c < 3; ++c)
            glVertexAttribPointer(detail::kAttrNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(InstanceData, normal) + c * sizeof(glm::vec3)));
        const auto count = GLsizei(last - first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++s.stats.drawCalls;
        s.stats.instances += count;
        s.stats.triangles += count * gpu.indexCount / 3;
        first = last;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace ash
