#pragma once

#include <array>

#include "engine/audio/AudioEngine.h"
#include "engine/math/Vector3.h"
#include "game/core/SystemBase.h"
#include "game/services/sound/GameSound.h"

namespace framework {
class SoundComponent;
}

namespace game {

// The game's side of the sound manager: loads the game's clips into it, plays the event sounds
// (each no sooner again than its minimum interval), keeps the ears on the main game camera, and
// holds the mute flag, which lives in the save data (so it persists) and is applied every frame.
// The M key toggles it. Without a sound manager everything here is silent and does nothing.
class GameSoundSystem final : public SystemOf<GameSoundSystem> {
public:
    // No voice when the sound cannot play (no manager, no clip, too soon after the last one).
    engine::AudioVoice Play(GameSound sound, float gainScale = 1.0f);
    // Heard from `position` (world metres).
    engine::AudioVoice PlayAt(GameSound sound, const engine::Vector3& position, float gainScale = 1.0f);

    // The save's flag; false without save data.
    bool IsMute() const;
    // Into the save (written at its next update) and onto the mix at once. Unmuting also lifts the
    // global volume that the end of an advertisement leaves down while muted (AdvertisementSystem),
    // or the game would stay silent after the player asked for sound.
    void SetMute(bool mute);

    // The sound manager with the game's clips loaded; nullptr without one.
    framework::SoundComponent* Sound();

protected:
    void OnEnable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::AudioVoice Start(GameSound sound, engine::VoiceSettings settings);
    void LoadClips(framework::SoundComponent& sound);
    void FollowCamera(float elapseSeconds);

    framework::SoundComponent* loadedInto = nullptr;  // the manager the clips went into
    std::array<double, static_cast<std::size_t>(GameSound::Count)> lastPlayed{};
    bool hasListener = false;
    engine::Vector3 lastListenerPosition;
};

}  // namespace game
