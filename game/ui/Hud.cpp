/*
 * Slides a panel between marker nodes while rolling it. Showing takes two legs, to the halfway
 * marker and on to the end one; hiding slides to the halfway marker and then jumps to the parked
 * place. Both begin with SoftResetHUD, which finishes running tweens and raises a generation
 * number. Completion callbacks compare that number with the one they captured, so an interrupted
 * slide can't continue into the new one.
 */
#include "game/ui/Hud.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace Kestrune {
namespace {

ash::TweenSystem* Tweens(const ash::Node& node) {
    return node.GetScene() ? node.GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
}

// The panel lives in the interface, where a node's place is its layout offset: the anchors are sibling
// nodes whose offsets mark the parked, halfway and shown places.
glm::vec2 PlaceOf(const ash::Node& node) {
    const ash::RectTransform* rect = node.GetComponent<ash::RectTransform>();
    return rect ? rect->anchoredPosition : glm::vec2(node.LocalPosition());
}

// The fallback for nodes outside the interface keeps their depth.
void Place(ash::Node& node, glm::vec2 at) {
    if (ash::RectTransform* rect = node.GetComponent<ash::RectTransform>()) rect->anchoredPosition = at;
    else node.SetLocalPosition({at.x, at.y, node.LocalPosition().z});
}

/// Slides `node` to `to` in `seconds`, linear, then calls `done`.
void Slide(ash::TweenSystem& tweens, ash::Node& node, glm::vec2 to, float seconds, std::function<void()> done = {}) {
    ash::Ref<ash::Node> target = &node;
    auto tween = tweens.Value(PlaceOf(node), to, seconds, [target](glm::vec2 v) {
                           if (ash::Node* n = target.Get()) Place(*n, v);
                       })
                     .SetEase(ash::Ease::Linear)
                     .BindLifetime(node);
    if (done) tween.OnComplete(std::move(done));
}

}  // namespace

void Hud::OnCreate() {
    VXBehaviour::OnCreate();
    ShowEvolution(false);
}

void Hud::ShowEvolution(bool show) {
    if (ash::Button* button = evolveButton.Get()) button->GetNode().SetActive(show);
}

void Hud::SoftResetHUD() {
    // Completing the slide must not start its next leg or its reset: those belong to the slide cut short.
    ++_generation;
    ash::Node* holder = holderR.Get();
    if (!holder) return;
    if (ash::TweenSystem* tweens = Tweens(*holder)) {
        // The slide is a plain value tween that is tied to the holder only by its binding, so it
        // has to be ended through that.
        tweens->KillBound(*holder, true);
        tweens->Kill(*holder, true);
    }
}

void Hud::ResetHUD() {
    // Must come first: completing a tween writes its end value, which would otherwise undo the
    // place and rotation set below.
    SoftResetHUD();
    ash::Node* holder = holderR.Get();
    if (!holder) return;
    if (const ash::Node* park = hidePoint.Get()) Place(*holder, PlaceOf(*park));
    holder->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

void Hud::Roll(float legs) {
    ash::Node* holder = holderR.Get();
    ash::TweenSystem* tweens = holder ? Tweens(*holder) : nullptr;
    if (!tweens) return;
    // The loop time is divided by the step count, so the whole roll lasts `legs` times the
    // duration and ends together with the slide.
    tweens->RotateBy(*holder, {0.f, 0.f, ROLL_STEP_DEGREES}, duration * legs / ROLL_STEPS)
        .SetEase(ash::Ease::Linear)
        .SetLoops(ROLL_STEPS, ash::LoopType::Incremental)
        .BindLifetime(*holder);
}

void Hud::ShowHUD() {
    SoftResetHUD();
    ash::Node* holder = holderR.Get();
    const ash::Node* mid = midPointR.Get();
    const ash::Node* end = endPointR.Get();
    if (!holder || !mid || !end) return;
    ash::TweenSystem* tweens = Tweens(*holder);
    if (!tweens) {
        Place(*holder, PlaceOf(*end));
        return;
    }
    ash::Ref<Hud> hud = this;
    ash::Ref<ash::Node> self = holder;
    const glm::vec2 to = PlaceOf(*end);
    const float leg = duration;
    // Captured after SoftResetHUD has raised it. If this show holds 5 and a hide raises it to 6
    // mid-slide, the completed first leg sees 5 against 6 and starts no second leg.
    const int generation = _generation;
    Slide(*tweens, *holder, PlaceOf(*mid), leg, [hud, self, to, leg, generation] {
        if (!hud || hud->_generation != generation) return;
        if (ash::Node* h = self.Get())
            if (ash::TweenSystem* t = Tweens(*h)) Slide(*t, *h, to, leg);
    });
    Roll(2.f);
}

void Hud::HideHUD() {
    SoftResetHUD();
    ash::Node* holder = holderR.Get();
    const ash::Node* mid = midPointR.Get();
    ash::TweenSystem* tweens = holder ? Tweens(*holder) : nullptr;
    // When the slide can't run, the panel is parked at once, so hiding still takes effect.
    if (!holder || !mid || !tweens) {
        ResetHUD();
        return;
    }
    ash::Ref<Hud> self = this;
    const int generation = _generation;
    Slide(*tweens, *holder, PlaceOf(*mid), duration, [self, generation] {
        if (Hud* hud = self.Get(); hud && hud->_generation == generation) hud->ResetHUD();
    });
    // One leg, against two for showing, because the way from the halfway marker to the parked
    // place is a jump.
    Roll(1.f);
}

}  // namespace Kestrune
