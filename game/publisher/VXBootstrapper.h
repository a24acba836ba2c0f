#pragma once

namespace ash {
class Application;
}

namespace Kestrune::GameUtils {

class VXManager;

/// Creates the publisher root before the game's scene: one object holding every manager, added in
/// ascending creation order (root first; then the store and most managers; then language; then ads,
/// settings and sound), so each manager's creation handler finds the ones it needs registered. The root
/// is kept across scene loads.
class VXBootstrapper {
public:
    /// Builds the root in `app`'s scene with the configuration "VXConfigData" (code defaults when the
    /// application has no resource loader or the asset is missing). Returns the existing root when one
    /// is alive.
    static VXManager& ExecuteVXManager(ash::Application& app);
};

}  // namespace Kestrune::GameUtils
