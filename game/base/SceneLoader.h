#pragma once
#include <string_view>

namespace ash {
class Application;
class Node;
}  // namespace ash

namespace Kestrune {

/// Loads a scene template into the application's scene, replacing everything but the roots kept across
/// loads (the publisher root). A scene template is one holder node whose children become the scene's
/// roots, in order. Every root of the new scene exists before the first component of it is created, so
/// the component base's service discovery finds every service at the first creation.
class SceneLoader {
public:
    /// Keeps the root `node` (and its tree) alive across LoadScene; `node` must be in a scene.
    static void KeepAcrossLoads(ash::Node& node);
    static bool IsKeptAcrossLoads(const ash::Node& node);

    /// Destroys the scene's other roots, then instantiates the scene template at `path` (for example
    /// "Scenes/Game"). Call between frames. False (nothing built, logged) when the template is missing or the
    /// application has no resource loader.
    static bool LoadScene(ash::Application& app, std::string_view path);
};

}  // namespace Kestrune
