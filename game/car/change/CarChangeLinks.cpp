/*
 * Feeds the car components' race links from the two change systems. Each small adapter looks its
 * system up at the moment of the call, so no system pointer is stored here and the systems may
 * come and go after installation. The installer then offers these adapters to the current link
 * table, one link at a time.
 */
#include "game/car/change/CarChangeLinks.h"

#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/engine/CarRaceLinks.h"

namespace game {

namespace {

// An empty optional means there is no player system, which differs from a registered one whose
// bonus is 0.
std::optional<float> PlayerBonus() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? std::optional<float>(player->PlayerPerfectChangeCarSpeedUpTotalRate()) : std::nullopt;
}

float PlayerChangeTime() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? player->PlayerChangeCarTime() : 0.0f;
}

CarEntity* PlayerCar() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? player->CurrentActiveCar() : nullptr;
}

CarEntity* OpponentCar() {
    const AiCarChangeSystem* opponent = AiCarChangeSystem::Get();
    return opponent ? opponent->CurrentActiveCar() : nullptr;
}

template <class Link>
void InstallIfDefault(Link& current, Link fallback, Link ours) {
    // A link that already holds our function no longer equals the default, so a second install
    // changes nothing.
    if (current == fallback) {
        current = ours;
    }
}

}  // namespace

void InstallCarChangeLinks() {
    CarRaceLinks::Table& links = CarRaceLinks::Current();
    const CarRaceLinks::Table& defaults = CarRaceLinks::Defaults();
    InstallIfDefault(links.playerPerfectChangeCarSpeedUpTotalRate, defaults.playerPerfectChangeCarSpeedUpTotalRate,
                     &PlayerBonus);
    InstallIfDefault(links.playerChangeCarTime, defaults.playerChangeCarTime, &PlayerChangeTime);
    InstallIfDefault(links.playerCurrentCar, defaults.playerCurrentCar, &PlayerCar);
    InstallIfDefault(links.opponentCurrentCar, defaults.opponentCurrentCar, &OpponentCar);
}

}  // namespace game
