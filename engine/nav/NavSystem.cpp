/*
 * Ties a scene to its navigation mesh. Installing twice yields the same system, and UseLevel holds
 * the shared mesh, so its returned reference lasts at least until the next UseLevel.
 */
#include "engine/nav/NavSystem.h"

#include "engine/nav/NavMesh.h"
#include "engine/scene/Scene.h"

namespace ash {

NavSystem& NavSystem::Install(Scene& scene) {
    if (NavSystem* existing = scene.GetSystem<NavSystem>()) return *existing;
    return scene.AddSystem<NavSystem>();
}

NavSystem* NavSystem::Of(const Scene& scene) { return scene.GetSystem<NavSystem>(); }

const NavMesh& NavSystem::UseLevel(std::string_view key, const NavGeometry& geometry) {
    _current = _cache.GetOrBake(key, geometry, _settings);
    return *_current;
}

}  // namespace ash
