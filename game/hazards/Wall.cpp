/*
 * Brings the wall down once, either from the timer set in OnStart or from an earlier call to
 * Collapse. The pieces are the rigid bodies found below this node, inactive ones included in the
 * search's terms; each is freed, woken and, if scatter is above 0, shoved.
 */
#include "game/hazards/Wall.h"

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/entities/EntitySounds.h"

#include <cmath>
#include <vector>

namespace Kestrune {

void Wall::OnStart() {
    if (!std::isfinite(scatter) || scatter < 0.f) scatter = 0.f;
    InvokeCallback(COLLAPSE_DELAY, [this] { Collapse(); });
}

void Wall::Collapse() {
    // A direct call may come before the timer fires; the flag keeps the second call from shoving
    // the pieces and playing the sound again.
    if (_collapsed) return;
    _collapsed = true;
    ash::Node& self = GetNode();
    std::vector<ash::RigidBody*> pieces;
    self.FindAllInSubtree(pieces, true);
    ash::Random& random = GetRandom();
    // The wall falls to one side, as a wall does; each piece tumbles a little on its own.
    const float side = random.Range(0, 2) == 0 ? -1.f : 1.f;
    for (ash::RigidBody* piece : pieces) {
        if (&piece->GetNode() == &self) continue;
        // Must come before AddForce, since a kinematic body does not respond to forces.
        piece->SetKinematic(false);
        piece->WakeUp();
        if (scatter <= 0.f) continue;
        const float height = piece->GetNode().Position().y - self.Position().y;
        // Higher pieces get a stronger shove, so the top leads the fall: with scatter 2, a piece
        // level with the wall's node gets 1 m/s and one 2 m above it gets 2 m/s. The sideways part
        // stays within half of scatter.
        const glm::vec3 shove = self.Forward() * side * scatter * (0.5f + 0.25f * height) +
                                self.Right() * random.Range(-0.5f, 0.5f) * scatter;
        piece->AddForce(shove, ash::ForceMode::VelocityChange);
    }
    PlayEntitySound(*this, "WallBreak", 1.f, 0.9f, 1.1f);
}

}  // namespace Kestrune
