/*
 * Decides when the opponent changes vehicle and hands the swap itself to the base class. Each
 * update first checks that the race runs and that the opponent is far enough along, then picks the
 * mode from both cars' positions, then asks for the best type of the road under the car, at once
 * or after a set distance. The active car lives in the race's opponentCar slot, which the base
 * class refers to, so clearing that slot also stops the updates.
 */
#include "game/car/change/AiCarChangeSystem.h"

#include <optional>

#include "engine/scene/Transform.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/core/ArgumentExceptions.h"
#include "game/core/Exceptions.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/RoadEntity.h"
#include "game/level/UnlockRules.h"

namespace game {

namespace {

const RoadEntity* CurrentRoadOf(const CarEntity* car) {
    // A missing car, a missing detector and a detector with no road all give nullptr, so callers
    // need one test.
    const auto* detector = car ? car->GetComponent<CarRoadDetector>(CarRoadDetector::UniqueId()) : nullptr;
    return detector ? detector->CurrentRoad() : nullptr;
}

}  // namespace

AiCarChangeSystem::AiCarChangeSystem(std::shared_ptr<RaceContext> race)
    : SystemOf(std::move(race), &RaceContext::opponentCar) {}

const CarChangeSystem::LoadedCars& AiCarChangeSystem::GetLoadedCars() const {
    return race->opponentCars;
}

CarType AiCarChangeSystem::GetFirstCarType() const {
    return CurrentLevelSetting().NpcCarStartType();
}

engine::Vector3 AiCarChangeSystem::GetFirstCarSpawnPosition() const {
    return StartRoad()->NpcInitTransform()->position();
}

void AiCarChangeSystem::AddChangedCarComponents(CarEntity* car) {
    GameUtility::AddAiCarComponentsWhenCarChange(car);
}

void AiCarChangeSystem::NpcChangeBestCar(CarEntity* /*carEntity*/) {
    if (const RoadEntity* road = CurrentRoadOf(currentActiveCar)) {
        // Cheap to repeat every update: ChangeCarToType returns at once when the car already has
        // that type.
        ChangeCarToType(road->BestCarType());
    }
}

void AiCarChangeSystem::OnEnable() {
    CarChangeSystem::OnEnable();
    // Set after the base call, which raises when the first car cannot be placed; the link then
    // stays unset.
    race->opponentCarChange = this;
}

void AiCarChangeSystem::OnDisable() {
    SystemOf::OnDisable();
    race->opponentCar = nullptr;
    // Another system may have registered itself since, and its link must survive this one's
    // shutdown.
    if (race->opponentCarChange == this) {
        race->opponentCarChange = nullptr;
    }
}

void AiCarChangeSystem::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (!race->racing || !currentActiveCar) {
        return;
    }
    const LevelContentSetting& setting = CurrentLevelSetting();
    const float referenceDistance = setting.ReferenceDistance();
    const float startExitZ = StartRoad()->Exit()->position().z;
    const float opponentZ = currentActiveCar->transform()->position().z;
    if (!AiActsAt(opponentZ, startExitZ, referenceDistance)) {
        return;
    }
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    const CarEntity* playerCar = player ? player->CurrentActiveCar() : nullptr;
    const std::optional<float> playerZ =
        playerCar ? std::optional<float>(playerCar->transform()->position().z) : std::nullopt;
    // The previous mode goes in as well, since without a player position there is no lead to
    // compute a new one from.
    currentBehaviourType = NextAiBehaviour(currentBehaviourType, playerZ, opponentZ, referenceDistance);
    switch (currentBehaviourType) {
        case AiBehaviourType::Smart:
            NpcChangeBestCar(currentActiveCar);
            return;
        case AiBehaviourType::Stupid: {
            const RoadEntity* road = CurrentRoadOf(currentActiveCar);
            // With no road there is no entrance to measure from, so the opponent waits for a later
            // update.
            if (road &&
                StupidAiChangesAt(opponentZ, road->Entrance()->position().z, setting.StupidNpcChangeCarDistacne())) {
                NpcChangeBestCar(currentActiveCar);
            }
            return;
        }
    }
    // Both modes return above, so only a value outside the enum gets here.
    throw ArgumentOutOfRangeException("currentBehaviourType", "未知的AiBehaviourType");
}

}  // namespace game
