/*
 * Scales each turn by frame time: 100 degrees per second over 0.02 s gives 2 degrees.
 */
#include "game/hazards/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace Kestrune {

void AutoRotate::OnUpdate() { GetNode().Rotate(glm::vec3(0.f, _speed * GetTime().Delta(), 0.f), false); }

}  // namespace Kestrune
