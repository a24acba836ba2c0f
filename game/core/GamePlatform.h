#pragma once
// The device facilities the game reaches from any component: the preference store, the screen size, the
// on-screen keyboard. The application wires them once at start-up (tests wire their own); the game's
// design reaches them from static code paths (the stores, the component base), hence one static slot each.
#include "engine/prefs/PrefStore.h"

#include <memory>
#include <string>

namespace Kestrune {

class IKeyboardProvider;

/// Screen size in pixels, as the application window (or the headless setting) reports it.
struct ScreenSize {
    int width = 1248;
    int height = 2688;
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
    /// The device preference store. Not owned; must outlive every component that uses it. Asserts when
    /// nothing was wired: a game without a store is a start-up mistake, not a run-time condition.
    static ash::PrefStore& Prefs();
    static bool HasPrefs();
    static void SetPrefs(ash::PrefStore* store);

    static ScreenSize Screen();
    static void SetScreen(ScreenSize size);

    /// The on-screen keyboard; a headless one that never opens when the UI layer has not wired its own.
    static IKeyboardProvider& Keyboard();
    /// Takes ownership; nullptr restores the headless keyboard.
    static void SetKeyboard(std::unique_ptr<IKeyboardProvider> keyboard);

    /// True for development builds (the publisher layer keeps its diagnostics on). Defaults to true; the
    /// store build switches it off at start-up.
    static const AppFacts& App();
    static void SetApp(AppFacts facts);

    static bool IsDevelopmentBuild();
    /// True when built as a store build (the release preset, or -DKESTRUNE_STORE_BUILD=ON).
    static bool IsStoreBuild();
    static void SetDevelopmentBuild(bool development);
};

}  // namespace Kestrune
