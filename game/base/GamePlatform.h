#pragma once
// The device facilities of one game session: the preference store, the screen size, the on-screen keyboard,
// facts about the application and the build. The session (or a test) fills them in before the scene loads;
// every component reaches them through its scene's GameContext.
#include "engine/prefs/PrefStore.h"
#include "game/base/GameConfig.h"

#include <memory>
#include <string>

namespace Kestrune {

class IKeyboardProvider;

/// Screen size in pixels, as the application window (or the headless setting) reports it.
struct ScreenSize {
    int width = GameConfig::REFERENCE_WIDTH;
    int height = GameConfig::REFERENCE_HEIGHT;
};

/// Facts about the application and the device, as the platform reports them.
struct AppFacts {
    std::string version = "0.1.0";
    std::string bundleId = "com.kestrune.arena";
    /// Stable identifier of the device; empty when the platform gives none.
    std::string deviceId;
    /// The device's interface language as an English name ("French"); empty when unknown.
    std::string systemLanguage;
};

class GamePlatform {
public:
    GamePlatform();
    ~GamePlatform();
    GamePlatform(const GamePlatform&) = delete;
    GamePlatform& operator=(const GamePlatform&) = delete;

    /// The device preference store. Not owned; must outlive every component that uses it. Asserts when
    /// nothing was wired: a game without a store is a start-up mistake, not a run-time condition.
    ash::PrefStore& Prefs() const;
    bool HasPrefs() const { return _prefs != nullptr; }
    void SetPrefs(ash::PrefStore* store) { _prefs = store; }

    ScreenSize Screen() const { return _screen; }
    void SetScreen(ScreenSize size) { _screen = size; }

    /// The on-screen keyboard; a headless one that never opens when the UI layer has not wired its own.
    IKeyboardProvider& Keyboard() const { return *_keyboard; }
    /// Takes ownership; nullptr restores the headless keyboard.
    void SetKeyboard(std::unique_ptr<IKeyboardProvider> keyboard);

    const AppFacts& App() const { return _app; }
    void SetApp(AppFacts facts) { _app = std::move(facts); }

    /// True for development builds (the publisher layer keeps its diagnostics on). Defaults to false in a
    /// store build, true otherwise.
    bool IsDevelopmentBuild() const { return _development; }
    /// True when built as a store build (the release preset, or -DKESTRUNE_STORE_BUILD=ON).
    static bool IsStoreBuild();
    void SetDevelopmentBuild(bool development) { _development = development; }

private:
    ash::PrefStore* _prefs = nullptr;
    ScreenSize _screen;
    AppFacts _app;
    std::unique_ptr<IKeyboardProvider> _keyboard;
    bool _development = !IsStoreBuild();
};

}  // namespace Kestrune
