/*
 * Turns a detector's current target into movement or attacks. Chasing follows a stored list of
 * corners and hands the controller a unit direction; its input is zeroed on leaving the chase and
 * again on entering roaming, so an old heading does not carry on. Attacking turns to the target if
 * there is one, then uses the selected ability either way.
 */
#include "game/ai/AiStates.h"

#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/ai/AIMonster.h"
#include "game/ai/ATargetDetector.h"
#include "game/ai/PathBudget.h"
#include "game/combat/AbilityHolder.h"
#include "game/entities/MvtController.h"

#include <glm/geometric.hpp>

namespace Kestrune {

void RoamingState::Enter() {
    if (_mvtController) _mvtController->InputMove(glm::vec3(0.f));
}

void ChasingState::Exit() {
    if (_mvtController) _mvtController->InputMove(glm::vec3(0.f));
}

void ChasingState::Replan(glm::vec3 from, glm::vec3 to) {
    const ash::Time& time = _mvtController->GetTime();
    const ash::NavSystem* nav = ash::NavSystem::Of(*_mvtController->GetScene());
    const ash::NavMesh* mesh = nav ? nav->Current() : nullptr;
    if (!mesh) {
        // A world without navigation (tests, a level still loading): the straight line is the path.
        points.assign({from, to});
        // Index 0 is the start position itself, so steering begins at the point after it.
        point = 1;
        pathTime = time.GameTime();
        return;
    }
    // A refusal here or a failed search below leaves pathTime alone, so the old path stays in use
    // and the next tick with a target asks again.
    if (!PathBudget::TryTake(time.FrameCount())) return;
    if (mesh->FindPath(from, to, _scratch) == ash::NavPathResult::NoPath) return;
    points.swap(_scratch);
    point = 1;
    pathTime = time.GameTime();
}

void ChasingState::Tick() {
    if (!_mvtController || !_targetDetector) return;
    const ash::Node* target = _targetDetector->currentTarget();
    if (!target) return;
    const glm::vec3 position = _mvtController->GetNode().Position();
    if (_mvtController->GetTime().GameTime() - pathTime > REPLAN_INTERVAL) Replan(position, target->Position());
    if (points.size() < 2) return;

    bool arrived = false;
    if (glm::distance(points[size_t(point)], position) <= CORNER_REACHED) {
        // At most one corner is passed per tick: with three points, reaching index 1 moves on to
        // 2, and reaching 2 stops the walk.
        if (point + 1 < int(points.size())) {
            ++point;
        } else {
            arrived = true;
        }
    }
    const glm::vec3 toCorner = points[size_t(point)] - position;
    const float length = glm::length(toCorner);
    _mvtController->InputMove(arrived || length <= 1e-5f ? glm::vec3(0.f) : toCorner / length);
}

AttackState::AttackState(AIMonster& aiMonster, ATargetDetector& targetDetector)
    : _aiMonster(&aiMonster), _targetDetector(&targetDetector) {}

void AttackState::Tick() {
    if (!_aiMonster) return;
    if (_targetDetector && _targetDetector->currentTarget())
        _aiMonster->FaceTarget(_targetDetector->currentTarget()->Position());
    if (AbilityHolder* slot = _aiMonster->selectedAbility()) slot->UseAbility();
}

}  // namespace Kestrune
