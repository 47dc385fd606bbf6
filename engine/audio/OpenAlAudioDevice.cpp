/*
 * Plays clips through OpenAL on a fixed pool of sources generated when the device is opened. Open
 * and OpenLoopback each open their kind of device and then share CreateContext, which must succeed
 * before any other call because the al functions act on the current context. A buffer handle is an
 * index into buffers, while voice ids count up and are tied to a source through sourceVoice, which
 * SourceOf searches.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <stdlib.h>
// A browser's OpenAL (emscripten's) has no extension header and no loopback devices.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define RACER_AL_LOOPBACK 1
#else
#define RACER_AL_LOOPBACK 0
#endif

namespace engine {

namespace {

// Speed of sound in air at 20 °C (m/s): the Doppler shift of the passing opponent.
constexpr float kSpeedOfSound = 343.3f;

// Negates Z on the way to OpenAL, so (1, 2, 3) is sent as (1, 2, -3). Position and velocity both
// pass through here, as the Doppler shift is only right when they share one frame.
void SetVector(ALuint source, ALenum param, const Vector3& v) {
    alSource3f(source, param, v.x, v.y, -v.z);
}

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& error) {
    // OpenAL's own error lines would repeat what the caller logs once (a setting of the user's wins).
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The object is owned before anything is opened, so each early return below runs the
    // destructor, which releases whatever exists by then.
    std::unique_ptr<OpenAlAudioDevice> result(new OpenAlAudioDevice());
    result->device = alcOpenDevice(nullptr);
    if (!result->device) {
        error = "no audio output device";
        return nullptr;
    }
    if (!result->CreateContext(nullptr, error)) {
        return nullptr;
    }
    const ALCchar* deviceName = alcGetString(result->device, ALC_DEVICE_SPECIFIER);
    result->name = std::string("OpenAL: ") + (deviceName ? deviceName : "default");
    return result;
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate, std::string& error) {
#if RACER_AL_LOOPBACK
    // The null device asks the library itself, since no device is open yet.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback devices";
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> result(new OpenAlAudioDevice());
    result->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!result->device) {
        error = "no OpenAL loopback device";
        return nullptr;
    }
    result->loopback = true;
    // Key and value pairs closed by a 0. Stereo 16-bit samples must match what Render writes into
    // its int16_t buffer.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    if (!result->CreateContext(attributes, error)) {
        return nullptr;
    }
    result->name = "OpenAL loopback";
    return result;
#else
    (void)sampleRate;
    error = "OpenAL has no loopback devices";
    return nullptr;
#endif
}

bool OpenAlAudioDevice::CreateContext(const int* attributes, std::string& error) {
    context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the audio device refused a context";
        return false;
    }
    // With the rolloff of 1 set in Apply, gain is the reference distance over the distance, held
    // between the reference and maximum distances. For a reference of 5 and a maximum of 50, a
    // source at 10 plays at 0.5 and one at 50 or beyond at 0.1.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    // The value is in metres per second, so source and listener velocities have to be in the same
    // unit.
    alSpeedOfSound(kSpeedOfSound);
    sources.resize(kVoices);
    alGenSources(kVoices, sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // The vector was sized before the sources were generated. Emptying it keeps the destructor
        // from deleting names that were never handed out.
        sources.clear();
        error = "the audio device has no voices";
        return false;
    }
    // No voice id is negative, so -1 marks a source without a voice.
    sourceVoice.assign(kVoices, -1);
    return true;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    if (context) {
        // The al calls below act on the current context, which has to be this one. Sources go
        // before buffers, because OpenAL refuses to delete a buffer still attached to a source,
        // and the context goes before its device.
        alcMakeContextCurrent(context);
        if (!sources.empty()) {
            alSourceStopv(static_cast<ALsizei>(sources.size()), sources.data());
            alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        }
        if (!buffers.empty()) {
            alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) {
        alcCloseDevice(device);
    }
}

int OpenAlAudioDevice::CreateBuffer(const AudioClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) {
        return -1;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, two per sample, so 1000 samples are passed as 2000. OpenAL copies the
    // data, and the clip need not outlive this call.
    alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return -1;
    }
    buffers.push_back(buffer);
    return static_cast<int>(buffers.size()) - 1;
}

int OpenAlAudioDevice::SourceOf(int voice) const {
    if (voice < 0) {
        return -1;
    }
    for (std::size_t i = 0; i < sourceVoice.size(); ++i) {
        if (sourceVoice[i] == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Both branches set the relative flag, position, velocity and rolloff, because sources are reused
// and would otherwise keep the values of their previous voice. Looping is not set here, so an
// Update leaves it as Play chose it.
void OpenAlAudioDevice::Apply(unsigned source, const VoiceSettings& s) const {
    alSourcef(source, AL_GAIN, s.gain);
    alSourcef(source, AL_PITCH, s.pitch);
    if (s.positional) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        SetVector(source, AL_POSITION, s.position);
        SetVector(source, AL_VELOCITY, s.velocity);
        alSourcef(source, AL_REFERENCE_DISTANCE, s.referenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // At the listener: no attenuation, no panning, no Doppler.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

int OpenAlAudioDevice::Play(int buffer, const VoiceSettings& settings) {
    if (buffer < 0 || buffer >= static_cast<int>(buffers.size())) {
        return -1;
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(sources[i], AL_SOURCE_STATE, &state);
        // Any source neither playing nor paused is free, including one whose one-shot has run out.
        // This also meets OpenAL's rule that a source's buffer may not be changed while it plays
        // or is paused.
        if (state == AL_PLAYING || state == AL_PAUSED) {
            continue;
        }
        const ALuint source = sources[i];
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers[buffer]));
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
        Apply(source, settings);
        alSourcePlay(source);
        // Overwriting the entry retires the old id: if voice 3 ended on this source and voice 7
        // takes it, SourceOf(3) gives -1 from then on.
        sourceVoice[i] = nextVoice++;
        return sourceVoice[i];
    }
    return -1;
}

void OpenAlAudioDevice::Update(int voice, const VoiceSettings& settings) {
    const int index = SourceOf(voice);
    if (index >= 0) {
        Apply(sources[index], settings);
    }
}

void OpenAlAudioDevice::Stop(int voice) {
    const int index = SourceOf(voice);
    if (index >= 0) {
        alSourceStop(sources[index]);
        // Clearing the entry makes the id unknown at once, so later calls with it do nothing.
        sourceVoice[index] = -1;
    }
}

bool OpenAlAudioDevice::IsPlaying(int voice) const {
    const int index = SourceOf(voice);
    if (index < 0) {
        return false;
    }
    // A one-shot that has run out keeps its entry until the source is reused, so finding the id is
    // not enough and the source's state decides.
    ALint state = AL_STOPPED;
    alGetSourcei(sources[index], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioDevice::SetListener(const ListenerPose& pose) {
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, -pose.position.z);
    alListener3f(AL_VELOCITY, pose.velocity.x, pose.velocity.y, -pose.velocity.z);
    // OpenAL expects six floats, the forward vector and then the up vector, each with Z negated
    // like the positions.
    const ALfloat orientation[] = {pose.forward.x, pose.forward.y, -pose.forward.z, pose.up.x, pose.up.y, -pose.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

void OpenAlAudioDevice::Render(std::int16_t* out, int frames) {
#if RACER_AL_LOOPBACK
    // For another kind of device, or without frames, out is left untouched. A frame is one left
    // and right pair, so 480 frames fill 960 samples, 10 ms at 48000 Hz.
    if (loopback && frames > 0) {
        alcRenderSamplesSOFT(device, out, frames);
    }
#else
    (void)loopback;
    (void)out;
    (void)frames;
#endif
}

}  // namespace engine
