/*
 * Steers a free ghost: entering the Playing state sets a due time, OnUpdate builds the roaming and
 * chasing machine once that time has come and ticks it from then on, and a target close enough is
 * possessed. Each update ends with Settle, after the machine's tick, so it can override both the
 * movement input and the body's vertical speed. Leaving a monster sets the wait timer, and while
 * it runs it sends the machine to roaming and blocks possession.
 */
#include "game/ai/AIGhost.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Node.h"
#include "game/ai/AIMonster.h"
#include "game/ai/ATargetDetector.h"
#include "game/core/VXTool.h"
#include "game/entities/AGhost.h"
#include "game/entities/GhostHover.h"
#include "game/entities/Monster.h"
#include "game/entities/MvtController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>

namespace Kestrune {

void AIGhost::OnCreate() {
    VXBehaviour::OnCreate();
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &AIGhost::OnGameStateChanged);
    _myGhost = GetNode().GetComponent<AGhost>();
    AGhost* ghost = _myGhost.Get();
    if (!ghost) return;
    ghost->onKilled().Subscribe(this, [this] { SetEnabled(false); });
    // A monster may be possessed more than once; the check keeps it from getting a second brain.
    ghost->onMonsterPossessed().Subscribe(this, [](Monster* monster) {
        if (monster && !monster->GetNode().GetComponent<AIMonster>()) monster->GetNode().AddComponent<AIMonster>();
    });
    ghost->onMonsterExited().Subscribe(this, [this](Monster*) { _waitTimer = WAIT_TIME_DEFAULT; });
    // A ghost placed while a level is already being played starts its delay now.
    if (const Game* game = GAME().Get(); game && game->state() == Game::States::Playing)
        OnGameStateChanged(Game::States::Playing);
}

// Each entry into Playing arms the delay again, and a machine already running keeps ticking until
// it is replaced. Entered at game time 10, the build is due at 14.
void AIGhost::OnGameStateChanged(Game::States state) {
    if (state == Game::States::Playing) _machineDueAt = GetTime().GameTime() + START_DELAY;
}

void AIGhost::InitStateMachine() {
    AGhost* ghost = _myGhost.Get();
    ATargetDetector* detector = ghost ? ghost->aTargetDetector.Get() : nullptr;
    MvtController* mvt = ghost ? ghost->mvtController.Get() : nullptr;
    if (!detector || !mvt) return;
    // The old state leaves before it is destroyed. The new machine also takes the old one's place
    // before the states are replaced, so no machine is left referring to a freed state.
    if (_stateMachine && _stateMachine->currentState()) _stateMachine->currentState()->Exit();
    _stateMachine = std::make_unique<StateMachine>();
    _roaming = std::make_unique<RoamingState>(*mvt);
    _chasing = std::make_unique<ChasingState>(*mvt, *detector);
    // Held as a Ref, so the conditions can find the detector gone instead of following a dangling
    // pointer.
    ash::Ref<ATargetDetector> d = detector;
    _stateMachine->AddAnyTransition(*_roaming, [this, d] { return !d || !d->currentTarget() || _waitTimer > 0.f; });
    _stateMachine->AddTransition(*_roaming, *_chasing, [d] { return d && d->currentTarget(); });
    _stateMachine->SetState(*_roaming);
}

void AIGhost::OnUpdate() {
    if (_machineDueAt >= 0.0 && GetTime().GameTime() >= _machineDueAt) {
        _machineDueAt = -1.0;
        InitStateMachine();
    }
    if (_stateMachine) _stateMachine->Tick();
    AGhost* ghost = _myGhost.Get();
    const Game* game = GAME().Get();
    ATargetDetector* detector = ghost ? ghost->aTargetDetector.Get() : nullptr;
    ash::Node* target = detector ? detector->currentTarget() : nullptr;
    // The machine is not asked, so a ghost with prey in reach can possess it even during the start
    // delay. A target implies a ghost, since it was read through one.
    if (game && game->state() == Game::States::Playing && target && _waitTimer <= 0.f &&
        Vector3Helper::IsInRange(GetNode().Position(), target->Position(), possessRange))
        ghost->TryPossessMonster(target);
    if (_waitTimer > 0.f) _waitTimer -= GetTime().Delta();
    Settle(target != nullptr);
}

void AIGhost::Settle(bool chasing) {
    ash::RigidBody* body = GetNode().GetComponent<ash::RigidBody>();
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene());
    const int ground = ash::Layers::NameToLayer("Default");
    if (!body || body->IsKinematic() || !world || ground < 0) return;
    const glm::vec3 at = GetNode().Position();
    // Updated over ground too, so the first step over a gap is measured from the previous update.
    const glm::vec3 last = std::exchange(_lastPosition, at);
    if (GhostHover::Settle(GetNode())) {
        _beneathLevel = false;
        _stranded = false;
        _stuckOverGap = 0.f;
        return;
    }
    // Over a gap, or stuck in a slab. Right under a slab it is beneath the level, not over a gap, and no
    // path leads back up: it gives up the chase, which would only press it against the slab, and sinks on.
    ash::RaycastHit hit;
    if (world->Raycast(at, glm::vec3(0.f, 1.f, 0.f), CEILING_PROBE, hit, 1u << ground, ash::QueryTriggers::Ignore))
        _beneathLevel = true;
    // Crossing a gap it keeps going; beyond the arena it steers into a wall and gets nowhere.
    MvtController* mvt = _myGhost ? _myGhost->mvtController.Get() : nullptr;
    const glm::vec3 input = mvt ? mvt->MovementInput() : glm::vec3(0.f);
    const float dt = GetTime().Delta();
    // Only horizontal movement counts, or sinking would pass for progress. With a 0.02 s step the
    // threshold is 0.01 m; a ghost slower than that but without input leaves the timer as it was.
    const float moved = glm::length(glm::vec2(at.x - last.x, at.z - last.z));
    if (glm::dot(input, input) > 1e-4f && moved < STRANDED_SPEED * dt)
        _stuckOverGap += dt;
    else if (moved >= STRANDED_SPEED * dt)
        _stuckOverGap = 0.f;
    if (_stuckOverGap > STRANDED_TIME) _stranded = true;
    const bool givesUp = _beneathLevel || _stranded;
    if (givesUp && mvt) mvt->InputMove(glm::vec3(0.f));
    const glm::vec3 velocity = body->Velocity();
    // A chase over a gap cancels falling but keeps a rise: -2 becomes 0 and 1 stays 1. Otherwise
    // the ghost sinks at the settle speed.
    const float wanted = chasing && !givesUp ? std::max(velocity.y, 0.f) : -SETTLE_SPEED;
    if (velocity.y != wanted) body->SetVelocity({velocity.x, wanted, velocity.z});
}

}  // namespace Kestrune
