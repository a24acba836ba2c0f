/*
 * Turns key, pad and stick input into one command per frame and applies it to the buttons under
 * this group's node. Enabled groups share one list ordered by when they were enabled, and only the
 * newest active one in a scene acts. Each update reads the input, applies the command if this
 * group may act, repairs a focus that has become unusable and then places the ring. The focus is a
 * Ref that can go empty between frames, so it is tested before each use.
 */
#include "game/ui/FocusGroup.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VXManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kestrune {
namespace {

// Every group that is shown, oldest first. Groups of several scenes (tests, simulators) share the list;
// each scene only ever looks at its own.
std::vector<ash::Ref<FocusGroup>>& Shown() {
    // Built on first use, so the list exists whichever group is enabled first.
    static std::vector<ash::Ref<FocusGroup>> groups;
    return groups;
}

const ash::RectTransform* RectOf(const ash::Button& button) { return button.GetNode().GetComponent<ash::RectTransform>(); }

}  // namespace

FocusGroup* FocusGroup::Top(const ash::Scene& scene) {
    std::vector<ash::Ref<FocusGroup>>& groups = Shown();
    // Dead entries go first, because the loop below uses each pointer without a null test.
    std::erase_if(groups, [](const ash::Ref<FocusGroup>& g) { return g == nullptr; });
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (FocusGroup* group = it->Get(); group->GetScene() == &scene && group->IsActiveAndEnabled()) return group;
    return nullptr;
}

void FocusGroup::OnEnable() {
    std::vector<ash::Ref<FocusGroup>>& groups = Shown();
    // Removing this group before adding it keeps it in the list once and moves a screen that is
    // shown again to the newest place.
    std::erase_if(groups, [this](const ash::Ref<FocusGroup>& g) { return g == nullptr || g.Get() == this; });
    groups.push_back(this);
    _openedAt = GetTime().RealTime();
    _focused = nullptr;
    _ringShown = false;
    _stickHeld = true;  // a stick already pushed when the screen opens must be let go first
    if (ash::RectTransform* r = ring.Get()) r->GetNode().SetActive(false);
}

void FocusGroup::OnDisable() {
    std::erase_if(Shown(), [this](const ash::Ref<FocusGroup>& g) { return g == nullptr || g.Get() == this; });
}

// With no publisher root nothing counts as covering the game, so the keys work without the
// publisher layer.
bool FocusGroup::CoveredByPublisher() const {
    const GameUtils::VXManager* root = VXMANAGER().Get();
    if (!root) return false;
    const GameUtils::SettingManager* settings = root->settingManager().Get();
    const GameUtils::GdprManager* consent = root->gdprManager().Get();
    const GameUtils::AdsManager* ads = root->adsManager().Get();
    return (settings && settings->IsShown()) || (consent && consent->IsShown()) ||
           (ads && ads->IsInterstitialOrRewardedVisible());
}

void FocusGroup::OnUpdate() {
    ash::Scene* scene = GetScene();
    ash::Input* input = scene ? scene->GetSystem<ash::Input>() : nullptr;
    if (!input) return;
    // Read before the checks below, even when the command will be dropped, so the stick's held
    // state stays true to the stick. A push made while the screen is covered or just opened is
    // used up and doesn't fire later.
    const Command command = ReadCommand(*input);
    const bool fresh = GetTime().RealTime() - _openedAt < OPEN_GRACE;
    if (command != Command::None && !fresh && Top(*scene) == this && !CoveredByPublisher()) Apply(command);
    // A focused button that was hidden or disabled hands the focus to the default one while the
    // ring is in use; otherwise the focus is dropped.
    if (_focused && !Focusable(*_focused)) _focused = _ringShown ? DefaultButton() : nullptr;
    PlaceRing();
}

// The order of the tests is the priority: confirm, back, the arrows and cross, then the stick. An
// early return leaves the stick's held state as it was.
FocusGroup::Command FocusGroup::ReadCommand(const ash::Input& input) {
    using ash::GamepadButton;
    using ash::Key;
    auto key = [&](Key a, Key b) { return input.KeyPressed(a) || input.KeyPressed(b); };
    if (key(Key::Enter, Key::Space) || input.GamepadPressed(GamepadButton::A) ||
        input.GamepadPressed(GamepadButton::Start))
        return Command::Confirm;
    if (input.KeyPressed(Key::Escape) || input.GamepadPressed(GamepadButton::B) ||
        input.GamepadPressed(GamepadButton::Back))
        return Command::Back;
    if (key(Key::Up, Key::W) || input.GamepadPressed(GamepadButton::DpadUp)) return Command::Up;
    if (key(Key::Down, Key::S) || input.GamepadPressed(GamepadButton::DpadDown)) return Command::Down;
    if (key(Key::Left, Key::A) || input.GamepadPressed(GamepadButton::DpadLeft)) return Command::Left;
    if (key(Key::Right, Key::D) || input.GamepadPressed(GamepadButton::DpadRight)) return Command::Right;
    // The pad's vertical axis points down.
    const glm::vec2 stick(input.GamepadAxisValue(ash::GamepadAxis::LeftX), -input.GamepadAxisValue(ash::GamepadAxis::LeftY));
    const float strongest = std::max(std::abs(stick.x), std::abs(stick.y));
    // Two thresholds keep a trembling stick from repeating. A push to 0.7 gives one command,
    // falling to 0.5 and rising to 0.7 again gives none, and only after dropping below 0.3 does
    // the next push count.
    if (strongest < STICK_RELEASE) _stickHeld = false;
    if (_stickHeld || strongest < STICK_PRESS) return Command::None;
    _stickHeld = true;
    // The stronger axis wins, and an exact diagonal counts as up or down.
    if (std::abs(stick.x) > std::abs(stick.y)) return stick.x > 0.f ? Command::Right : Command::Left;
    return stick.y > 0.f ? Command::Up : Command::Down;
}

bool FocusGroup::Apply(Command command) {
    switch (command) {
        case Command::None: return false;
        case Command::Back: {
            ash::Button* back = backButton.Get();
            // The same test as TakesBack. It asks nothing about the button's size, unlike
            // Focusable.
            if (!back || !back->GetNode().ActiveInHierarchy() || !back->Interactable()) return false;
            back->Click();
            return true;
        }
        case Command::Confirm: {
            ash::Button* target = _focused && Focusable(*_focused) ? _focused.Get() : DefaultButton();
            if (!target) return false;
            // Focused before the click, since the click's handler may close this screen; the
            // target isn't touched afterwards.
            Focus(target);
            target->Click();
            return true;
        }
        default: break;
    }
    ash::Button* from = _focused && Focusable(*_focused) ? _focused.Get() : nullptr;
    // The first move only shows where the focus is.
    if (!from || !_ringShown) {
        Focus(from ? from : DefaultButton());
        // False when the screen has no button to focus.
        return _focused != nullptr;
    }
    const glm::vec2 direction = command == Command::Up     ? glm::vec2(0.f, 1.f)
                                : command == Command::Down ? glm::vec2(0.f, -1.f)
                                : command == Command::Left ? glm::vec2(-1.f, 0.f)
                                                           : glm::vec2(1.f, 0.f);
    ash::Button* next = Neighbour(*from, direction);
    if (!next) return false;
    Focus(next);
    return true;
}

// The one place that sets focus and ring together; null clears both. The ring moves at once
// instead of waiting for the next update.
void FocusGroup::Focus(ash::Button* button) {
    _focused = button;
    _ringShown = button != nullptr;
    PlaceRing();
}

bool FocusGroup::TakesBack() const {
    const ash::Button* back = backButton.Get();
    return back && back->GetNode().ActiveInHierarchy() && back->Interactable();
}

// A button passing this test has a RectTransform with a real area, which lets Neighbour and
// PlaceRing use RectOf without a null test.
bool FocusGroup::Focusable(const ash::Button& button) const {
    const ash::RectTransform* rect = RectOf(button);
    return button.GetNode().ActiveInHierarchy() && button.Interactable() && rect && rect->WorldRect().size.x > 0.f &&
           rect->WorldRect().size.y > 0.f;
}

// Falls back to the first usable button in the subtree, leaving out the back button so that a
// confirm with no focus can't press it by accident. Null when nothing else is usable.
ash::Button* FocusGroup::DefaultButton() const {
    if (ash::Button* first = firstSelected.Get(); first && Focusable(*first)) return first;
    std::vector<ash::Button*> buttons;
    GetNode().FindAllInSubtree(buttons);
    for (ash::Button* b : buttons)
        if (b != backButton.Get() && Focusable(*b)) return b;
    return nullptr;
}

// Picks the lowest score among the buttons ahead, or null at the edge, as the focus doesn't wrap
// round. `from` must have a RectTransform. Going down, a button 100 straight below scores 100,
// while one 60 below and 50 to the side scores 60 + 2 * 50 = 160 and loses.
ash::Button* FocusGroup::Neighbour(const ash::Button& from, glm::vec2 direction) const {
    const glm::vec2 at = RectOf(from)->WorldRect().Center();
    std::vector<ash::Button*> buttons;
    GetNode().FindAllInSubtree(buttons);
    ash::Button* best = nullptr;
    float bestScore = 0.f;
    for (ash::Button* b : buttons) {
        if (b == &from || !Focusable(*b)) continue;
        const glm::vec2 offset = RectOf(*b)->WorldRect().Center() - at;
        const float along = glm::dot(offset, direction);
        // Drops buttons behind and those level with this one, where rounding could leave a tiny
        // positive distance.
        if (along <= 1.f) continue;
        // Straight ahead beats off to the side: a button two rows down in the same column loses to the
        // one just below, and the one just below beats a nearer one off to the side.
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + 2.f * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

// Run on each update, so the ring follows a button that moves or changes size, and hides when the
// focus is lost.
void FocusGroup::PlaceRing() {
    ash::RectTransform* r = ring.Get();
    if (!r) return;
    ash::Button* focused = _focused.Get();
    const bool shown = _ringShown && focused && Focusable(*focused);
    if (r->GetNode().ActiveSelf() != shown) r->GetNode().SetActive(shown);
    if (!shown) return;
    const ash::RectTransform* parent =
        r->GetNode().Parent() ? r->GetNode().Parent()->GetComponent<ash::RectTransform>() : nullptr;
    const glm::vec2 origin = parent ? parent->WorldRect().min : glm::vec2(0.f);
    const ash::Rect& target = RectOf(*focused)->WorldRect();
    // Both anchors sit on the parent's minimum corner, so the offset is measured from there. With
    // that corner at (100, 40) and a button centred at (960, 540), the ring goes to (860, 500); a
    // 200 by 80 button with padding 20 gets a 240 by 120 ring.
    r->anchorMin = r->anchorMax = glm::vec2(0.f);
    r->pivot = glm::vec2(0.5f);
    r->anchoredPosition = target.Center() - origin;
    r->sizeDelta = target.size + glm::vec2(2.f * ringPadding);
}

}  // namespace Kestrune
