/*
 * Forwards static calls to the sound system when there is one. Muting is read from the save data
 * but set through the system, so without it SetMute changes nothing even if a save exists.
 */
#include "game/services/sound/SoundUtility.h"

#include "game/data/save/GameDataSystem.h"
#include "game/services/sound/GameSoundSystem.h"

namespace game {

void SoundUtility::Play(GameSound sound, float gainScale) {
    if (GameSoundSystem* system = GameSoundSystem::Get()) {
        system->Play(sound, gainScale);
    }
}

void SoundUtility::PlayAt(GameSound sound, const engine::Vector3& position, float gainScale) {
    if (GameSoundSystem* system = GameSoundSystem::Get()) {
        system->PlayAt(sound, position, gainScale);
    }
}

void SoundUtility::PlayResultSound(bool win) {
    Play(win ? GameSound::WinFanfare : GameSound::LoseSting);
}

// An id outside the enum's range, such as -1, plays the click.
void SoundUtility::PlayClick(int soundId) {
    Play(SoundFromId(soundId));
}

bool SoundUtility::IsMute() {
    const GameDataSystem* data = GameDataSystem::Get();
    return data && data->IsMute();
}

void SoundUtility::SetMute(bool mute) {
    if (GameSoundSystem* system = GameSoundSystem::Get()) {
        system->SetMute(mute);
    }
}

}  // namespace game
