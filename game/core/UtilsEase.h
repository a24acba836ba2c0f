#pragma once
// The game's names for the standard easing curves, for t from 0 to 1 (clamped): the engine's curves, so a
// tween and a hand-driven value given the same name move alike.
#include "engine/tween/Easing.h"

namespace Kestrune::UtilsEase {

inline float InQuad(float t) { return ash::ease::InQuad(t); }
inline float OutQuad(float t) { return ash::ease::OutQuad(t); }
inline float InOutQuad(float t) { return ash::ease::InOutQuad(t); }
inline float InCubic(float t) { return ash::ease::InCubic(t); }
inline float OutCubic(float t) { return ash::ease::OutCubic(t); }
inline float InOutCubic(float t) { return ash::ease::InOutCubic(t); }
inline float InQuart(float t) { return ash::ease::InQuart(t); }
inline float OutQuart(float t) { return ash::ease::OutQuart(t); }
inline float InOutQuart(float t) { return ash::ease::InOutQuart(t); }
inline float InQuint(float t) { return ash::ease::InQuint(t); }
inline float OutQuint(float t) { return ash::ease::OutQuint(t); }
inline float InOutQuint(float t) { return ash::ease::InOutQuint(t); }

}  // namespace Kestrune::UtilsEase
