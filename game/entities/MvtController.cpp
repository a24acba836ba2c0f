#include "game/entities/MvtController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/core/Game.h"
#include "game/core/Player.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Kestrune {

void MvtController::OnCreate() {
    VXBehaviour::OnCreate();
    _rb = GetNode().GetComponent<ash::RigidBody>();
    _animator = GetNode().GetComponent<ash::Animator>();
    _baseSpeed = speedPlayer;
}

void MvtController::OnStart() {
    Reset();
    if (Game* game = GAME().Get())
        game->onStateChanged().Subscribe(this, [this](Game::States state) {
            // Out of play the stick returns to centre, so nothing drifts on a result screen.
            if (state == Game::States::Playing) return;
            if (Player* player = PLAYER().Get()) player->ReleaseJoystick();
        });
}

void MvtController::Reset() {
    if (ash::RigidBody* rb = _rb.Get()) rb->SetKinematic(false);
}

void MvtController::BoostSpeed(float multiplier, float duration) {
    _boostDuration = duration;
    speedPlayer *= multiplier;
}

void MvtController::OnUpdate() {
    if (_boostDuration <= 0.f) return;
    _boostDuration -= GetTime().Delta();
    if (_boostDuration <= 0.f) speedPlayer = _baseSpeed;
}

void MvtController::OnFixedUpdate() {
    const Game* game = GAME().Get();
    if (!game || game->state() != Game::States::Playing) return;
    MovePosition(_movementInputDirection);
    const glm::vec3 d = _movementInputDirection;
    if (glm::dot(d, d) >= STOPPED_SQUARED) SteerRotation(d);
    if (ash::RigidBody* rb = _rb.Get()) {
        rb->SetAngularVelocity(glm::vec3(0.f));
        LimitPush(*rb);
    }
}

void MvtController::LimitPush(ash::RigidBody& rb) {
    if (rb.IsKinematic()) return;
    // A contact the solver cannot resolve (a body pinned between a rising kinematic flyer and the floor)
    // answers with a huge impulse that would fling the body out of the arena. Falling stays free.
    glm::vec3 v = rb.Velocity();
    const float sideways = std::sqrt(v.x * v.x + v.z * v.z);
    if (sideways <= MAX_PUSH_SPEED) return;
    const float scale = MAX_PUSH_SPEED / sideways;
    v.x *= scale;
    v.z *= scale;
    rb.SetVelocity(v);
}

void MvtController::MovePosition(glm::vec3 direction) {
    const glm::vec3 step = direction * speedPlayer * GetTime().FixedDelta();
    if (ash::RigidBody* rb = _rb.Get())
        rb->MovePosition(rb->Position() + step);
    else
        GetNode().SetPosition(GetNode().Position() + step);
}

glm::quat MvtController::TurnTowards(glm::quat current, glm::vec3 direction, float maxDegrees) {
    const glm::vec3 flat = glm::normalize(direction);
    // Looking along `flat` with the world's up: the rotation whose +Z is `flat`.
    const glm::quat target = glm::quatLookAtLH(flat, glm::vec3(0.f, 1.f, 0.f));
    const float dot = std::abs(glm::dot(current, target));
    if (dot > 0.999999f) return target;
    const float angle = glm::degrees(2.f * std::acos(std::min(dot, 1.f)));
    if (angle <= 0.f) return target;
    return glm::slerp(current, target, std::min(1.f, maxDegrees / angle));
}

void MvtController::SteerRotation(glm::vec3 panDirection) {
    if (ash::RigidBody* rb = _rb.Get()) {
        rb->MoveRotation(TurnTowards(rb->Rotation(), panDirection, SPEED_ROTATION));
        return;
    }
    GetNode().SetRotation(TurnTowards(GetNode().Rotation(), panDirection, SPEED_ROTATION));
}

void MvtController::OnAfterUpdate() {
    ash::Animator* animator = _animator.Get();
    if (!animator) return;
    const glm::vec3 d = _movementInputDirection;
    if (glm::dot(d, d) < STOPPED_SQUARED) {
        animator->SetBool("Moving", false);
        animator->SetBool("RunFast", false);
    } else if (_boostDuration > 0.f) {
        animator->SetBool("RunFast", true);
    } else {
        animator->SetBool("Moving", true);
    }
}

}  // namespace Kestrune
