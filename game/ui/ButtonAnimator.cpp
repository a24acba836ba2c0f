/*
 * Runs a colour tween on an image passed in by the caller. The tween is bound to that image's
 * node, and the kill finds it again through the same node, so both calls must be given the same
 * image.
 */
#include "game/ui/ButtonAnimator.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace Kestrune {

glm::vec4 ButtonAnimator::Key(size_t index) const {
    if (tweenGradiant.keys.empty()) return glm::vec4(1.f);
    // An index past the end takes the last key, so a gradient of one key pulses between two equal
    // colours.
    return tweenGradiant.keys[std::min(index, tweenGradiant.keys.size() - 1)].color;
}

void ButtonAnimator::ActivateButtonAnimation(ash::UIImage& image) {
    image.color = Key(0);
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (!tweens) return;
    ash::Ref<ash::UIImage> target = &image;
    tweens->Value(Key(0), Key(1), tweenDuration, [target](glm::vec4 c) {
              if (ash::UIImage* i = target.Get()) i->color = c;
          })
        .SetEase(buttonEase)
        .SetLoops(repeatCount, loopType)
        .BindLifetime(image.GetNode());
}

void ButtonAnimator::KillButtonAnimation(ash::UIImage& image) {
    if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>()) tweens->KillBound(image.GetNode());
    // Set after the kill, as a pulse still running would write over it.
    image.color = Key(0);
}

}  // namespace Kestrune
