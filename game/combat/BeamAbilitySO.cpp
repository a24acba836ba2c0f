/*
 * Fires a beam as an ability. UseAbility spawns the template, lights its Beam from the muzzle
 * toward the detector's current target and stores it under the caster; OnEnterCooldown takes it
 * from there, stops the looping sound and puts the beam out. Validate reports a template without a
 * Beam, which UseAbility would spawn with no effect.
 */
#include "game/combat/BeamAbilitySO.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ai/ATargetDetector.h"
#include "game/combat/AbilityHelpers.h"
#include "game/combat/Beam.h"
#include "game/entities/Monster.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VXManager.h"

#include <cmath>

namespace Kestrune {
namespace {

GameUtils::SoundManager* Sounds(const VXBehaviour& caster) {
    GameUtils::VXManager* vx = caster.VXMANAGER().Get();
    return vx ? vx->soundManager().Get() : nullptr;
}

}  // namespace

void BeamAbilitySO::UseAbility(Monster& caster) const {
    if (!beamPrefab) return;
    ash::Node& body = caster.GetNode();
    ash::Node* muzzle = caster.monsterFirePoint.Get();
    if (!muzzle) muzzle = &body;
    ash::Node* holder = body.GetScene()->Instantiate(beamPrefab->Root(), muzzle->Position(),
                                                     glm::quat(1.f, 0.f, 0.f, 0.f), AbilitySteps::LevelContainer(caster));
    Beam* beam = holder->FindInSubtree<Beam>();
    // Written even when no Beam was found, so an earlier entry of this caster is replaced.
    _beams.For(caster) = beam;
    if (!beam) return;
    const ATargetDetector* detector = caster.aTargetDetector.Get();
    beam->CreateBeam(*muzzle, detector ? detector->currentTarget() : nullptr, size, damage, caster);
    if (GameUtils::SoundManager* sounds = Sounds(caster); sounds && !_prefabSound.empty())
        sounds->PlayLoopingEffect(_prefabSound, 0.6f, 1.f, true, kind);
}

void BeamAbilitySO::OnEnterCooldown(Monster& caster) const {
    const auto fired = _beams.Take(caster);
    // No entry and a beam that is already gone are treated alike: nothing is left to stop.
    Beam* beam = fired ? fired->Get() : nullptr;
    if (!beam) return;
    // The sound is stopped by its name followed by the `kind` given when it started: "Hum" and
    // "Beam" make "HumBeam".
    if (GameUtils::SoundManager* sounds = Sounds(beam->Caster()); sounds && !_prefabSound.empty())
        sounds->StopEffect(_prefabSound + kind);
    beam->StopBeam();
}

void BeamAbilitySO::Validate(const AbilityFault& fault) const {
    AnAbilitySO::Validate(fault);
    if (!beamPrefab) fault("beamPrefab", "needs a beam template");
    else if (!beamPrefab->Root().FindInSubtree<Beam>(true)) fault("beamPrefab", "the template has no Beam");
    if (!std::isfinite(size) || !(size > 0.f)) fault("size", "must be more than 0");
    if (!std::isfinite(damage) || damage < 0.f) fault("damage", "must be 0 or more hit points");
}

}  // namespace Kestrune
