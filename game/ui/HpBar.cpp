/*
 * Chains two fill tweens: UpdateBar moves the front image, and its completion calls FollowTo for
 * the back image. Tweens are looked up by their image, which is how a new update finds the one
 * still running. Without a tween system both fills jump to the value.
 */
#include "game/ui/HpBar.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TargetAdapters.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/Cam.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Kestrune {

float HpBar::Fraction(float baseHealth, float newHealth) {
    // Written as a negated test so that a NaN base is also caught. Otherwise 30 of 120 gives 0.25
    // and 150 of 120 is held at 1.
    if (!(baseHealth > 0.f) || !std::isfinite(newHealth)) return 0.f;
    return std::clamp(newHealth / baseHealth, 0.f, 1.f);
}

void HpBar::UpdateBar(float baseHealth, float newHealth) {
    const float value = Fraction(baseHealth, newHealth);
    ash::UIImage* direct = directFill.Get();
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (!tweens) {
        if (direct) direct->fillAmount = value;
        if (ash::UIImage* follow = followFill.Get()) follow->fillAmount = value;
        return;
    }
    if (!direct) {
        FollowTo(value);
        return;
    }
    // Finishing the old move also runs its completion, so the back fill is sent to the old value
    // before the new move starts.
    tweens->KillKey(direct, true);
    ash::Ref<HpBar> self = this;
    ash::TweenFillAmount(*tweens, *direct, value, DIRECT_TIME).SetEase(ash::Ease::Linear).OnComplete([self, value] {
        if (HpBar* bar = self.Get()) bar->FollowTo(value);
    });
}

void HpBar::FollowTo(float value) {
    ash::UIImage* follow = followFill.Get();
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (!follow || !tweens) return;
    tweens->KillKey(follow, true);
    // After a single hit the back fill waits for the front's 0.1 s, holds 0.25 s and moves for
    // 0.15 s, meeting it 0.5 s after the hit.
    ash::TweenFillAmount(*tweens, *follow, value, FOLLOW_TIME).SetEase(ash::Ease::Linear).SetDelay(FOLLOW_DELAY);
}

void HpBar::OnUpdate() {
    const Cam* cam = CAM().Get();
    const ash::Camera* camera = cam ? cam->vxCamera.Get() : nullptr;
    if (!camera) return;
    ash::Node& node = GetNode();
    const glm::vec3 at = node.Position();
    glm::vec3 away = at - camera->GetNode().Position();
    // Height is ignored so the bar stays upright. A camera straight above or below then leaves no
    // direction to turn to, and the bar keeps its rotation.
    away.y = 0.f;
    if (glm::dot(away, away) < 1e-8f) return;
    // A world-space canvas reads from the side its forward axis points away from, so the bar turns its
    // back to the camera to show its face (and its fill running the right way).
    node.LookAt(at + away, glm::vec3(0.f, 1.f, 0.f));
}

void HpBar::OnDestroyNotQuitting() {
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (!tweens) return;
    if (ash::UIImage* direct = directFill.Get()) tweens->KillKey(direct);
    if (ash::UIImage* follow = followFill.Get()) tweens->KillKey(follow);
}

}  // namespace Kestrune
