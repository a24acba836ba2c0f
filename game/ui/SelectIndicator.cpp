/*
 * Shows or hides an arrow and a ring by the ghost's distance. OnStart records the arrow's rest
 * position and hides both; after that OnUpdate measures the distance each frame and acts only when
 * the _isActivated flag flips, so the endless bounce starts once per approach. Without a player or
 * ghost the last state stays.
 */
#include "game/ui/SelectIndicator.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/Player.h"
#include "game/entities/PlayerGhost.h"

#include <glm/geometric.hpp>

namespace Kestrune {

void SelectIndicator::OnStart() {
    // Must come before StopIndicator, which writes _initArrowPos back to the arrow.
    if (const ash::Node* a = arrow.Get()) _initArrowPos = a->Position();
    StopIndicator();
}

void SelectIndicator::OnUpdate() {
    Player* player = PLAYER().Get();
    const PlayerGhost* ghost = player ? player->playerGhost() : nullptr;
    if (!ghost) return;
    const float distance = glm::distance(ghost->GetNode().Position(), GetNode().Position());
    if (!_isActivated && distance < distanceToActivate) {
        _isActivated = true;
        ActivateIndicator();
    }
    if (_isActivated && distance > distanceToActivate) {
        _isActivated = false;
        StopIndicator();
    }
}

void SelectIndicator::ActivateIndicator() {
    ash::Node* a = arrow.Get();
    if (a) a->SetActive(true);
    if (ash::Node* ring = vfxCircle.Get()) ring->SetActive(true);
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (!a || !tweens) return;
    // Measured from the rest position: at y 2 the arrow swings between 2 and 2.5 with the default
    // height.
    glm::vec3 top = _initArrowPos;
    top.y += bounceYaltitude;
    tweens->MoveAxes(*a, top, ash::kAxisY, bounceSpeed).SetEase(ash::Ease::Linear).SetLoops(-1, ash::LoopType::Yoyo).BindLifetime(*a);
}

void SelectIndicator::StopIndicator() {
    if (ash::Node* a = arrow.Get()) {
        // The endless tween goes first, or it would move the arrow off its rest position again.
        if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>()) tweens->Kill(*a, false);
        a->SetPosition(_initArrowPos);
        a->SetActive(false);
    }
    if (ash::Node* ring = vfxCircle.Get()) ring->SetActive(false);
}

}  // namespace Kestrune
