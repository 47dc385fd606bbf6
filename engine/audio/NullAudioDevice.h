#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/memory/BlockPool.h"

namespace engine {

// The device of headless runs and tests: mixes nothing, and keeps a record of what would be heard.
// One-shot voices end when their clip's length has passed in Advance.
class NullAudioDevice final : public AudioDevice {
public:
    // Clip names point into the device's buffers, which never move: playing copies no text.
    struct Voice {
        std::string_view clip;
        VoiceSettings settings;  // the latest
        float played = 0.0f;     // seconds
        float length = 0.0f;     // of the clip at pitch 1
        bool playing = true;
    };
    // One Play call as it was made.
    struct PlayRecord {
        int voice = -1;
        std::string_view clip;
        VoiceSettings settings;
        float masterGain = 1.0f;  // the master gain at the time
    };

    NullAudioDevice();

    std::string_view Name() const override { return "null"; }
    int CreateBuffer(const AudioClip& clip) override;
    int Play(int buffer, const VoiceSettings& settings) override;
    void Update(int voice, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetListener(const ListenerPose& pose) override { listener = pose; }
    void SetMasterGain(float gain) override { masterGain = gain; }
    void Advance(float seconds) override;

    const std::vector<PlayRecord>& Played() const { return played; }
    // Play calls of `clip` so far.
    int PlayCount(std::string_view clip) const;
    // The voice, or nullptr for an id never played.
    const Voice* FindVoice(int voice) const;
    // The playing voices of `clip`.
    std::vector<const Voice*> PlayingVoices(std::string_view clip) const;
    // What the mix would carry: master gain x the loudest playing voice (0 when nothing plays).
    float LoudestGain() const;
    float MasterGain() const { return masterGain; }
    const ListenerPose& Listener() const { return listener; }

private:
    struct Buffer {
        std::string clip;
        float length = 0.0f;
    };
    std::deque<Buffer> buffers;
    std::map<int, Voice, std::less<>, PoolAllocator<std::pair<const int, Voice>>> voices;
    // The one-shots that may still be playing: Advance walks these, not every voice kept.
    std::vector<int> ticking;
    std::vector<PlayRecord> played;
    ListenerPose listener;
    float masterGain = 1.0f;
    int nextVoice = 0;
};

}  // namespace engine
