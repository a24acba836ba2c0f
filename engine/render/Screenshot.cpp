/*
 * Copies a target's pixels into an image with opaque alpha and, when saving, writes that image as
 * a PNG and reports the outcome as a bool.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderTarget.h"

namespace ash {

Image CaptureScreenshot(const GpuDevice& device, const OverlayTarget& target) {
    // Without a render target object the size comes from the overlay description itself.
    const glm::ivec2 size = target.target ? target.target->Size() : target.size;
    Image image = device.ReadPixels(target.target, 0, 0, size.x, size.y);
    std::vector<uint8_t>& pixels = image.Pixels();
    // Walks the fourth byte of each four-byte pixel; an empty image skips the loop.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return image;
}

bool SaveScreenshot(const GpuDevice& device, const OverlayTarget& target, const std::string& pngPath) {
    const Image image = CaptureScreenshot(device, target);
    if (image.IsEmpty()) {
        ASH_LOG_ERROR("render", "screenshot {}: the target has no pixels", pngPath);
        return false;
    }
    if (!image.WritePng(pngPath)) return false;
    ASH_LOG_INFO("render", "screenshot {} ({}x{})", pngPath, image.Width(), image.Height());
    return true;
}

}  // namespace ash
