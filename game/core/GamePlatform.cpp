/*
 * Keeps the device facilities in one process-wide set of slots that every static accessor goes
 * through. The slots are built on the first call, with a headless keyboard and default facts, and
 * the setters replace them one at a time.
 */
#include "game/core/GamePlatform.h"

#include "engine/core/Assert.h"
#include "game/core/Keyboard.h"

namespace Kestrune {
namespace {

struct Slots {
    ash::PrefStore* prefs = nullptr;
    ScreenSize screen;
    AppFacts app;
    std::unique_ptr<IKeyboardProvider> keyboard = std::make_unique<HeadlessKeyboard>();
    // Only the starting value comes from the build kind; SetDevelopmentBuild can change it later
    // without affecting IsStoreBuild.
    bool development = !GamePlatform::IsStoreBuild();
};

Slots& State() {
    static Slots slots;
    return slots;
}

}  // namespace

ash::PrefStore& GamePlatform::Prefs() {
    ASH_ASSERT(State().prefs != nullptr);
    return *State().prefs;
}

bool GamePlatform::HasPrefs() { return State().prefs != nullptr; }
void GamePlatform::SetPrefs(ash::PrefStore* store) { State().prefs = store; }

ScreenSize GamePlatform::Screen() { return State().screen; }
void GamePlatform::SetScreen(ScreenSize size) { State().screen = size; }

IKeyboardProvider& GamePlatform::Keyboard() { return *State().keyboard; }

void GamePlatform::SetKeyboard(std::unique_ptr<IKeyboardProvider> keyboard) {
    // The slot is never left empty, so Keyboard() can dereference it unchecked. Replacing the
    // keyboard destroys the old one, and references obtained earlier end with it.
    State().keyboard = keyboard ? std::move(keyboard) : std::make_unique<HeadlessKeyboard>();
}

const AppFacts& GamePlatform::App() { return State().app; }
void GamePlatform::SetApp(AppFacts facts) { State().app = std::move(facts); }

bool GamePlatform::IsStoreBuild() {
#ifdef KESTRUNE_STORE_BUILD
    return true;
#else
    return false;
#endif
}

bool GamePlatform::IsDevelopmentBuild() { return State().development; }
void GamePlatform::SetDevelopmentBuild(bool development) { State().development = development; }

}  // namespace Kestrune
