#pragma once
#include "engine/render/Image.h"
#include "engine/render/QuadBatch.h"

#include <string>

namespace ash {

class GpuDevice;

/// Reads back everything drawn into the target so far (call before presenting). Alpha is set opaque: a
/// screenshot shows what the player sees, not the framebuffer's blending leftovers.
Image CaptureScreenshot(const GpuDevice& device, const OverlayTarget& target);

/// Captures and writes a PNG; false (with the reason logged) when nothing could be read or written.
bool SaveScreenshot(const GpuDevice& device, const OverlayTarget& target, const std::string& pngPath);

}  // namespace ash
