#pragma once
// The on-screen text keyboard, as the game reaches it: a provider opens one keyboard model per request
// (the engine's text field with confirm and cancel). The user-interface layer provides the device's own;
// HeadlessKeyboard stands in for it in headless runs and tests, where the test (or the demo script) types,
// confirms or cancels.
#include "engine/ui/TextKeyboard.h"

#include <memory>

namespace Kestrune {

using ash::KeyboardKind;
using ash::KeyboardRequest;
using ash::KeyboardStatus;

class IKeyboardProvider {
public:
    virtual ~IKeyboardProvider() = default;
    /// Opens a keyboard for `request`; nullptr when the device has none to open. The caller shares
    /// ownership of the returned keyboard with the provider.
    virtual std::shared_ptr<ash::TextKeyboard> Open(const KeyboardRequest& request) = 0;
};

/// A keyboard with no screen: each request opens a fresh keyboard that stays visible until it is
/// confirmed, cancelled or loses focus.
class HeadlessKeyboard final : public IKeyboardProvider {
public:
    std::shared_ptr<ash::TextKeyboard> Open(const KeyboardRequest& request) override;
    /// The keyboard opened last, or nullptr.
    ash::TextKeyboard* Current() const { return _current.get(); }
    int OpenCount() const { return _openCount; }

private:
    std::shared_ptr<ash::TextKeyboard> _current;
    int _openCount = 0;
};

}  // namespace Kestrune
