/*
 * Counts a node's remaining time down on each update, with DestroyAfter reusing a timer the node
 * already has.
 */
#include "game/combat/TimedDestroy.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Kestrune {

void TimedDestroy::OnUpdate() {
    seconds -= GetTime().Delta();
    if (seconds <= 0.f) GetScene()->Destroy(&GetNode());
}

void DestroyAfter(ash::Node& node, float seconds) {
    if (TimedDestroy* timer = node.GetComponent<TimedDestroy>()) {
        // With 2 seconds left, asking for 5 keeps 2 and asking for 1 gives 1.
        timer->seconds = std::min(timer->seconds, seconds);
        return;
    }
    node.AddComponent<TimedDestroy>()->seconds = seconds;
}

}  // namespace Kestrune
