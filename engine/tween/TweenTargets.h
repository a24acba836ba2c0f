#pragma once
// The small interfaces through which tweens reach things that are not node transforms: materials, UI images
// and texts implement IColorTarget; fill bars and group transparencies implement IFloatTarget.
#include <glm/vec4.hpp>

namespace ash {

/// Something with a colour (RGBA, linear 0..1 per channel). Colour tweens set all four channels; fades
/// read the colour and set only its alpha, so a fade and a colour tween on the same target compose.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual glm::vec4 GetColor() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
};

/// Something with one float value (an image's fill amount, a group's transparency).
class IFloatTarget {
public:
    virtual ~IFloatTarget() = default;
    virtual float GetValue() const = 0;
    virtual void SetValue(float value) = 0;
};

}  // namespace ash
