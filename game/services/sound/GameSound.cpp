#include "game/services/sound/GameSound.h"

#include <array>
#include <string>

namespace game {

namespace {

// The mix: the chime and the results stand above the race, engines sit under every event, the
// crops and coin clinks are light because they come in runs.
constexpr std::array<GameSoundInfo, static_cast<std::size_t>(GameSound::Count)> kSounds{{
    {"Click", 0.55f, 0.03f},
    {"ChangeWhoosh", 0.6f, 0.05f},
    {"PerfectChime", 1.0f, 0.0f},
    {"WrongBuzz", 0.75f, 0.0f},
    {"WallBurst", 0.9f, 0.1f},
    {"Bricks", 0.7f, 0.1f},
    {"Splash", 0.8f, 0.25f},
    {"Crops", 0.45f, 0.09f},
    {"StopGrind", 0.5f, 0.0f},
    {"CoinClink", 0.45f, 0.045f},
    {"WinFanfare", 0.9f, 0.5f},
    {"LoseSting", 0.85f, 0.5f},
}};

constexpr std::array<std::string_view, 8> kEngineClips{
    "EngineSportsCar",  "EngineTrain", "EngineSnowBike",  "EngineBigFeetCar",
    "EngineHovercraft", "EngineTank",  "EngineHarvester", "EngineMudCar",
};

}  // namespace

const GameSoundInfo& SoundInfo(GameSound sound) {
    const auto index = static_cast<std::size_t>(sound);
    return kSounds[index < kSounds.size() ? index : 0];
}

GameSound SoundFromId(int soundId) {
    return soundId >= 0 && soundId < static_cast<int>(GameSound::Count) ? static_cast<GameSound>(soundId)
                                                                        : GameSound::Click;
}

std::string_view EngineClip(CarType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kEngineClips.size() ? kEngineClips[index] : std::string_view{};
}

std::string SoundAssetPath(std::string_view clip) {
    return "Assets/Game/Sound/" + std::string(clip) + ".wav";
}

}  // namespace game
