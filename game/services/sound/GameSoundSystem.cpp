/*
 * Turns sound requests into voices on the framework's sound manager. Play and PlayAt both end in
 * Start, which applies the sound's own gain and replay interval. Sound() loads the clips whenever
 * the manager is not the one last loaded. OnUpdate handles the mute key, copies the saved flag to
 * the mixer and then moves the listener, in that order.
 */
#include "game/services/sound/GameSoundSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/Transform.h"
#include "framework/core/SoundComponent.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/services/quality/GameMainCamera.h"

namespace game {

// Compares by pointer, so a different manager object gets the clips again on the next call.
framework::SoundComponent* GameSoundSystem::Sound() {
    framework::SoundComponent* sound = Framework::SoundComponent();
    if (sound && sound != loadedInto) {
        LoadClips(*sound);
    }
    return sound;
}

void GameSoundSystem::LoadClips(framework::SoundComponent& sound) {
    loadedInto = &sound;
    for (int i = 0; i < static_cast<int>(GameSound::Count); ++i) {
        const std::string_view clip = SoundInfo(static_cast<GameSound>(i)).clip;
        sound.LoadSound(std::string(clip), SoundAssetPath(clip));
    }
    // CarType::None ends the loop, so a vehicle type must stand before it and have a name behind
    // EngineClip; without one the path would be "Assets/Game/Sound/.wav".
    for (int type = 0; type < static_cast<int>(CarType::None); ++type) {
        const std::string_view clip = EngineClip(static_cast<CarType>(type));
        sound.LoadSound(std::string(clip), SoundAssetPath(clip));
    }
}

void GameSoundSystem::OnEnable() {
    SystemOf::OnEnable();
    if (framework::SoundComponent* sound = Sound()) {
        sound->Audio().SetMuted(IsMute());
    }
}

engine::AudioVoice GameSoundSystem::Start(GameSound sound, engine::VoiceSettings settings) {
    framework::SoundComponent* manager = Sound();
    const auto index = static_cast<std::size_t>(sound);
    // SoundInfo answers the click for an index past its table, but lastPlayed has no such
    // fallback, so GameSound::Count has to stop here.
    if (!manager || index >= lastPlayed.size()) {
        return {};
    }
    const GameSoundInfo& info = SoundInfo(sound);
    const double now = engine::Time::unscaledTime();
    // A stored 0 means never played. Crops has an interval of 0.09 s: played at 10.00, a call at
    // 10.05 is dropped and one at 10.10 plays. A dropped call leaves the stored time alone, so a
    // steady run still sounds at intervals.
    if (lastPlayed[index] > 0.0 && now - lastPlayed[index] < info.minInterval) {
        return {};
    }
    // Unscaled time starts at 0: a sound played in the first frame still counts as played.
    lastPlayed[index] = std::max(now, 1e-9);
    settings.gain *= info.gain;
    return manager->Audio().Play(info.clip, settings);
}

engine::AudioVoice GameSoundSystem::Play(GameSound sound, float gainScale) {
    engine::VoiceSettings settings;
    settings.gain = gainScale;
    return Start(sound, settings);
}

engine::AudioVoice GameSoundSystem::PlayAt(GameSound sound, const engine::Vector3& position, float gainScale) {
    engine::VoiceSettings settings;
    settings.gain = gainScale;
    settings.positional = true;
    settings.position = position;
    return Start(sound, settings);
}

bool GameSoundSystem::IsMute() const {
    const GameDataSystem* data = GameDataSystem::Get();
    return data && data->IsMute();
}

void GameSoundSystem::SetMute(bool mute) {
    if (GameDataSystem* data = GameDataSystem::Get()) {
        data->SetIsMute(mute);
        data->SaveData();
    }
    if (framework::SoundComponent* sound = Sound()) {
        sound->Audio().SetMuted(mute);
    }
    if (!mute) {
        engine::AudioListener::SetVolume(1.0f);
    }
}

void GameSoundSystem::FollowCamera(float elapseSeconds) {
    framework::SoundComponent* sound = Framework::SoundComponent();
    const GameMainCamera* camera = GameMainCamera::Current();
    if (!sound || !camera) {
        hasListener = false;
        return;
    }
    const engine::Transform* t = camera->transform();
    engine::ListenerPose pose;
    pose.position = t->position();
    pose.forward = t->forward();
    pose.up = t->up();
    // The camera's own speed, so the opponent's Doppler shift is the shift relative to the player.
    if (hasListener && elapseSeconds > 0.0f) {
        // A move of 0.5 m in 0.02 s gives 25 m/s. The first pose after a gap has no earlier
        // position, and a zero step would divide by zero, so both keep the default velocity.
        pose.velocity = (pose.position - lastListenerPosition) / elapseSeconds;
    }
    lastListenerPosition = pose.position;
    hasListener = true;
    sound->Audio().SetListener(pose);
}

void GameSoundSystem::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) {
        SetMute(!IsMute());
    }
    if (framework::SoundComponent* sound = Sound()) {
        // The save may change under us (loaded, cleared): the flag there is the truth.
        sound->Audio().SetMuted(IsMute());
    }
    FollowCamera(elapseSeconds);
}

}  // namespace game
