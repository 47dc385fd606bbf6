/*
 * Supplies the default link functions and the two static tables that hold them. The change-system
 * defaults look their system up on each call, so they follow one that is registered or removed
 * later. Callers go through Current(), a copy that can be repointed without altering Defaults().
 */
#include "game/car/engine/CarRaceLinks.h"

#include "engine/core/GlobalState.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"

namespace game {

namespace {

// An empty result means there is no player system, which differs from a bonus of 0.
std::optional<float> AskPlayerSpeedUpRate() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? std::optional<float>(player->PlayerPerfectChangeCarSpeedUpTotalRate()) : std::nullopt;
}

float AskPlayerChangeCarTime() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? player->PlayerChangeCarTime() : 0.0f;
}

CarEntity* AskPlayerCurrentCar() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? player->CurrentActiveCar() : nullptr;
}

CarEntity* AskOpponentCurrentCar() {
    const AiCarChangeSystem* opponent = AiCarChangeSystem::Get();
    return opponent ? opponent->CurrentActiveCar() : nullptr;
}

// The game has no novice guide and no race camera yet; these stand for their absence.
void NoGuide(CarType) {}
void NoCamera() {}

engine::GlobalResetRegistrar resetCarRaceLinks(engine::ResetOrder::Game, [] { CarRaceLinks::Reset(); });

}  // namespace

const CarRaceLinks::Table& CarRaceLinks::Defaults() {
    static const Table defaults{
        AskPlayerSpeedUpRate, AskPlayerChangeCarTime, AskPlayerCurrentCar, AskOpponentCurrentCar, NoGuide, NoCamera};
    return defaults;
}

CarRaceLinks::Table& CarRaceLinks::Current() {
    // Copied from the defaults on first use, so the links are filled even when called during
    // static initialisation.
    static Table current = Defaults();
    return current;
}

}  // namespace game
