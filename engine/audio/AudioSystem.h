#pragma once
#include "engine/audio/AudioEngine.h"
#include "engine/scene/System.h"

#include <memory>
#include <vector>

namespace ash {

class AudioListener;
class AudioSource;

/// Brings a scene's AudioSource and AudioListener components to the audio engine once per frame (after the
/// per-frame handlers): the active listener's pose, each playing source's settings and position, then the
/// engine's clock. Add one per scene: scene.AddSystem<AudioSystem>(...).
///
/// Sounds advance by the frame's real (unscaled) time, because a sound device plays on while the game clock
/// is stopped; the silent sink keeps the same pace, so headless runs see what a player would hear.
class AudioSystem final : public System {
public:
    static constexpr int kOrder = 200;

    /// Owns an engine made from `settings`.
    explicit AudioSystem(const AudioSettings& settings = {});
    /// Uses an engine that outlives this system, so the device stays open across scene changes.
    explicit AudioSystem(AudioEngine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioEngine& Engine() { return *_engine; }
    const AudioEngine& Engine() const { return *_engine; }

    int Order() const override { return kOrder; }
    void Update(Scene& scene) override;

    /// The listener whose pose the engine uses: the most recently enabled one still enabled, or nullptr.
    AudioListener* ActiveListener() const { return _listeners.empty() ? nullptr : _listeners.back(); }

private:
    friend class AudioListener;
    friend class AudioSource;

    void Add(AudioSource& source) { _sources.push_back(&source); }
    void Remove(AudioSource& source);
    void Add(AudioListener& listener) { _listeners.push_back(&listener); }
    void Remove(AudioListener& listener);

    std::unique_ptr<AudioEngine> _owned;
    AudioEngine* _engine;
    std::vector<AudioSource*> _sources;      // enabled ones
    std::vector<AudioListener*> _listeners;  // enabled ones, in the order they were enabled
};

}  // namespace ash
