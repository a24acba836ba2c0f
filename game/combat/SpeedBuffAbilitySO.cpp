#include "game/combat/SpeedBuffAbilitySO.h"

#include "engine/scene/Node.h"
#include "game/combat/AbilityHelpers.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"

#include <cmath>

namespace Kestrune {
namespace {

void SetJets(const Monster& monster, bool on) {
    for (const ash::Ref<ash::Node>& jet : monster.jetsVfx)
        if (ash::Node* node = jet.Get()) node->SetActive(on);
}

}  // namespace

void SpeedBuffAbilitySO::UseAbility(Monster& caster) const {
    AbilitySteps::PlaySound(caster, prefabSound);
    _caster = &caster;
    if (MvtController* movement = caster.mvtController.Get()) movement->BoostSpeed(boostMultiplier, activeTime);
    SetJets(caster, true);
}

void SpeedBuffAbilitySO::OnEnterCooldown() const {
    if (const Monster* caster = _caster.Get()) SetJets(*caster, false);
}

void SpeedBuffAbilitySO::Validate(const AbilityFault& fault) const {
    AnAbilitySO::Validate(fault);
    if (!std::isfinite(boostMultiplier) || !(boostMultiplier > 0.f)) fault("boostMultiplier", "must be more than 0");
}

}  // namespace Kestrune
