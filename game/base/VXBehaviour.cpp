/*
 * Ties a component to its scene's GameContext and builds service access, device access and
 * keyboard requests on that link. Without a context, Services() yields an empty set while
 * Platform() asserts. A keyboard request stores its callback, opens the keyboard and starts a
 * routine that polls it once per frame until it closes.
 */
#include "game/base/VXBehaviour.h"

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"

namespace Kestrune {

GameContext* VXBehaviour::Context() const {
    // A component never changes scene (clones start uncached), so the first lookup holds for its life.
    if (!_context)
        if (ash::Scene* scene = GetScene()) _context = &GameContext::Of(*scene);
    return _context;
}

GamePlatform& VXBehaviour::Platform() const {
    GameContext* context = Context();
    ASH_ASSERT(context != nullptr);
    return context->platform;
}

const GameServices& VXBehaviour::Services() const {
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no context.
    static const GameServices none;
    const GameContext* context = Context();
    return context ? context->services : none;
}

void VXBehaviour::OnCreate() {
    if (GameContext* context = Context()) context->DiscoverServices(*GetScene());
}

void VXBehaviour::OnQuit() { isQuitting = true; }

// Depends on OnQuit having set the flag beforehand; otherwise the clean-up hook runs.
void VXBehaviour::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

void VXBehaviour::InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme) {
    RunAfter(delay, std::move(callback), unscaleTIme);
}

float VXBehaviour::ScreenScaleW() const { return float(Platform().Screen().width) / REFERENCE_WIDTH; }
float VXBehaviour::ScreenScaleH() const { return float(Platform().Screen().height) / REFERENCE_HEIGHT; }

void VXBehaviour::OpenKeyboard(std::function<void(const std::string&)> callback, const std::string& text,
                               KeyboardKind keyboardType, bool autocorrection, bool multiline, bool secure,
                               bool alert, const std::string& textPlaceholder, int characterLimit) {
    // Overwriting `_keyboardAction` and then `_keyboard` retires the previous request: its routine
    // keeps waiting on the old keyboard, then finds it is no longer the current one. If the
    // provider returns nullptr, no routine starts and the callback is not called.
    _keyboardAction = std::move(callback);
    KeyboardRequest request{text,  keyboardType, autocorrection, multiline, secure,
                            alert, textPlaceholder, characterLimit};
    _keyboard = Platform().Keyboard().Open(request);
    if (_keyboard) StartRoutine(WaitKeyboardDone(_keyboard));
}

// Takes the keyboard by value so the coroutine holds its own share across suspensions; a reference
// to `_keyboard` would always compare equal below.
ash::Routine VXBehaviour::WaitKeyboardDone(std::shared_ptr<ash::TextKeyboard> keyboard) {
    while (keyboard->Active()) co_await ash::NextFrame{};
    // A keyboard replaced by a newer one while it was open reports to nobody.
    if (keyboard != _keyboard) co_return;
    if (keyboard->Status() == KeyboardStatus::Done && _keyboardAction) _keyboardAction(keyboard->Text());
}

}  // namespace Kestrune
