#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/publisher/BaseManager.h"

#include <map>
#include <memory>
#include <string>

namespace ash {
class AudioClip;
class AudioSource;
}  // namespace ash

namespace Kestrune::GameUtils {

class SoundElement;
class SoundResourcesManager;

/// Plays named sound effects and music from the sound library. One effect player exists per effect key
/// (effect name + the caller's key) and is reused; a request for a key within `delta` seconds of game clock
/// after the previous one is dropped, so repeated hits in one frame sound once. Effects play only when the
/// configuration has effects and the player's effects switch is on; music likewise.
class SoundManager : public BaseManager {
    ASH_COMPONENT(SoundManager)

    static constexpr int kExecutionOrder = -10;
    static constexpr float DEFAULT_DELTA = 0.03f;
    static constexpr const char* ELEMENT_PREFIX = "AudioSourceEffects-";
    static constexpr const char* MUSIC_NODE = "AudioSourceMusics";

    /// How one effect request plays.
    struct SoundEffectSetup {
        float delta = DEFAULT_DELTA;  ///< minimum game-clock seconds between two plays of the key
        std::string key;              ///< appended to the effect name: callers with their own throttle
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
        ash::Ref<ash::Node> spacialParent;  ///< plays positioned on this node when set
        float spacialMaxDistance = 10.f;    ///< metres
    };

    /// A pitch drawn uniformly in [min, max] for each play.
    struct PitchRange {
        float min = 1.f;
        float max = 1.f;
    };

    void PlayEffect(const std::string& song, float volume = 1.f, const std::string& key = "",
                    float delta = DEFAULT_DELTA);
    void PlayEffect(const std::string& song, float volume, float pitch, const std::string& key = "",
                    float delta = DEFAULT_DELTA);
    void PlayEffect(const std::string& song, float volume, PitchRange pitch, const std::string& key = "",
                    float delta = DEFAULT_DELTA);
    /// A looping (or, with `loop` false, one-shot) effect. Named apart from PlayEffect: a text literal given as
    /// the key of PlayEffect(song, volume, pitch, "key") would otherwise convert to the bool and land here.
    void PlayLoopingEffect(const std::string& song, float volume, float pitch, bool loop = true,
                           const std::string& key = "", float delta = DEFAULT_DELTA);
    void PlayEffect(const std::string& song, float volume, float pitch, ash::Ref<ash::Node> spacialParent,
                    float spacialMaxDistance, bool loop = false, const std::string& key = "",
                    float delta = DEFAULT_DELTA);
    /// The request every PlayEffect builds.
    void _PlayEffect(const std::string& song, const SoundEffectSetup& setup);

    /// `song` is the full effect key (name + key). Only looping effects pause and resume.
    void PauseEffect(const std::string& song);
    void UnPauseEffect(const std::string& song);
    /// Stops everything the element of that key plays, one-shots included.
    void StopEffect(const std::string& song);
    /// The audio source of the element of that key, or none (logged).
    ash::Ref<ash::AudioSource> GetEffectAudioSource(const std::string& song);
    /// The clip of that name, or nullptr (logged).
    std::shared_ptr<const ash::AudioClip> GetEffectAudioClip(const std::string& song) const;
    std::shared_ptr<const ash::AudioClip> GetMusicAudioClip(const std::string& song) const;
    /// Number of live effect elements (one per key played).
    size_t EffectElementCount() const { return _effects.size(); }

    bool CanMusic() const;
    void PlayMusic(const std::string& song, float volume = 0.5f);
    void PauseMusic();
    void UnPauseMusic();
    void StopMusic();
    /// Follows the player's music switch: resumes or pauses the music player, and starts the music asked
    /// for while the switch was off.
    void CheckStartStopMusic();
    /// Whether music is audible now.
    bool IsMusicPlaying() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool CanEffects() const;
    SoundElement* FindElement(const std::string& key) const;
    SoundElement* CreateElement(const std::string& song, const std::string& key);
    ash::AudioSource* MusicSource() const;

    ash::Ref<SoundResourcesManager> _rc;
    ash::Ref<ash::AudioSource> _audioSourceMusics;
    std::map<std::string, ash::Ref<SoundElement>> _effects;
    // The music last asked for, kept while the switch is off so switching it on starts it.
    std::string _musicSong;
    float _musicVolume = 0.5f;
};

}  // namespace Kestrune::GameUtils
