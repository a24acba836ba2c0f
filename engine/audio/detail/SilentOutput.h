#pragma once
#include "engine/audio/detail/AudioOutput.h"

#include <vector>

namespace ash::detail {

/// An output with no device: voices only advance their position with the game clock (dt * pitch per
/// update), so everything that asks "is it still playing" behaves as with sound, deterministically.
class SilentOutput final : public AudioOutput {
public:
    const std::string& Name() const override { return _name; }
    bool IsSilent() const override { return true; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Set(VoiceId voice, const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Release(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    void SetListener(const ListenerPose&) override {}
    void Advance(double dt) override;

private:
    struct Voice {
        double length = 0.0;
        double position = 0.0;
        float pitch = 1.f;
        bool loop = false;
        bool paused = false;
        bool finished = false;
        bool live = false;
    };
    Voice& At(VoiceId voice);
    const Voice& At(VoiceId voice) const;

    std::string _name = "silent";
    std::vector<Voice> _voices;
    std::vector<uint32_t> _free;
};

}  // namespace ash::detail
