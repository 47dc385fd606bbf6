/*
 * Maps clip names and voice ids onto an AudioDevice's integer handles, with fades and a master
 * gain on top. AddClip turns a clip into a device buffer, Play starts a device voice from it and
 * hands out an id of the engine's own, and later calls with an id that has gone have no effect.
 * The gain the device gets for a voice is its set gain times its current fade. Update has to run
 * regularly: it moves the device's clock, steps the fades and drops ended voices.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device) : device(std::move(device)) {
    ApplyMasterGain();
}

AudioEngine::~AudioEngine() {
    StopAll();
}

bool AudioEngine::AddClip(const AudioClip& clip) {
    if (clip.name.empty() || buffers.count(clip.name) != 0) {
        return false;
    }
    const int buffer = device->CreateBuffer(clip);
    if (buffer < 0) {
        return false;
    }
    buffers.emplace(clip.name, buffer);
    lengths.emplace(clip.name, clip.Length());
    return true;
}

bool AudioEngine::HasClip(std::string_view name) const {
    return buffers.find(name) != buffers.end();
}

float AudioEngine::ClipLength(std::string_view name) const {
    auto it = lengths.find(name);
    return it == lengths.end() ? 0.0f : it->second;
}

AudioVoice AudioEngine::Play(std::string_view clip, const VoiceSettings& settings) {
    auto buffer = buffers.find(clip);
    if (buffer == buffers.end()) {
        return {};
    }
    Voice voice;
    voice.settings = settings;
    voice.deviceVoice = device->Play(buffer->second, settings);
    if (voice.deviceVoice < 0) {
        return {};
    }
    // An id is taken only once the device has accepted the voice. Ids count up from 1, so 0 stays
    // free to mean no voice.
    const int id = nextVoice++;
    voices.emplace(id, voice);
    return AudioVoice{id};
}

void AudioEngine::Push(const Voice& voice) const {
    VoiceSettings s = voice.settings;
    s.gain *= voice.fade;
    device->Update(voice.deviceVoice, s);
}

void AudioEngine::Set(AudioVoice voice, const VoiceSettings& settings) {
    auto it = voices.find(voice.id);
    if (it == voices.end()) {
        return;
    }
    // The fade fields are left alone, so a running fade carries on: a new gain of 0.8 at fade 0.5
    // reaches the device as 0.4.
    it->second.settings = settings;
    Push(it->second);
}

void AudioEngine::Stop(AudioVoice voice) {
    auto it = voices.find(voice.id);
    if (it == voices.end()) {
        return;
    }
    device->Stop(it->second.deviceVoice);
    voices.erase(it);
}

void AudioEngine::Fade(AudioVoice voice, float gain, float seconds, bool stopAtEnd) {
    auto it = voices.find(voice.id);
    if (it == voices.end()) {
        return;
    }
    Voice& v = it->second;
    v.fadeTarget = std::max(gain, 0.0f);
    v.stopAtFadeEnd = stopAtEnd;
    // The rate is distance over time: from 1 to 0.25 in 3 seconds gives 0.25 per second. It is 0
    // when no time is given or the voice is already at the target.
    v.fadeRate = seconds > 0.0f ? std::abs(v.fadeTarget - v.fade) / seconds : 0.0f;
    if (v.fadeRate == 0.0f) {
        v.fade = v.fadeTarget;
        v.fadeRate = stopAtEnd ? 1.0f : 0.0f;  // a stop at the end happens in the next Update
        Push(v);
    }
}

bool AudioEngine::IsPlaying(AudioVoice voice) const {
    auto it = voices.find(voice.id);
    return it != voices.end() && device->IsPlaying(it->second.deviceVoice);
}

const VoiceSettings* AudioEngine::SettingsOf(AudioVoice voice) const {
    auto it = voices.find(voice.id);
    return it == voices.end() ? nullptr : &it->second.settings;
}

void AudioEngine::StopAll() {
    for (const auto& [id, voice] : voices) {
        device->Stop(voice.deviceVoice);
    }
    voices.clear();
}

void AudioEngine::ApplyMasterGain() const {
    device->SetMasterGain(muted ? 0.0f : masterVolume);
}

void AudioEngine::SetMasterVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterGain();
}

void AudioEngine::SetMuted(bool mute) {
    muted = mute;
    ApplyMasterGain();
}

void AudioEngine::Update(float realSeconds) {
    // The device goes first, so a one-shot that ends within this step is already dropped by the
    // IsPlaying test below.
    device->Advance(realSeconds);
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        if (v.fadeRate > 0.0f) {
            const float step = v.fadeRate * realSeconds;
            // The min and max land exactly on the target, which is what makes the equality test
            // below reliable.
            v.fade =
                v.fade < v.fadeTarget ? std::min(v.fade + step, v.fadeTarget) : std::max(v.fade - step, v.fadeTarget);
            if (v.fade == v.fadeTarget) {
                v.fadeRate = 0.0f;
                if (v.stopAtFadeEnd) {
                    device->Stop(v.deviceVoice);
                    // The erase ends the life of v and yields the next voice, so the loop must
                    // continue without touching v or advancing again.
                    it = voices.erase(it);
                    continue;
                }
            }
            Push(v);
        }
        if (!device->IsPlaying(v.deviceVoice)) {
            it = voices.erase(it);
            continue;
        }
        ++it;
    }
}

}  // namespace engine
