#pragma once
#include "engine/core/UsageCache.h"
#include "engine/render/Mesh.h"

#include <cstdint>

namespace ash::detail {

/// The mesh with each normal replaced by the normalised sum of the normals of every vertex at the same
/// position. Pushed out along these, a hard-edged mesh (a box's split corners) stays closed instead of
/// falling apart into separate faces.
Mesh SmoothedForOutline(const Mesh& mesh);

/// Smoothed copies of the meshes that carry outlines, keyed by Mesh::Id and refreshed when the source's
/// revision changes. Copies unused for `lifetime` frames are dropped.
class OutlineMeshes {
public:
    const Mesh& Get(const Mesh& source, uint64_t frame);
    void Evict(uint64_t frame, uint64_t lifetime) { _meshes.Evict(frame, lifetime); }
    size_t Size() const { return _meshes.Size(); }

private:
    struct Entry {
        uint64_t revision = 0;
        Mesh mesh;
    };
    UsageCache<Entry> _meshes;
};

}  // namespace ash::detail
