#pragma once

#include <string_view>

#include "game/core/CarType.h"

namespace game {

// Every sound the game plays besides the engines. The values are the ids a ClickAudioPlayer's
// soundId names (0, a plain click, is what a new button has).
enum class GameSound {
    Click = 0,
    ChangeWhoosh,
    PerfectChime,
    WrongBuzz,
    WallBurst,
    Bricks,
    Splash,
    Crops,
    StopGrind,
    CoinClink,
    WinFanfare,
    LoseSting,
    Count,
};

// How a sound is played: its clip, its level in the mix, and how soon it may play again (a field of
// crops crushed in one step is one rustle, not forty).
struct GameSoundInfo {
    std::string_view clip;
    float gain = 1.0f;
    float minInterval = 0.0f;  // real seconds
};

const GameSoundInfo& SoundInfo(GameSound sound);
// The sound of a soundId; a plain click for an id the game does not know.
GameSound SoundFromId(int soundId);

// The looped engine note of a vehicle type; empty for None.
std::string_view EngineClip(CarType type);

// Where the clips live: "Assets/Game/Sound/" + clip + ".wav".
std::string SoundAssetPath(std::string_view clip);

}  // namespace game
