#pragma once
// Where voices are rendered: the sound device, or the silent sink that only keeps time. The engine owns one
// output and tells it everything; an output never calls back.
#include "engine/audio/Spatial.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace ash {
class AudioClip;
}

namespace ash::detail {

/// One playing instance of a clip. 0 is none. An id stays valid until Release.
using VoiceId = uint32_t;

struct VoiceParams {
    float gain = 1.f;            ///< final linear gain, buses and distance included
    float pitch = 1.f;           ///< playback rate, > 0
    bool loop = false;
    glm::vec3 position{0.f};     ///< world position used for panning only (the engine does the attenuation)
};

enum class VoiceState : uint8_t { Playing, Paused, Finished };

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// A human-readable name of the output ("silent" or the device's name).
    virtual const std::string& Name() const = 0;
    virtual bool IsSilent() const = 0;

    /// Starts playing `clip` from its beginning; 0 when the output has no voice left.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    virtual void Set(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    /// Stops the voice and frees its id.
    virtual void Release(VoiceId voice) = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
    /// Seconds into the clip.
    virtual double Position(VoiceId voice) const = 0;

    virtual void SetListener(const ListenerPose& pose) = 0;
    /// Called once per engine update with the game-clock step in seconds (>= 0).
    virtual void Advance(double dt) = 0;
};

}  // namespace ash::detail
