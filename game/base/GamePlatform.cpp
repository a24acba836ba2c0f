/*
 * Keeps `_keyboard` non-null from construction on, so Keyboard() can dereference it unchecked,
 * while the preference store starts unset and must be wired before Prefs() is called.
 */
#include "game/base/GamePlatform.h"

#include "engine/core/Assert.h"
#include "game/base/Keyboard.h"

namespace Kestrune {

GamePlatform::GamePlatform() : _keyboard(std::make_unique<HeadlessKeyboard>()) {}
// Defined here because the header only forward-declares IKeyboardProvider, and unique_ptr needs
// the complete type to delete it.
GamePlatform::~GamePlatform() = default;

ash::PrefStore& GamePlatform::Prefs() const {
    ASH_ASSERT(_prefs != nullptr);
    return *_prefs;
}

void GamePlatform::SetKeyboard(std::unique_ptr<IKeyboardProvider> keyboard) {
    _keyboard = keyboard ? std::move(keyboard) : std::make_unique<HeadlessKeyboard>();
}

bool GamePlatform::IsStoreBuild() {
#ifdef KESTRUNE_STORE_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace Kestrune
