/*
 * Begin boosts the movement and lights the jets, while End only puts the jets out, because the
 * boost is given its own duration of activeTime.
 */
#include "game/combat/SpeedBuffAbilitySO.h"

#include "engine/scene/Node.h"
#include "game/combat/AbilityHelpers.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"

#include <cmath>

namespace Kestrune {
namespace {

void SetJets(const Monster& monster, bool on) {
    // Jets whose node no longer exists are skipped.
    for (const ash::Ref<ash::Node>& jet : monster.jetsVfx)
        if (ash::Node* node = jet.Get()) node->SetActive(on);
}

}  // namespace

void SpeedBuffAbilitySO::Begin(Monster& caster) const {
    AbilitySteps::PlaySound(caster, prefabSound);
    // A caster without a movement controller still gets the sound and the jets.
    if (MvtController* movement = caster.mvtController.Get()) movement->BoostSpeed(boostMultiplier, activeTime);
    SetJets(caster, true);
}

void SpeedBuffAbilitySO::End(Monster& caster) const { SetJets(caster, false); }

void SpeedBuffAbilitySO::Validate(const AbilityFault& fault) const {
    ATimedBuffSO::Validate(fault);
    if (!std::isfinite(boostMultiplier) || !(boostMultiplier > 0.f)) fault("boostMultiplier", "must be more than 0");
}

}  // namespace Kestrune
