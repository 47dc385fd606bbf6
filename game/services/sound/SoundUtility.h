#pragma once

#include "engine/math/Vector3.h"
#include "game/services/sound/GameSound.h"

namespace game {

// The calls the rest of the game makes for sound. Each is silent without the game's sound system.
class SoundUtility {
public:
    static void Play(GameSound sound, float gainScale = 1.0f);
    static void PlayAt(GameSound sound, const engine::Vector3& position, float gainScale = 1.0f);
    // The win fanfare or the lose sting: the result screens call it as they open.
    static void PlayResultSound(bool win);
    // A button's sound by its ClickAudioPlayer soundId.
    static void PlayClick(int soundId);

    static bool IsMute();
    static void SetMute(bool mute);
    static void ToggleMute() { SetMute(!IsMute()); }
};

}  // namespace game
