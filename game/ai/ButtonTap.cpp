#include "game/ai/ButtonTap.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Kestrune {
namespace {

/// A finger of its own, so a tap never mixes with a real pointer held down at the same time.
constexpr int kTapPointer = 7001;

const ash::Canvas* CanvasOf(const ash::Node& node) {
    for (const ash::Node* n = &node; n; n = n->Parent())
        if (const auto* canvas = n->GetComponent<ash::Canvas>()) return canvas;
    return nullptr;
}

/// Scaled to nothing on some axis, itself or a box it sits in (a button hidden until it pops in): the
/// interface lays it out as nothing, so it takes no tap.
bool Collapsed(const ash::Node& button, const ash::Canvas& canvas) {
    for (const ash::Node* n = &button; n; n = n->Parent()) {
        if (n->GetComponent<ash::RectTransform>() && (n->LocalScale().x == 0.f || n->LocalScale().y == 0.f))
            return true;
        if (n == &canvas.GetNode()) break;
    }
    return false;
}

}  // namespace

bool TapButton(ash::Scene& scene, ash::Button& button) {
    ash::UISystem* ui = scene.GetSystem<ash::UISystem>();
    const ash::Canvas* canvas = CanvasOf(button.GetNode());
    const auto* rect = button.GetNode().GetComponent<ash::RectTransform>();
    if (!ui || !canvas || !rect || canvas->mode != ash::CanvasMode::ScreenSpace || !button.GetNode().ActiveInHierarchy())
        return false;
    // Nothing to tap (and no layout, the costliest part of a tap, while the bot waits for it to appear).
    if (Collapsed(button.GetNode(), *canvas)) return false;
    // A screen shown since the last frame has not been laid out yet.
    ui->Layout(scene);
    const glm::vec2 at = rect->WorldRect().Center() * ui->ScaleFactor(*canvas);
    bool clicked = false;
    const ash::EventToken token = button.onClick.Subscribe([&clicked] { clicked = true; });
    ui->HandlePointer(scene, ash::PointerEvent{kTapPointer, ash::PointerPhase::Down, at});
    ui->HandlePointer(scene, ash::PointerEvent{kTapPointer, ash::PointerPhase::Up, at});
    button.onClick.Unsubscribe(token);
    return clicked;
}

}  // namespace Kestrune
