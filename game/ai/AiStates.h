#pragma once
#include "engine/core/Ref.h"
#include "game/ai/IState.h"

#include <glm/vec3.hpp>

#include <vector>

namespace ash {
class Node;
}

namespace Kestrune {

class AIMonster;
class ATargetDetector;
class MvtController;

/// Waits in place.
class RoamingState final : public IState {
public:
    explicit RoamingState(MvtController& mvtController) : _mvtController(&mvtController) {}
    void Enter() override;
    void Exit() override {}
    void Tick() override {}

private:
    ash::Ref<MvtController> _mvtController;
};

/// Walks to the detector's target along navigation paths, re-planned at most every `REPLAN_INTERVAL`.
/// Without a navigation mesh it walks straight at the target.
class ChasingState final : public IState {
public:
    static constexpr float REPLAN_INTERVAL = 0.5f;
    static constexpr float CORNER_REACHED = 0.5f;

    ChasingState(MvtController& mvtController, ATargetDetector& targetDetector)
        : _mvtController(&mvtController), _targetDetector(&targetDetector) {}
    void Enter() override {}
    void Exit() override;
    void Tick() override;

    int point = 0;
    std::vector<glm::vec3> points;
    /// Game time of the last path found; far in the past so the first tick plans.
    double pathTime = -1e9;

private:
    void Replan(glm::vec3 from, glm::vec3 to);

    ash::Ref<MvtController> _mvtController;
    ash::Ref<ATargetDetector> _targetDetector;
    /// A failed query must not wipe the path in use.
    std::vector<glm::vec3> _scratch;
};

/// Faces the target and uses the selected ability whenever its slot accepts.
class AttackState final : public IState {
public:
    AttackState(AIMonster& aiMonster, ATargetDetector& targetDetector);
    void Enter() override {}
    void Exit() override {}
    void Tick() override;

private:
    ash::Ref<AIMonster> _aiMonster;
    ash::Ref<ATargetDetector> _targetDetector;
};

}  // namespace Kestrune

#include "game/ai/ATargetDetector.h"
#include "game/entities/MvtController.h"
