/*
 * Takes a monster through its one life as a body: it starts inanimate, is possessed, then is left
 * and sinks. SetMonsterState switches bar, outline, animator speed, layer and colours together,
 * while OnMonsterPossessed and OnMonsterLeave add sounds, effects and the record of the ghost
 * around it. That record outlives the return to the inanimate state, which keeps an abandoned body
 * from being taken again. Damage and healing pass through ADamageable first and refresh the bar
 * afterwards.
 */
#include "game/entities/Monster.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "game/core/Game.h"
#include "game/entities/EntitySounds.h"
#include "game/entities/VfxManager.h"
#include "game/ui/HpBar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Kestrune {
namespace {

/// Seconds for the rivals' outline gradient to cycle once.
constexpr float OUTLINE_CYCLE = 1.5f;

VfxManager* Effects(const VXBehaviour& from) {
    Game* game = from.GAME().Get();
    return game ? game->vfxManager.Get() : nullptr;
}

}  // namespace

void Monster::OnStart() {
    if (ash::Node* bar = hpBar.Get()) _bar = bar->GetComponent<HpBar>();
    // The state starts as None, so this call counts as a change and applies the whole inanimate
    // setup instead of returning early.
    SetMonsterState(MonsterState::Inanimate);
}

void Monster::UpdateBar() {
    if (HpBar* bar = _bar.Get()) bar->UpdateBar(baseHps, hps());
}

// A baseHps of zero gives an empty bar instead of a division by zero, and hit points above the
// base stay at full: 150 of 100 gives 1.
float Monster::BarFill() const { return baseHps > 0.f ? std::clamp(hps() / baseHps, 0.f, 1.f) : 0.f; }

void Monster::OnUpdate() {
    ADamageable::OnUpdate();
    if (!_rivalOutline) return;
    ash::Outline* outline = highlighter.Get();
    VfxManager* effects = Effects(*this);
    if (!outline || !effects) return;
    // Wraps game time into the range from 0 up to 1: at 2 s the remainder 0.5 over 1.5 gives about
    // 0.33.
    const float t = std::fmod(float(GetTime().GameTime()), OUTLINE_CYCLE) / OUTLINE_CYCLE;
    outline->SetColor(effects->enemyAIGradiant.Evaluate(t));
}

bool Monster::IsPossessable() const { return !_wasPossessed && myGhost() == nullptr && hps() > 0.f; }

const ash::Node& Monster::FxNode() const { return fxPos ? *fxPos.Get() : GetNode(); }

void Monster::SetLayerOfBody(const char* layerName) {
    const int layer = ash::Layers::NameToLayer(layerName);
    if (layer < 0) return;
    GetNode().SetLayer(layer);
    // Colliders on the body's parts must be found by the same detectors as the body itself.
    std::vector<ash::Collider*> colliders;
    GetNode().FindAllInSubtree(colliders, true);
    // Triggers keep their own layer; only solid colliders move with the body.
    for (ash::Collider* collider : colliders)
        if (!collider->IsTrigger()) collider->GetNode().SetLayer(layer);
}

void Monster::SetMonsterState(MonsterState value) {
    // Setting the current state again does nothing, so the delayed grey is not queued twice.
    if (value == _monsterState) return;
    _monsterState = value;
    switch (value) {
        case MonsterState::Possessed:
            if (ash::Node* bar = hpBar.Get()) bar->SetActive(true);
            UpdateBar();
            if (ash::Outline* outline = highlighter.Get()) outline->SetEnabled(true);
            if (ash::Animator* animator = monsterAnimator.Get()) animator->SetSpeed(1.f);
            SetLayerOfBody(MONSTERS_LAYER);
            if (ComeToLife* look = comeToLife.Get()) look->RegainColor();
            break;
        case MonsterState::Inanimate:
            if (ash::Node* bar = hpBar.Get()) bar->SetActive(false);
            if (ash::Outline* outline = highlighter.Get()) outline->SetEnabled(false);
            if (ash::Animator* animator = monsterAnimator.Get()) animator->SetSpeed(INANIMATE_ANIMATOR_SPEED);
            SetLayerOfBody(POSSESSABLE_LAYER);
            // A ghost may take the body within the delay; the grey must not land on a monster come to life.
            InvokeCallback(GREY_DELAY, [this] {
                if (_monsterState != MonsterState::Inanimate) return;
                if (ComeToLife* look = comeToLife.Get()) look->GreyObject();
            });
            break;
        case MonsterState::None:
            break;
    }
}

void Monster::OnMonsterPossessed(AGhost& owner) {
    PlayEntitySound(*this, "Monster" + std::to_string(ID), 1.f, 1.f, 1.2f);
    PlayEntitySound(*this, "Possess", 0.5f, 0.8f, 1.2f);
    if (VfxManager* effects = Effects(*this)) effects->PlayPocessVFX(FxNode(), &owner);
    SetMonsterState(MonsterState::Possessed);
    _myGhost = &owner;
    _wasPossessed = true;
    if (ash::Node* marker = indicator.Get()) marker->SetActive(false);
}

void Monster::OnMonsterLeave() {
    if (VfxManager* effects = Effects(*this)) effects->PlayExitVFX(FxNode(), myGhost());
    PlayEntitySound(*this, "Dispossess", 1.f, 0.8f, 1.2f);
    // This also puts the body back on the Possessable layer; IsPossessable still refuses it
    // because _wasPossessed stays true.
    SetMonsterState(MonsterState::Inanimate);
    _rivalOutline = false;
    if (Game* game = GAME().Get())
        if (ash::Node* trash = game->trash.Get()) GetNode().SetParent(trash, true);
    if (ash::Animator* animator = monsterAnimator.Get()) {
        animator->SetBool("Moving", false);
        animator->SetBool("RunFast", false);
        // Only a body without hit points plays its death; one that was left alive just stops
        // moving and sinks.
        if (hps() <= 0.f) animator->SetTrigger("Death");
    }
    SinkBody();
}

void Monster::SinkBody() {
    if (ash::RigidBody* body = GetNode().GetComponent<ash::RigidBody>()) {
        // Gravity moves only a dynamic body, so the kinematic flag is cleared; once the colliders
        // below are off, no floor holds it up.
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    std::vector<ash::Collider*> colliders;
    GetNode().FindAllInSubtree(colliders, true);
    for (ash::Collider* collider : colliders) collider->SetEnabled(false);
}

void Monster::SetOutlineColor() {
    // From here on OnUpdate repaints the outline every frame; the colour set below is the
    // gradient's start, shown until then.
    _rivalOutline = true;
    VfxManager* effects = Effects(*this);
    if (ash::Outline* outline = highlighter.Get(); outline && effects)
        outline->SetColor(effects->enemyAIGradiant.Evaluate(0.f));
}

void Monster::_TakeDamage(float damage) {
    // An inanimate body ignores hits entirely, without sound or blink, both before possession and
    // after its ghost has left.
    if (_monsterState == MonsterState::Inanimate) return;
    ADamageable::_TakeDamage(damage);
    // Life is checked after the damage has been handed to the base, so a killing blow does not
    // start the hit animation.
    if (ash::Animator* animator = monsterAnimator.Get(); animator && isAlive()) animator->SetTrigger("Hit");
    // The upper bound is exclusive, so this draws Punch1, Punch2 or Punch3.
    PlayEntitySound(*this, "Punch" + std::to_string(GetRandom().Range(1, 4)), 1.f, 0.8f, 1.2f);
    if (ComeToLife* look = comeToLife.Get()) look->BlinkDamage();
    UpdateBar();
}

void Monster::Heal(float healAmount, bool allowOverHeal) {
    ADamageable::Heal(healAmount, allowOverHeal);
    if (VfxManager* effects = Effects(*this))
        effects->GetNPlayVfx("Heal", GetNode().Position(), glm::quat(1.f, 0.f, 0.f, 0.f), 5.f);
    UpdateBar();
}

}  // namespace Kestrune
