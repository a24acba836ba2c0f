/*
 * Hides the children at creation, adds up frame time while the game is in its Playing state, and
 * shows them all in one frame once the delay is reached. The dropped flag makes this happen once.
 */
#include "game/hazards/AirDrop.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/core/Game.h"
#include "game/entities/EntitySounds.h"
#include "game/hazards/HazardReport.h"

#include <cmath>

namespace Kestrune {

void AirDrop::OnCreate() {
    VXBehaviour::OnCreate();
    // An infinite delay would never be reached, so it falls back to 0 like a negative one.
    if (!std::isfinite(delay) || delay < 0.f) {
        WarnHazard(*this, "AirDrop", "delay", "must be 0 or more seconds; the drop comes at once");
        delay = 0.f;
    }
    ash::Node& self = GetNode();
    for (size_t i = 0; i < self.ChildCount(); ++i) self.Child(i)->SetActive(false);
}

void AirDrop::OnUpdate() {
    if (_dropped) return;
    const Game* game = GAME().Get();
    if (!game || game->state() != Game::States::Playing) return;
    _played += GetTime().Delta();
    if (_played < delay) return;
    _dropped = true;
    ash::Node& self = GetNode();
    for (size_t i = 0; i < self.ChildCount(); ++i) self.Child(i)->SetActive(true);
    PlayEntitySound(*this, "Dash", 0.6f, 0.7f, 0.9f);
}

}  // namespace Kestrune
