#include "engine/nav/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include <bit>

namespace ash {
namespace {

// Bumped when the bake itself changes in a way that should invalidate meshes baked under the same content.
constexpr uint64_t kBakeFormatVersion = 1;

class Hasher {
public:
    void Add(uint64_t word) {
        // splitmix64 finaliser over a running state: cheap, and every input bit reaches every output bit.
        uint64_t z = (_state ^ word) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        _state = z ^ (z >> 31);
    }
    void Add(float f) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    uint64_t Value() const { return _state; }

private:
    uint64_t _state = 0x6e61766d65736821ull;
};

}  // namespace

uint64_t NavContentHash(const NavGeometry& geometry, const NavBakeSettings& settings) {
    Hasher h;
    h.Add(kBakeFormatVersion);
    // Lengths go first so that data cannot move between the arrays without changing the digest.
    h.Add(static_cast<uint64_t>(geometry.vertices.size()));
    h.Add(static_cast<uint64_t>(geometry.indices.size()));
    h.Add(static_cast<uint64_t>(geometry.areas.size()));
    for (const glm::vec3& v : geometry.vertices) {
        h.Add(v.x);
        h.Add(v.y);
        h.Add(v.z);
    }
    for (size_t i = 0; i + 1 < geometry.indices.size(); i += 2)
        h.Add(uint64_t{geometry.indices[i]} | uint64_t{geometry.indices[i + 1]} << 32);
    if (geometry.indices.size() % 2) h.Add(uint64_t{geometry.indices.back()});
    for (NavArea a : geometry.areas) h.Add(static_cast<uint64_t>(a));
    for (float f : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlopeDegrees,
                    settings.cellSize, settings.cellHeight, settings.minRegionArea})
        h.Add(f);
    return h.Value();
}

std::shared_ptr<const NavMesh> NavMeshCache::GetOrBake(std::string_view key, const NavGeometry& geometry,
                                                       const NavBakeSettings& settings) {
    const uint64_t hash = NavContentHash(geometry, settings);
    Entry& entry = _entries[std::string(key)];
    if (entry.mesh && entry.hash == hash) return entry.mesh;
    if (entry.mesh)
        ASH_LOG_INFO("nav", "{}: geometry or settings changed since the last bake; baking again", key);
    auto mesh = NavMesh::Bake(geometry, settings, key);
    entry = Entry{hash, mesh};
    return mesh;
}

}  // namespace ash
