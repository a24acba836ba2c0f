#pragma once
#include <string>

namespace ash {

class Camera;
class Scene;

/// Renders the scene from `camera` (enabled or not) into an offscreen image the size of the scene's render
/// output and writes it as a PNG: the 3D view only, no overlays. The scene needs a RenderSystem. False, with
/// the reason logged, when there is none or the file cannot be written.
bool RenderScene(Scene& scene, Camera& camera, const std::string& pngPath);

}  // namespace ash
