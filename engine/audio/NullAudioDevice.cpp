/*
 * Simulates playback by counting time, without any sound output. Play adds a voice and a record of
 * the call, Advance moves the one-shots listed in ticking until their clip length is reached, and
 * looping voices run until Stop. An ended voice is only marked as not playing and stays readable
 * until a later Play trims the map.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

namespace engine {

namespace {

// A finished one-shot stays in the record, so tests can still read how it played; beyond this many
// the oldest finished ones go (a long headless run must not grow without end).
constexpr std::size_t kKeptVoices = 512;
constexpr std::size_t kKeptRecords = 4096;

}  // namespace

// The records are kept to their limit from the start, so that playing a sound in a race allocates nothing.
NullAudioDevice::NullAudioDevice() {
    played.reserve(kKeptRecords);
    ticking.reserve(kKeptVoices);
}

// The handle is the index in the deque. Buffers are only ever appended, so handles and the clip
// names viewed by voices and records stay valid.
int NullAudioDevice::CreateBuffer(const AudioClip& clip) {
    buffers.push_back({clip.name, clip.Length()});
    return static_cast<int>(buffers.size()) - 1;
}

int NullAudioDevice::Play(int buffer, const VoiceSettings& settings) {
    if (buffer < 0 || buffer >= static_cast<int>(buffers.size())) {
        return -1;
    }
    const int id = nextVoice++;
    voices[id] = Voice{buffers[buffer].clip, settings, 0.0f, buffers[buffer].length, true};
    if (!settings.loop) {
        ticking.push_back(id);
    }
    // Dropping the oldest 2048 records at once keeps the vector within its reserved size and pays
    // for the shifting only once in 2048 plays.
    if (played.size() >= kKeptRecords) {
        played.erase(played.begin(), played.begin() + kKeptRecords / 2);
    }
    played.push_back({id, buffers[buffer].clip, settings, masterGain});
    while (voices.size() > kKeptVoices) {
        // The map is ordered by id and ids grow, so the first match is the oldest finished voice.
        // When all are still playing nothing is removed and the map may exceed its limit.
        auto finished = std::find_if(voices.begin(), voices.end(), [](const auto& v) { return !v.second.playing; });
        if (finished == voices.end()) {
            break;
        }
        voices.erase(finished);
    }
    return id;
}

void NullAudioDevice::Update(int voice, const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it != voices.end() && it->second.playing) {
        // Play decided from the loop flag whether the voice is in ticking, so the flag must keep
        // its first value here.
        const bool loop = it->second.settings.loop;
        it->second.settings = settings;
        it->second.settings.loop = loop;
    }
}

void NullAudioDevice::Stop(int voice) {
    auto it = voices.find(voice);
    if (it != voices.end()) {
        it->second.playing = false;
    }
}

bool NullAudioDevice::IsPlaying(int voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.playing;
}

void NullAudioDevice::Advance(float seconds) {
    // Returning true takes the id off the list, whether its voice was trimmed, stopped or has just
    // ended.
    std::erase_if(ticking, [this, seconds](int id) {
        auto it = voices.find(id);
        if (it == voices.end() || !it->second.playing) {
            return true;
        }
        Voice& voice = it->second;
        // Pitch scales the clip time that passes: a clip of 1 second at pitch 2 ends after 0.5
        // seconds. A negative pitch counts as 0, so the voice stands still.
        voice.played += seconds * std::max(voice.settings.pitch, 0.0f);
        if (voice.played >= voice.length) {
            voice.playing = false;
        }
        return !voice.playing;
    });
}

int NullAudioDevice::PlayCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [clip](const PlayRecord& r) { return r.clip == clip; }));
}

// The pointer stays good until Play trims that voice, as map entries do not move.
const NullAudioDevice::Voice* NullAudioDevice::FindVoice(int voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

std::vector<const NullAudioDevice::Voice*> NullAudioDevice::PlayingVoices(std::string_view clip) const {
    std::vector<const Voice*> result;
    for (const auto& [id, voice] : voices) {
        if (voice.playing && voice.clip == clip) {
            result.push_back(&voice);
        }
    }
    return result;
}

float NullAudioDevice::LoudestGain() const {
    float loudest = 0.0f;
    for (const auto& [id, voice] : voices) {
        if (voice.playing) {
            loudest = std::max(loudest, voice.settings.gain);
        }
    }
    return loudest * masterGain;
}

}  // namespace engine
