#pragma once
#include "engine/core/Ref.h"
#include "game/ai/AiStates.h"
#include "game/ai/StateMachine.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Kestrune {

class AbilityHolder;
class Monster;

/// The brain of a monster taken by a rival ghost: idle without a target, walks to it along navigation
/// paths, and once it is within the selected ability's range faces it and uses that ability, then idles
/// `DELAY_BETWEEN_ATTACKS` seconds. Added by the ghost AI at the moment of possession.
class AIMonster : public VXBehaviour {
    ASH_COMPONENT(AIMonster)
public:
    static constexpr float DELAY_BETWEEN_ATTACKS = 2.f;
    static constexpr float SELECT_INTERVAL = 1.f;

    template <class F>
    static void Reflect(F&) {}

    AIMonster() = default;
    AIMonster(const AIMonster& other) : VXBehaviour(other) {}

    Monster* myMonster() const { return _myMonster.Get(); }
    AbilityHolder* selectedAbility() const { return _selectedAbility.Get(); }
    const StateMachine* stateMachine() const { return _stateMachine.get(); }
    float timerBetweenAttacks() const { return _timerBetweenAttacks; }

    /// Turns the monster about the vertical axis toward `destination`, a fraction of the way per call.
    void FaceTarget(glm::vec3 destination);
    /// Prefers the primary slot whenever it is ready, else the second; otherwise keeps the selection.
    void SelectAbility();
    /// Distance from the monster to the detector's target within the selected ability's range.
    bool TargetInRange() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void InitStateMachine();

    ash::Ref<Monster> _myMonster;
    ash::Ref<AbilityHolder> _selectedAbility;
    std::unique_ptr<StateMachine> _stateMachine;
    std::unique_ptr<RoamingState> _roaming;
    std::unique_ptr<ChasingState> _chasing;
    std::unique_ptr<AttackState> _attack;
    float _timerBetweenAttacks = 0.f;
    float _selectTimer = 0.f;
};

}  // namespace Kestrune

#include "game/combat/AbilityHolder.h"
#include "game/entities/Monster.h"
