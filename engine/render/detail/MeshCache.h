#pragma once
#include "engine/core/UsageCache.h"
#include "engine/render/GpuBuffer.h"

#include <cstdint>

namespace ash {
class Mesh;
}

namespace ash::detail {

struct GpuMesh {
    VertexArray vao;
    GpuBuffer vertices{BufferKind::Vertex, BufferUsage::Static};
    GpuBuffer indices{BufferKind::Index, BufferUsage::Static};
    uint64_t revision = 0;
    int indexCount = 0;
};

/// GPU copies of meshes keyed by Mesh::Id (never reused, so a freed mesh cannot alias a new one). A copy is
/// refreshed when the mesh's revision changes and freed once unused for `lifetime` frames.
class MeshCache {
public:
    /// The mesh's GPU copy, uploaded or refreshed as needed. Its VAO has the per-vertex attributes set and the
    /// per-instance ones enabled; callers point those at their instance data before drawing.
    GpuMesh& Get(const Mesh& mesh, uint64_t frame);
    void Evict(uint64_t frame, uint64_t lifetime) { _meshes.Evict(frame, lifetime); }
    size_t Size() const { return _meshes.Size(); }

private:
    UsageCache<GpuMesh> _meshes;
};

}  // namespace ash::detail
