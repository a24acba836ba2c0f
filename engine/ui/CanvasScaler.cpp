#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace ash {

float CanvasScaler::ScaleFactor(glm::vec2 screen) const {
    if (screen.x <= 0.f || screen.y <= 0.f || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
        return 1.f;
    // Mixing in log space keeps "twice as wide, half as tall" neutral at match 0.5.
    const float m = std::clamp(match, 0.f, 1.f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

}  // namespace ash
