/*
 * Turns a stored steering direction into physics moves. InputMove sets the direction, which stays
 * in force until the next call; each physics step in play then moves the body, turns it and caps
 * the speed that pushes have given it. Collision callbacks keep a short list of damageable bodies
 * in contact, from which SlideOff derives an extra displacement for monsters standing on others.
 * Boost timing and animator flags run on the frame updates instead, and share the speed and
 * direction with the physics step.
 */
#include "game/entities/MvtController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/core/Game.h"
#include "game/core/Player.h"
#include "game/entities/IDamageable.h"
#include "game/entities/Monster.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Kestrune {

void MvtController::OnCreate() {
    VXBehaviour::OnCreate();
    _rb = GetNode().GetComponent<ash::RigidBody>();
    _animator = GetNode().GetComponent<ash::Animator>();
    // The speed to return to after a boost is captured once, here; a later change to speedPlayer
    // is lost when a boost ends.
    _baseSpeed = speedPlayer;
    _slidesOffBodies = GetNode().GetComponent<Monster>() != nullptr;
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
    // With a base of 10, two overlapping boosts of 1.5 give 15 and then 22.5; OnUpdate goes
    // straight back to 10 when the restarted timer runs out.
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
    // Runs even with no input, because a monster standing still on another's head must still slide
    // off.
    MovePosition(_movementInputDirection, SlideOff());
    const glm::vec3 d = _movementInputDirection;
    // A zero direction has no heading and could not be normalised in TurnTowards, so a stopped
    // body keeps its rotation.
    if (glm::dot(d, d) >= STOPPED_SQUARED) SteerRotation(d);
    if (ash::RigidBody* rb = _rb.Get()) {
        // Rotation comes from steering alone; any spin picked up from contacts is cleared on each
        // step.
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
    // Both components shrink by the same factor, which keeps the direction: (6, 8) has length 10,
    // so the scale is 0.5 and the result (3, 4).
    const float scale = MAX_PUSH_SPEED / sideways;
    v.x *= scale;
    v.z *= scale;
    rb.SetVelocity(v);
}

glm::vec3 MvtController::SlideOffDirection(glm::vec3 self, glm::vec3 below, glm::vec3 forward) {
    if (self.y - below.y < ON_HEAD_HEIGHT) return glm::vec3(0.f);
    glm::vec3 away(self.x - below.x, 0.f, self.z - below.z);
    // With the two centres in line there is no direction to normalise, so forward is used, and the
    // X axis if forward is vertical too.
    if (glm::dot(away, away) < 1e-6f) away = glm::vec3(forward.x, 0.f, forward.z);
    if (glm::dot(away, away) < 1e-6f) away = glm::vec3(1.f, 0.f, 0.f);
    return glm::normalize(away);
}

glm::vec3 MvtController::SlideOff() const {
    if (!_slidesOffBodies) return glm::vec3(0.f);
    const ash::RigidBody* own = _rb.Get();
    if (!own) return glm::vec3(0.f);
    glm::vec3 slide(0.f);
    // Each body stood on adds one unit direction, so pushes from opposite sides cancel and similar
    // ones add up. A single body at a 0.02 s step gives 3 * 0.02 = 0.06 m.
    for (const ash::Ref<ash::RigidBody>& other : _touching)
        if (const ash::RigidBody* body = other.Get())
            slide += SlideOffDirection(own->Position(), body->Position(), GetNode().Forward());
    return slide * (SLIDE_OFF_SPEED * GetTime().FixedDelta());
}

void MvtController::OnCollisionEnter(const ash::Collision& collision) {
    if (!_slidesOffBodies || !collision.body || !collision.body->GetNode().GetComponent<IDamageable>()) return;
    // A body already listed must not take a second slot, or its slide would count twice.
    for (ash::Ref<ash::RigidBody>& slot : _touching)
        if (slot.Get() == collision.body) return;
    // A slot is free when its reference is empty; when all four are taken, the new contact is
    // ignored.
    for (ash::Ref<ash::RigidBody>& slot : _touching)
        if (!slot.Get()) {
            slot = collision.body;
            return;
        }
}

void MvtController::OnCollisionExit(const ash::Collision& collision) {
    for (ash::Ref<ash::RigidBody>& slot : _touching)
        if (slot.Get() == collision.body) slot = nullptr;
}

void MvtController::MovePosition(glm::vec3 direction, glm::vec3 extra) {
    // The direction is not normalised, so its length scales the speed: length 0.5 at speed 10 and
    // a 0.02 s step moves 0.1 m.
    const glm::vec3 step = direction * speedPlayer * GetTime().FixedDelta() + extra;
    if (ash::RigidBody* rb = _rb.Get())
        rb->MovePosition(rb->Position() + step);
    else
        GetNode().SetPosition(GetNode().Position() + step);
}

glm::quat MvtController::TurnTowards(glm::quat current, glm::vec3 direction, float maxDegrees) {
    // Only the length is changed here: a vertical part in the direction would tilt the target
    // rotation.
    const glm::vec3 flat = glm::normalize(direction);
    // Looking along `flat` with the world's up: the rotation whose +Z is `flat`.
    const glm::quat target = glm::quatLookAtLH(flat, glm::vec3(0.f, 1.f, 0.f));
    // A quaternion and its negative are the same rotation, so the sign is dropped to measure the
    // shorter angle.
    const float dot = std::abs(glm::dot(current, target));
    if (dot > 0.999999f) return target;
    const float angle = glm::degrees(2.f * std::acos(std::min(dot, 1.f)));
    if (angle <= 0.f) return target;
    // A target 90 degrees away with a limit of 25 is approached by 25/90, about 0.28 of the way;
    // one 10 degrees away is reached in this step.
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
