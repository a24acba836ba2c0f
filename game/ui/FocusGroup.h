#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec2.hpp>

namespace ash {
class Input;
class Scene;
}  // namespace ash

namespace Kestrune {

/// Keyboard and gamepad control of a screen's buttons: the arrows (or WASD, the pad's cross or left stick)
/// move a focus ring to the nearest shown button in that direction, Enter / Space / pad A or Start press
/// the focused one (the first-selected one before any move), and Escape / pad B or Back press the back
/// button. Put one on each menu's root; the screen opened last among those shown takes the keys (from a
/// moment after it opened), and none does while a publisher panel or an advert covers the game.
class FocusGroup : public VXBehaviour {
    ASH_COMPONENT(FocusGroup)

    /// Real seconds after a screen opens before it takes keys: the press that opened it, and the buttons
    /// still being hammered in the fight that just ended, belong to what came before.
    static constexpr double OPEN_GRACE = 0.3;
    /// Stick deflection that counts as a press, and the one below which it counts as let go.
    static constexpr float STICK_PRESS = 0.6f;
    static constexpr float STICK_RELEASE = 0.3f;

    /// Focused first, and pressed by a confirm before any move.
    ash::Ref<ash::Button> firstSelected;
    /// Pressed by the back keys; none: the back keys are left to the program (home: quit).
    ash::Ref<ash::Button> backButton;
    /// Moved over the focused button, shown from the first key press on; optional.
    ash::Ref<ash::RectTransform> ring;
    /// How far the ring reaches beyond the button, canvas units.
    float ringPadding = 20.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, firstSelected);
        ASH_FIELD(f, backButton);
        ASH_FIELD(f, ring);
        ASH_FIELD(f, ringPadding);
    }

    enum class Command { None, Up, Down, Left, Right, Confirm, Back };

    /// The group that takes the keys in `scene` now, or none.
    static FocusGroup* Top(const ash::Scene& scene);
    /// What this frame's input asks of a screen (the stick counts once per push).
    Command ReadCommand(const ash::Input& input);
    /// Carries out one command; true when it did something.
    bool Apply(Command command);

    ash::Button* Focused() const { return _focused.Get(); }
    void Focus(ash::Button* button);
    /// Whether the back keys belong to this screen.
    bool TakesBack() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool Focusable(const ash::Button& button) const;
    ash::Button* DefaultButton() const;
    ash::Button* Neighbour(const ash::Button& from, glm::vec2 direction) const;
    void PlaceRing();
    bool CoveredByPublisher() const;

    ash::Ref<ash::Button> _focused;
    bool _ringShown = false;
    bool _stickHeld = false;
    double _openedAt = 0.0;
};

}  // namespace Kestrune
