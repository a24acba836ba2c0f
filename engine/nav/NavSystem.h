#pragma once
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/scene/System.h"

#include <memory>
#include <string_view>

namespace ash {

struct NavGeometry;
class NavMesh;

/// The scene's navigation: the mesh of the level being played, baked when the level loads and kept in a
/// cache so a level built again (a replay, a return to it) reuses its first mesh.
class NavSystem final : public System {
public:
    explicit NavSystem(NavBakeSettings settings = {}) : _settings(settings) {}

    /// Adds the system to the scene (or returns the one already there).
    static NavSystem& Install(Scene& scene);
    /// The scene's navigation, or nullptr when none was installed.
    static NavSystem* Of(const Scene& scene);

    /// Makes `geometry`, the level known as `key` (its template path), the current navigation mesh: the
    /// cached mesh when the same level was baked before with the same content, else a new bake.
    const NavMesh& UseLevel(std::string_view key, const NavGeometry& geometry);
    /// The current level's mesh; nullptr before any level was used. Transient: do not keep across levels.
    const NavMesh* Current() const { return _current.get(); }
    const NavBakeSettings& Settings() const { return _settings; }
    const NavMeshCache& Cache() const { return _cache; }

private:
    NavBakeSettings _settings;
    NavMeshCache _cache;
    std::shared_ptr<const NavMesh> _current;
};

}  // namespace ash
