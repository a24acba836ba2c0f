/*
 * Switches a flame on and off during play. An always-on turret requests its flame every frame,
 * while a timed one counts cdFire down and toggles at zero. ActivateTurret leaves isActivated at
 * the opposite of its argument, and the timed turret passes that back at its next toggle.
 */
#include "game/hazards/FlameTurret.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "game/core/Game.h"
#include "game/hazards/HazardReport.h"

#include <cmath>

namespace Kestrune {
namespace {

// The parent is the object shown and hidden; a flame without one stands for itself.
ash::Node* FlameObject(const ash::ParticleSystem& flame) {
    ash::Node& node = flame.GetNode();
    return node.Parent() ? node.Parent() : &node;
}

}  // namespace

void FlameTurret::OnStart() {
    if (!flame) return DisableHazard(*this, "FlameTurret", "flame", "no flame effect is set");
    if (TimedTurret && !(std::isfinite(fireRate) && fireRate > 0.f))
        return DisableHazard(*this, "FlameTurret", "fireRate", "must be more than 0 seconds for a timed turret");
    // NaN would fail the test against zero on every frame, and a timed turret would never toggle.
    if (!std::isfinite(cdFire)) cdFire = 0.f;
}

void FlameTurret::OnUpdate() {
    const Game* game = GAME().Get();
    if (!game || game->state() != Game::States::Playing || !flame) return;
    if (!TimedTurret) {
        isActivated = true;
        ActivateTurret(true);
        return;
    }
    if (cdFire <= 0.f) {
        ActivateTurret(isActivated);
        // Overshoot below zero is not carried over, so a period runs slightly longer than
        // fireRate.
        cdFire = fireRate;
    } else {
        cdFire -= GetTime().Delta();
    }
}

void FlameTurret::ActivateTurret(bool on) {
    ash::ParticleSystem* effect = flame.Get();
    if (!effect) return;
    if (on) {
        isActivated = false;
    } else {
        isActivated = true;
        effect->Stop();
    }
    ash::Node* object = FlameObject(*effect);
    // Must be read before SetActive, which would hide whether the flame has just been switched on.
    const bool wasShown = object->ActiveSelf();
    object->SetActive(on);
    // An always-on turret asks for its flame every frame: restarting a burning effect would reset it.
    if (on && (!wasShown || !effect->IsPlaying())) effect->Play();
}

bool FlameTurret::IsBurning() const {
    const ash::ParticleSystem* effect = flame.Get();
    return effect && FlameObject(*effect)->ActiveInHierarchy();
}

}  // namespace Kestrune
