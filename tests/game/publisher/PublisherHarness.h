#pragma once
// An application with the publisher root built the way the game starts it, over a resource folder the
// test writes (configuration and a few sounds) and a private preference store in the session's context.
#include "tests/game/core/GameTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/publisher/VXBootstrapper.h"
#include "game/publisher/VXManager.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Kestrune::test {

/// A short silent mono 16-bit WAV file image.
inline std::string TinyWav(int frames = 441) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t dataBytes = uint32_t(frames) * 2;
    std::string wav = "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(44100) +
                      u32(88200) + u16(2) + u16(16) + "data" + u32(dataBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

/// Lifts the test run's server-address override (which keeps the whole game's tests off any real server)
/// for tests that read the configured addresses.
class ServerUrlOverrideLifted {
public:
    ServerUrlOverrideLifted() {
        if (const char* value = std::getenv(kVariable)) _saved = value;
        unsetenv(kVariable);
    }
    ~ServerUrlOverrideLifted() {
        if (_saved) setenv(kVariable, _saved->c_str(), 1);
    }

private:
    static constexpr const char* kVariable = "KESTRUNE_SERVER_URL";
    std::optional<std::string> _saved;
};

class PublisherHarness {
public:
    /// `config` is the text of VXConfigData.json (none written when empty); `effects` are written as
    /// Sounds/Effects/<name>.wav.
    explicit PublisherHarness(const std::string& config = R"({"SoundEffect": true, "Vibration": true})",
                              const std::vector<std::string>& effects = {"Win", "Lose", "Hit"}) {
        if (!config.empty()) folder.Write("VXConfigData.json", config);
        for (const std::string& name : effects) folder.Write("Sounds/Effects/" + name + ".wav", TinyWav());
        folder.Write("Sounds/Musics/Theme.wav", TinyWav());
        audio = &app.GetScene().AddSystem<ash::AudioSystem>(ash::AudioSettings{.output = ash::AudioOutputMode::Silent});
        audio->Engine().SetRecording(true);
    }

    /// Builds the root (and runs nothing else).
    GameUtils::VXManager& Boot() { return GameUtils::VXBootstrapper::ExecuteVXManager(app); }
    void Frames(int n, float dt = 1.f / 60.f) { app.RunFrames(n, dt); }
    ash::AudioEngine& Audio() { return audio->Engine(); }

    ServerUrlOverrideLifted serverUrl;
    TempDir folder;
    PrefsScope prefs;
    ash::Application app;
    GameContext& context = prefs.Wire(app.GetScene());
    ash::Resources resources{app, ash::Resources::Settings{.root = folder.Path()}};
    ash::AudioSystem* audio = nullptr;
};

}  // namespace Kestrune::test
