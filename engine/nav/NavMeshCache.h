#pragma once
#include "engine/nav/NavBakeSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ash {

struct NavGeometry;
class NavMesh;

/// 64-bit digest of everything a bake reads: the triangles, their areas and every setting.
uint64_t NavContentHash(const NavGeometry& geometry, const NavBakeSettings& settings);

/// Keeps one baked mesh per caller key (a level template path, say), so re-entering a level does not bake
/// again. Main thread only. Meshes stay alive while the cache or any user holds them.
class NavMeshCache {
public:
    /// The mesh for `key`: the cached one when geometry and settings hash the same as when it was baked
    /// (the very same shared_ptr), otherwise a fresh bake that replaces it. Never null; empty meshes are
    /// cached too, so a level without ground is reported once, not on every visit.
    std::shared_ptr<const NavMesh> GetOrBake(std::string_view key, const NavGeometry& geometry,
                                             const NavBakeSettings& settings = {});

    size_t Size() const { return _entries.size(); }
    /// Drops every cached mesh (meshes still in use elsewhere live on).
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        uint64_t hash = 0;
        std::shared_ptr<const NavMesh> mesh;
    };
    std::unordered_map<std::string, Entry> _entries;
};

}  // namespace ash
