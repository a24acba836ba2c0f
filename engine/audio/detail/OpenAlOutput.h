#pragma once
// The output that plays through a sound device. Private to the audio library (and its tests).
#include "engine/audio/detail/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <span>
#include <unordered_map>
#include <vector>

namespace ash::detail {

class OpenAlOutput final : public AudioOutput {
public:
    /// Opens `device` (empty: the system default). Without `acceptPlaceholder`, a device that renders
    /// nowhere ("No Output") is refused. nullptr, with `why` filled, when nothing usable opens.
    static std::unique_ptr<OpenAlOutput> Open(const std::string& device, bool acceptPlaceholder, std::string& why);
    /// A device with no backend that renders stereo 16-bit frames on demand (RenderStereo), at `sampleRate`.
    /// Nothing plays in real time, so renders are deterministic.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate, std::string& why);

    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    const std::string& Name() const override { return _name; }
    bool IsSilent() const override { return false; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Set(VoiceId voice, const VoiceParams& params) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Release(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    void SetListener(const ListenerPose& pose) override;
    void Advance(double dt) override;

    /// Loopback devices only: mixes out.size() / 2 stereo frames (left first) into `out`.
    void RenderStereo(std::span<int16_t> out);

private:
    OpenAlOutput(ALCdevice* device, ALCcontext* context, std::string name, bool loopback);

    struct Voice {
        ALuint source = 0;  // kept after release: sources are pooled, not deleted
        std::shared_ptr<const AudioClip> clip;
        bool live = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
        int users = 0;
    };

    void Bind() const;
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Unuse(const AudioClip* clip);
    void Apply(ALuint source, const VoiceParams& params);
    Voice& At(VoiceId voice);
    const Voice& At(VoiceId voice) const;

    ALCdevice* _device;
    ALCcontext* _context;
    std::string _name;
    bool _loopback;
    bool _canReportDisconnect;
    bool _lost = false;
    std::vector<Voice> _voices;
    std::vector<uint32_t> _free;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
};

}  // namespace ash::detail
