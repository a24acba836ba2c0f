/*
 * Plays voices through OpenAL, on a sound device or on a loopback device whose mix the caller
 * pulls. The two factories acquire a device and a context, which the constructor takes over. A
 * voice is a slot with its own source: starting one reuses a released slot or adds a new one,
 * attaches the clip's shared buffer and plays it, and releasing it returns the slot for reuse.
 * Buffers are cached by clip address with a count of the voices using them, and the periodic
 * update deletes those whose clip has died. AL calls act on the current context, so it is claimed
 * before they are made.
 */
#include "engine/audio/detail/OpenAlOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <AL/alext.h>

#include <cstring>

namespace ash::detail {
namespace {

// The scene's axes are +X right, +Y up, +Z forward (right = up x forward); the device's are right-handed.
// Mirroring Z maps one onto the other, so left stays left.
void ToDevice(const glm::vec3& v, ALfloat out[3]) {
    // A point at (1, 2, 3) in the scene becomes (1, 2, -3) on the device.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

ALenum FormatOf(const AudioClip& clip) { return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// Attenuation is ours (so the silent sink computes the same gains); the device only pans.
void ConfigureContext() {
    // With the distance model off, a source's gain is the one the engine computed, not attenuated
    // a second time; a Doppler factor of 0 likewise leaves the pitch as set.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.f);
}

}  // namespace

// An empty `device` asks for the system default. On failure it returns null with the reason in
// `why`, and closes whatever it had opened by then.
std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const std::string& device, bool acceptPlaceholder,
                                                 std::string& why) {
    ALCdevice* dev = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!dev) {
        why = device.empty() ? "no sound device could be opened" : "sound device '" + device + "' could not be opened";
        return nullptr;
    }
    // The plain specifier names only the library ("OpenAL Soft"); the full one names the actual device.
    const bool fullNames = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* specifier = alcGetString(dev, fullNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    std::string name = specifier ? specifier : "unnamed device";
    // The name is the only sign of this placeholder: it opens like a real device, so without the
    // test the caller would get an output that nobody hears.
    if (!acceptPlaceholder && name == "No Output") {
        alcCloseDevice(dev);
        why = "the only sound device renders nowhere ('No Output')";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(dev, nullptr);
    if (!context) {
        alcCloseDevice(dev);
        why = "sound device '" + name + "' refused a context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(dev, context, std::move(name), false));
}

// A loopback device plays nothing by itself; it produces samples only when RenderStereo asks for
// them, at the rate given here.
std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate, std::string& why) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "loopback rendering is not available";
        return nullptr;
    }
    // Extension functions are not linked directly, so the entry point is looked up at run time and
    // may be null.
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* dev = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!dev) {
        why = "loopback device could not be opened";
        return nullptr;
    }
    // Key and value pairs, ended by a 0. The stereo 16-bit layout must match the buffer that
    // RenderStereo fills.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(dev, attributes);
    if (!context) {
        alcCloseDevice(dev);
        why = "loopback device refused stereo 16-bit at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(dev, context, "loopback", true));
}

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context, std::string name, bool loopback)
    : _device(device),
      _context(context),
      _name(std::move(name)),
      _loopback(loopback),
      _canReportDisconnect(alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE) {
    // The settings that follow apply to the current context, so this one has to be bound first.
    Bind();
    ConfigureContext();
}

OpenAlOutput::~OpenAlOutput() {
    Bind();
    // Released slots are visited too, since they keep their source for reuse. Sources go before
    // buffers because OpenAL refuses to delete a buffer that is still attached to one.
    for (Voice& v : _voices) {
        if (v.source == 0) continue;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, b] : _buffers) alDeleteBuffers(1, &b.buffer);
    // A context should not be current when it is destroyed, and the device can be closed only once
    // its context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

// Several engines may live at once (tests, tools); the current context is process-wide, so every entry
// point claims it first.
void OpenAlOutput::Bind() const {
    if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
}

// Ids are the slot index plus 1, which leaves 0 to mean none. The assert catches a released id
// only until its slot is reused, after which the same number names the new voice.
OpenAlOutput::Voice& OpenAlOutput::At(VoiceId voice) {
    ASH_ASSERT(voice != 0 && voice <= _voices.size() && _voices[voice - 1].live);
    return _voices[voice - 1];
}

const OpenAlOutput::Voice& OpenAlOutput::At(VoiceId voice) const {
    ASH_ASSERT(voice != 0 && voice <= _voices.size() && _voices[voice - 1].live);
    return _voices[voice - 1];
}

// Uploads the clip on first use and afterwards shares that buffer. Success adds one user, to be
// paired with Unuse; 0 means failure and leaves no user counted.
ALuint OpenAlOutput::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _buffers.find(clip.get());
    // A key whose clip died and whose address was reused by a new clip holds the old data: replace it.
    if (it != _buffers.end() && it->second.clip.lock() != clip) {
        // A live voice holds a shared_ptr to its clip, so the clip can die, and its address be
        // reused, only when no voice uses the buffer.
        ASH_ASSERT(it->second.users == 0);
        alDeleteBuffers(1, &it->second.buffer);
        _buffers.erase(it);
        it = _buffers.end();
    }
    if (it == _buffers.end()) {
        // Clears any error left by an earlier call, so the check below judges only the generation.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto samples = clip->Samples();
        alBufferData(buffer, FormatOf(*clip), samples.data(), ALsizei(samples.size_bytes()), clip->SampleRate());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            ASH_LOG_ERROR("audio", "sound device rejected clip '{}' (error 0x{:x})", clip->Name(), error);
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        // The entry keeps only a weak reference to the clip, so caching does not prolong the
        // clip's life.
        it = _buffers.emplace(clip.get(), Buffer{clip, buffer, 0}).first;
    }
    ++it->second.users;
    return it->second.buffer;
}

// Reaching zero users does not delete the buffer: replaying a clip that is still held needs no new
// upload.
void OpenAlOutput::Unuse(const AudioClip* clip) {
    auto it = _buffers.find(clip);
    if (it != _buffers.end()) --it->second.users;
}

void OpenAlOutput::Apply(ALuint source, const VoiceParams& params) {
    ALfloat position[3];
    ToDevice(params.position, position);
    alSourcef(source, AL_GAIN, params.gain);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcefv(source, AL_POSITION, position);
}

VoiceId OpenAlOutput::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    Bind();
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;  // the device's source limit
        index = uint32_t(_voices.size());
        _voices.push_back(Voice{source});
    }
    // This reference stays valid through BufferFor, which does not touch the voice list.
    Voice& v = _voices[index];
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) {
        // The slot goes back with its source intact, even one created just now, so the next Start
        // can use it.
        _free.push_back(index);
        return 0;
    }
    // Keeps the clip alive while the voice uses its buffer, and gives Release the key for Unuse.
    v.clip = std::move(clip);
    v.live = true;
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    Apply(v.source, params);
    alSourcePlay(v.source);
    return index + 1;
}

void OpenAlOutput::Set(VoiceId voice, const VoiceParams& params) {
    Bind();
    Apply(At(voice).source, params);
}

// Acts only on the matching state: playing a source that already plays or has stopped would
// restart it from the beginning, so resuming a finished voice leaves it finished.
void OpenAlOutput::SetPaused(VoiceId voice, bool paused) {
    Bind();
    const ALuint source = At(voice).source;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(source);
    if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

// The buffer is detached so that it can be deleted later, and Unuse must run before the reset
// because it needs the clip's address.
void OpenAlOutput::Release(VoiceId voice) {
    Bind();
    Voice& v = At(voice);
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    Unuse(v.clip.get());
    v.clip.reset();
    v.live = false;
    _free.push_back(voice - 1);
}

VoiceState OpenAlOutput::State(VoiceId voice) const {
    Bind();
    ALint state = AL_STOPPED;
    alGetSourcei(At(voice).source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    // Covers a source that ran to its end.
    return VoiceState::Finished;
}

double OpenAlOutput::Position(VoiceId voice) const {
    Bind();
    ALfloat seconds = 0.f;
    alGetSourcef(At(voice).source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlOutput::SetListener(const ListenerPose& pose) {
    Bind();
    ALfloat position[3];
    ToDevice(pose.position, position);
    // OpenAL takes six floats here, forward first and then up.
    ALfloat orientation[6];
    ToDevice(pose.forward, orientation);
    ToDevice(pose.up, orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The step is ignored because the device keeps its own time. The disconnect is reported once:
// _lost stops further queries.
void OpenAlOutput::Advance(double) {
    Bind();
    if (_canReportDisconnect && !_lost) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) {
            _lost = true;
            ASH_LOG_ERROR("audio", "sound device '{}' was disconnected; sounds end silently from now on", _name);
        }
    }
    // Buffers of clips nobody holds any more would otherwise stay on the device for the whole run.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        // Both conditions are needed: an unused buffer stays while its clip is still held, ready
        // for another play.
        if (it->second.users == 0 && it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlOutput::RenderStereo(std::span<int16_t> out) {
    ASH_ASSERT(_loopback);
    ASH_ASSERT(out.size() % 2 == 0);
    // Looked up on the first call and kept for later ones.
    static const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    Bind();
    // The count is in frames, not values: a span of 512 samples asks for 256.
    render(_device, out.data(), ALCsizei(out.size() / 2));
}

}  // namespace ash::detail
