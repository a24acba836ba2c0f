/*
 * Takes a still picture by borrowing the scene's own RenderSystem: it draws one camera into a
 * temporary target and then saves that target.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"

namespace ash {

bool RenderScene(Scene& scene, Camera& camera, const std::string& pngPath) {
    RenderSystem* system = scene.GetSystem<RenderSystem>();
    if (!system) {
        ASH_LOG_ERROR("render", "screenshot {}: the scene has no render system", pngPath);
        return false;
    }
    const glm::ivec2 size = system->OutputSize();
    RenderTarget target(size.x, size.y);
    // This collects the scene again, so the system's statistics and collected count describe this
    // picture afterwards.
    system->RenderCamera(scene, camera, &target);
    return SaveScreenshot(system->GetRenderer().Device(), {&target, size}, pngPath);
}

}  // namespace ash
