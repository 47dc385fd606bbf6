#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace engine {

// How one voice sounds. Positions and velocities are world metres and metres per second in the
// engine's left-handed frame; a device converts them to its own.
struct VoiceSettings {
    float gain = 1.0f;   // linear, before the master volume
    float pitch = 1.0f;  // playback rate: 2 is an octave up
    bool loop = false;
    // A placed voice is heard from its position (distance attenuation, panning, Doppler); any other
    // plays at the listener.
    bool positional = false;
    Vector3 position;
    Vector3 velocity;
    // Full loudness up to this distance, then falling as reference / distance (metres).
    float referenceDistance = 8.0f;
    // No further quieter beyond this distance (metres).
    float maxDistance = 250.0f;
};

// Where the ears are: the race camera.
struct ListenerPose {
    Vector3 position;
    Vector3 velocity;
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();
};

// A mixer the audio engine plays through. Buffers and voices are small integers of the device's own;
// a voice id stays unique for the device's life, so a stale id addresses nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string_view Name() const = 0;
    // The clip's samples copied into the device; -1 when it cannot take them.
    virtual int CreateBuffer(const AudioClip& clip) = 0;
    // Starts a voice of `buffer`; -1 when every voice is busy or the buffer is unknown.
    virtual int Play(int buffer, const VoiceSettings& settings) = 0;
    // New gain, pitch, place of a playing voice (the loop flag stays as it started).
    virtual void Update(int voice, const VoiceSettings& settings) = 0;
    virtual void Stop(int voice) = 0;
    // False once a one-shot voice has played out or the voice was stopped.
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetListener(const ListenerPose& pose) = 0;
    // Scales every voice: the mute flag and the advertising break act through it.
    virtual void SetMasterGain(float gain) = 0;
    // Real seconds passed; a device that mixes by itself ignores it.
    virtual void Advance(float /*seconds*/) {}
};

}  // namespace engine
