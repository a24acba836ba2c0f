#pragma once
#include "engine/audio/AudioEngine.h"
#include "game/base/GameContext.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ash {
class Application;
class AudioEngine;
class PrefStore;
class Resources;
}  // namespace ash

namespace Kestrune {

struct GameSessionOptions {
    /// Folder of the preference store (created when missing).
    std::filesystem::path dataDir;
    /// Root of the resources; empty for the repository's resources/ folder.
    std::filesystem::path resourcesRoot;
    uint64_t seed = 0x5eed;
    bool developmentBuild = !GamePlatform::IsStoreBuild();
    ScreenSize screen;
    AppFacts app;
    ash::AudioOutputMode audio = ash::AudioOutputMode::Silent;
    /// Keep a record of every sound started (headless runs and tests read it).
    bool recordAudio = true;
    std::string scene = "Scenes/Game";
};

/// One run of the game: the application with its physics and audio, the resource loader with every
/// component type registered, the device preference store, then (at Start) the publisher root and the
/// game's scene. Destroying it runs the application's quit path and saves the store.
class GameSession {
public:
    /// File name of the preference store inside the data folder.
    static constexpr const char* PREFS_FILE = "prefs.db";

    explicit GameSession(GameSessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Creates the publisher root, then loads the scene. False (logged) when the scene cannot be loaded.
    bool Start();
    /// `n` frames of `dt` seconds on the manual clock.
    void RunFrames(int n, float dt = 1.f / 60.f);
    /// The quit path (quit handlers, destruction, store saved); later calls do nothing.
    void Quit();

    ash::Application& App() { return *_app; }
    ash::Resources& Resources() { return *_resources; }
    ash::PrefStore& Prefs() { return *_prefs; }
    ash::AudioEngine& Audio();
    /// The session's shared state: device facilities, the game's services, the single-instance slots.
    GameContext& Context() { return *_context; }

private:
    GameSessionOptions _options;
    std::unique_ptr<ash::PrefStore> _prefs;
    std::unique_ptr<ash::Application> _app;
    std::unique_ptr<ash::Resources> _resources;
    GameContext* _context = nullptr;
    bool _quit = false;
};

}  // namespace Kestrune
