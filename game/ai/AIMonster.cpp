/*
 * Runs a possessed monster's fight. A state machine moves it between roaming, chasing and
 * attacking, while a separate timer picks the ability once a second; the selected ability's range
 * decides when chasing turns into attacking. Using either ability starts the pause timer, which
 * sends the machine back to roaming until it runs out. OnCreate hooks up the abilities, and
 * OnStart builds the machine.
 */
#include "game/ai/AIMonster.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/ai/ATargetDetector.h"
#include "game/combat/AbilityHolder.h"
#include "game/core/VXTool.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Kestrune {

void AIMonster::OnCreate() {
    VXBehaviour::OnCreate();
    _myMonster = GetNode().GetComponent<Monster>();
    Monster* monster = _myMonster.Get();
    if (!monster) return;
    monster->onKilled().Subscribe(this, [this] { SetEnabled(false); });
    _selectedAbility = SlotOf(monster->primaryAbility);
    // Both slots report, so the pause follows a use of either, whichever is selected.
    for (AbilityHolder* slot : {SlotOf(monster->primaryAbility), SlotOf(monster->secondAbility)})
        if (slot) slot->onAbilityUsed().Subscribe(this, [this] { _timerBetweenAttacks = DELAY_BETWEEN_ATTACKS; });
}

void AIMonster::OnStart() {
    InitStateMachine();
    SelectAbility();
    _selectTimer = SELECT_INTERVAL;
}

void AIMonster::InitStateMachine() {
    Monster* monster = _myMonster.Get();
    ATargetDetector* detector = monster ? monster->aTargetDetector.Get() : nullptr;
    MvtController* mvt = monster ? monster->mvtController.Get() : nullptr;
    if (!detector || !mvt) return;
    _stateMachine = std::make_unique<StateMachine>();
    _roaming = std::make_unique<RoamingState>(*mvt);
    _chasing = std::make_unique<ChasingState>(*mvt, *detector);
    _attack = std::make_unique<AttackState>(*this, *detector);
    ash::Ref<ATargetDetector> d = detector;
    _stateMachine->AddAnyTransition(*_roaming, [d] { return !d || !d->currentTarget(); });
    _stateMachine->AddAnyTransition(*_roaming, [this] { return _timerBetweenAttacks > 0.f; });
    _stateMachine->AddTransition(*_roaming, *_chasing, [d] { return d && d->currentTarget(); });
    // This condition and the next are exact opposites with no margin between them, and selecting
    // an ability with another range can flip them without anyone moving.
    _stateMachine->AddTransition(*_chasing, *_attack, [this] { return TargetInRange(); });
    _stateMachine->AddTransition(*_attack, *_chasing, [this] { return !TargetInRange(); });
    _stateMachine->SetState(*_roaming);
}

bool AIMonster::TargetInRange() const {
    const Monster* monster = _myMonster.Get();
    const AbilityHolder* slot = _selectedAbility.Get();
    const ATargetDetector* detector = monster ? monster->aTargetDetector.Get() : nullptr;
    // A detector implies a monster, since it was read through one, so the monster needs no check
    // of its own.
    if (!slot || !slot->ability || !detector || !detector->currentTarget()) return false;
    return Vector3Helper::IsInRange(monster->GetNode().Position(), detector->currentTarget()->Position(),
                             slot->ability->range);
}

void AIMonster::SelectAbility() {
    const Monster* monster = _myMonster.Get();
    if (!monster) return;
    for (AbilityHolder* slot : {SlotOf(monster->primaryAbility), SlotOf(monster->secondAbility)}) {
        if (slot && slot->abilityState() == AbilityHolder::AbilityState::Ready) {
            _selectedAbility = slot;
            return;
        }
    }
}

void AIMonster::FaceTarget(glm::vec3 destination) {
    ash::Node& node = GetNode();
    glm::vec3 look = destination - node.Position();
    look.y = 0.f;
    // A target straight above or below leaves nothing to normalise. The limit is on the squared
    // length, so it stands for 0.00001 m.
    if (glm::dot(look, look) <= 1e-10f) return;
    // Bodies face +Z.
    const glm::quat facing = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.f, 1.f, 0.f));
    // At a fixed step of 0.02 s each call covers a tenth of the remaining angle, 90 degrees
    // becoming 81, so the turn slows as it closes. The clamp stops a long step from overshooting.
    const float fraction = glm::clamp(GetTime().FixedDelta() * 5.f, 0.f, 1.f);
    const glm::quat turned = glm::slerp(node.Rotation(), facing, fraction);
    if (ash::RigidBody* body = node.GetComponent<ash::RigidBody>()) {
        body->MoveRotation(turned);
    } else {
        node.SetRotation(turned);
    }
}

void AIMonster::OnUpdate() {
    if (_stateMachine) _stateMachine->Tick();
    if (_timerBetweenAttacks > 0.f) _timerBetweenAttacks -= GetTime().Delta();
    _selectTimer -= GetTime().Delta();
    if (_selectTimer <= 0.f) {
        SelectAbility();
        // Adding the interval instead of resetting to it keeps the overshoot: -0.02 becomes 0.98,
        // so the selections don't drift later.
        _selectTimer += SELECT_INTERVAL;
    }
}

}  // namespace Kestrune
