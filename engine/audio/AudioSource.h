#pragma once
#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/Spatial.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <memory>

namespace ash {

class AudioSystem;

/// A sound player on a node, positioned at the node. Its fields are the authored settings; changes made at
/// run time reach what plays by the next frame (and at once on Play/PlayOneShot). Disabling the component
/// or deactivating its node stops its sounds. Needs an AudioSystem in the scene; without one it plays
/// nothing and says so once.
class AudioSource : public Component {
    ASH_COMPONENT(AudioSource)

    Asset<AudioClip> clip;
    float volume = 1.f;  ///< [0, 1]
    float pitch = 1.f;   ///< playback rate
    bool loop = false;
    /// Starts the clip whenever the component becomes enabled (so also when its node is instantiated).
    bool playOnEnable = false;
    AudioBus bus = AudioBus::Effects;
    /// 0: flat, same loudness everywhere; 1: fully positional.
    float spatialBlend = 0.f;
    float minDistance = 1.f;   ///< metres
    float maxDistance = 50.f;  ///< metres
    Rolloff rolloff = Rolloff::Linear;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, clip);
        ASH_FIELD(f, volume);
        ASH_FIELD(f, pitch);
        ASH_FIELD(f, loop);
        ASH_FIELD(f, playOnEnable);
        ASH_FIELD(f, bus);
        ASH_FIELD(f, spatialBlend);
        ASH_FIELD(f, minDistance);
        ASH_FIELD(f, maxDistance);
        ASH_FIELD(f, rolloff);
        f.Method("Play", &AudioSource::Play);
        f.Method("Stop", &AudioSource::Stop);
    }

    AudioSource() = default;
    ~AudioSource() override;

    void SetClip(std::shared_ptr<const AudioClip> c);
    /// Starts `clip` from its beginning. Ignored (with a warning) while the component is not active.
    void Play();
    /// Plays `oneShot` once over whatever plays, at volume * volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.f);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return _runtime.player.IsPlaying(); }
    bool IsPaused() const { return _runtime.player.IsPaused(); }
    /// Seconds into the clip started by Play.
    double Time() const { return _runtime.player.Time(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    /// Pushes the fields and the node's position to the player.
    void Sync();

    // What a clone must not share: copying gives a fresh, silent state, so the settings above are all a
    // template hands on.
    struct Runtime {
        AudioSystem* system = nullptr;  // the scene's, while enabled
        AudioPlayer player;             // detached until the first enable in a scene with an AudioSystem
        bool warnedNoSystem = false;

        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    Runtime _runtime;
};

}  // namespace ash
