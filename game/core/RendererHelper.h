#pragma once
// Colour effects on the renderers of an object: hit flashes, emission blinks, a switch to transparent
// drawing. Each works on the renderer's own material copy, so one object flashes without touching the
// others that share its material. Flashes run on the scene's tween system.
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace ash {
class Material;
class MaterialRenderer;
class Node;
}  // namespace ash

namespace Kestrune {

struct RendererHelper {
    /// Every mesh renderer and rig renderer on `source` and its active descendants, depth first.
    static std::vector<ash::MaterialRenderer*> Get3DRenderers(const ash::Node& source);

    /// Flashes the main colour to `color` and back `nbBlinks` times within `blinkDuration` seconds, ending on
    /// the colour it started from. A flash already running on the renderer first jumps to its end. Logged
    /// and skipped when the scene has no tween system.
    static void BlinkColor(ash::MaterialRenderer& renderer, glm::vec4 color, float blinkDuration, int nbBlinks);
    /// The same on the emission colour (IntensifyColor(color, intensity)), with emission switched on for the
    /// flash and off again when it ends.
    static void BlinkEmission(ash::MaterialRenderer& renderer, glm::vec4 color, float blinkDuration, int nbBlinks,
                              float intensity);

    /// The colour scaled so that its average channel equals `intensity` (alpha kept). A black colour has no
    /// hue to scale and becomes grey at that intensity.
    static glm::vec4 IntensifyColor(glm::vec4 color, float intensity);

    /// Switches the renderer to alpha-blended drawing (no depth writes, transparent queue) and sets its
    /// main colour.
    static void SetRendererColor(ash::MaterialRenderer& renderer, glm::vec4 color);
};

struct VxRendererExtensions {
    static float GetOpacity(ash::MaterialRenderer& renderer);
    static void SetOpacity(ash::MaterialRenderer& renderer, float opacity);
    static void SetColor(ash::MaterialRenderer& renderer, glm::vec4 color);
    /// Replaces the renderer's material (its own copy is dropped).
    static void ChangeAllMaterial(ash::MaterialRenderer& renderer, std::shared_ptr<const ash::Material> material);
};

}  // namespace Kestrune
