/*
 * Keeps GPU copies of meshes, keyed by mesh id, and uploads one again only when its revision has
 * changed. A lookup also passes the frame number to the cache.
 */
#include "engine/render/detail/MeshCache.h"

#include "engine/render/Mesh.h"
#include "engine/render/detail/Shaders.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace ash::detail {

GpuMesh& MeshCache::Get(const Mesh& mesh, uint64_t frame) {
    auto [gpu, inserted] = _meshes.Use(mesh.Id(), frame);
    if (!inserted && gpu.revision == mesh.Revision()) return gpu;

    gpu.revision = mesh.Revision();
    gpu.indexCount = int(mesh.Indices().size());
    // The vertex array is bound before the uploads because OpenGL stores the index buffer binding
    // in it.
    gpu.vao.Bind();
    gpu.vertices.Upload(mesh.Vertices().data(), mesh.Vertices().size() * sizeof(Vertex));
    gpu.indices.Upload(mesh.Indices().data(), mesh.Indices().size() * sizeof(uint32_t));
    // The attribute layout is kept in the vertex array, so later revisions only replace buffer
    // contents. Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment,
    // which has to be this mesh's vertex buffer.
    if (inserted) {
        const auto stride = GLsizei(sizeof(Vertex));
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(kAttrNormal);
        glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(kAttrUv);
        glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(kAttrColor);
        glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        for (unsigned i = 0; i < kInstanceAttributeCount; ++i) {
            glEnableVertexAttribArray(kAttrModel + i);
            // A divisor of 1 advances these attributes once per instance instead of once per
            // vertex. Their pointers are not set here.
            glVertexAttribDivisor(kAttrModel + i, 1);
        }
    }
    // Unbound so that later buffer bindings cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    return gpu;
}

}  // namespace ash::detail
