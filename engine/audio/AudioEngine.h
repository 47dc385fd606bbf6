#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/memory/BlockPool.h"

namespace engine {

// A playing voice as its owner holds it. Zero is no voice.
struct AudioVoice {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

// Clips by name, voices with fades, the listener and the master volume, over one device. The master
// volume and the mute flag are kept apart: the device's master gain is the volume, or 0 while muted,
// so lifting a volume (after an advertisement) never unmutes. Stepped once per frame with real time.
class AudioEngine {
public:
    explicit AudioEngine(std::unique_ptr<AudioDevice> device);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioDevice& Device() const { return *device; }

    // Keeps the clip under its name (a second clip of a name replaces nothing and is refused).
    bool AddClip(const AudioClip& clip);
    bool HasClip(std::string_view name) const;
    // Seconds, 0 for an unknown clip.
    float ClipLength(std::string_view name) const;

    // No voice when the clip is unknown or every voice of the device is busy.
    AudioVoice Play(std::string_view clip, const VoiceSettings& settings);
    // New settings for a playing voice; a voice fading keeps fading from the new gain.
    void Set(AudioVoice voice, const VoiceSettings& settings);
    void Stop(AudioVoice voice);
    // Fades the voice's gain to `gain` times its set gain over `seconds` (real time), then stops it
    // when `stopAtEnd`.
    void Fade(AudioVoice voice, float gain, float seconds, bool stopAtEnd);
    bool IsPlaying(AudioVoice voice) const;
    // The settings last given (gain before the fade), or nullptr for a voice that has ended.
    const VoiceSettings* SettingsOf(AudioVoice voice) const;
    void StopAll();

    void SetListener(const ListenerPose& pose) { device->SetListener(pose); }

    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float volume);
    bool Muted() const { return muted; }
    void SetMuted(bool mute);

    // Advances fades and forgets voices that have ended.
    void Update(float realSeconds);

private:
    struct Voice {
        int deviceVoice = -1;
        VoiceSettings settings;
        float fade = 1.0f;  // multiplies settings.gain
        float fadeTarget = 1.0f;
        float fadeRate = 0.0f;  // per second; 0 while not fading
        bool stopAtFadeEnd = false;
    };
    void Push(const Voice& voice) const;
    void ApplyMasterGain() const;

    std::unique_ptr<AudioDevice> device;
    std::map<std::string, int, std::less<>> buffers;
    std::map<std::string, float, std::less<>> lengths;
    std::map<int, Voice, std::less<>, PoolAllocator<std::pair<const int, Voice>>> voices;
    int nextVoice = 1;
    float masterVolume = 1.0f;
    bool muted = false;
};

}  // namespace engine
