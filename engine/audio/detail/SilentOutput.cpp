/*
 * Keeps a clock for each voice in place of real playback. A voice id is its index in _voices plus
 * one, so 0 is never handed out, and released slots wait in _free for the next Start. Advance
 * moves the positions and marks the end of a clip; State and Position only read what it left.
 */
#include "engine/audio/detail/SilentOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Assert.h"

#include <cmath>

namespace ash::detail {

SilentOutput::Voice& SilentOutput::At(VoiceId voice) {
    ASH_ASSERT(voice != 0 && voice <= _voices.size() && _voices[voice - 1].live);
    return _voices[voice - 1];
}

const SilentOutput::Voice& SilentOutput::At(VoiceId voice) const {
    ASH_ASSERT(voice != 0 && voice <= _voices.size() && _voices[voice - 1].live);
    return _voices[voice - 1];
}

VoiceId SilentOutput::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = uint32_t(_voices.size());
        _voices.emplace_back();
    }
    Voice& v = _voices[index];
    // Clears the position and flags that a reused slot still holds from its last voice.
    v = Voice{};
    v.length = clip->Length();
    v.pitch = params.pitch;
    v.loop = params.loop;
    // An empty clip ends at once, so Advance skips it and never calls fmod with a zero length.
    v.finished = v.length <= 0.0;
    v.live = true;
    return index + 1;
}

void SilentOutput::Set(VoiceId voice, const VoiceParams& params) {
    Voice& v = At(voice);
    v.pitch = params.pitch;
    // Turning loop on does not revive a voice that has already finished.
    v.loop = params.loop;
}

void SilentOutput::SetPaused(VoiceId voice, bool paused) { At(voice).paused = paused; }

// The caller must drop the id here: once the slot is reused, the same id names the new voice.
void SilentOutput::Release(VoiceId voice) {
    At(voice).live = false;
    _free.push_back(voice - 1);
}

VoiceState SilentOutput::State(VoiceId voice) const {
    const Voice& v = At(voice);
    if (v.finished) return VoiceState::Finished;
    return v.paused ? VoiceState::Paused : VoiceState::Playing;
}

double SilentOutput::Position(VoiceId voice) const { return At(voice).position; }

void SilentOutput::Advance(double dt) {
    for (Voice& v : _voices) {
        if (!v.live || v.paused || v.finished) continue;
        v.position += dt * double(v.pitch);
        if (v.position < v.length) continue;
        if (v.loop) {
            // Keeps the overshoot: a 2 s loop at 1.9 that advances by 0.3 continues from 0.2.
            v.position = std::fmod(v.position, v.length);
        } else {
            v.position = v.length;
            v.finished = true;
        }
    }
}

}  // namespace ash::detail

