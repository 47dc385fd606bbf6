/*
 * Listens on the global event bus for the player's change requests, works out where in its road
 * segment the car was at that moment, and forwards the result to the analytics. Collect only reads
 * state, while Report adds level and race data before sending. A request that cannot be placed on
 * a listed road produces no record. The bus used on attach is remembered, because detach must
 * unsubscribe from that same one.
 */
#include "game/car/detectors/PlayerInfoCollector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/scene/Transform.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/events/CarEventArgs.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"
#include "game/services/analytics/ReportEventSystem.h"

namespace game {

namespace {

// Two decimals, halves to even.
float RoundTwoDecimals(float value) {
    // The product is taken in double and nearbyint follows the current rounding mode, which is
    // halves to even by default: 0.125 becomes 12.5, then 12, then 0.12.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

}  // namespace

std::optional<PlayerChangeCarInfo> PlayerInfoCollector::Collect(CarType requestedType) const {
    const auto* detector = GetEntityComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
    const RoadEntity* road = detector ? detector->CurrentRoad() : nullptr;
    const RoadSystem* roadSystem = RoadSystem::Get();
    if (!road || !roadSystem || !road->Entrance() || !road->Exit()) {
        return std::nullopt;
    }
    const std::vector<RoadEntity*>& roads = roadSystem->AllRoadEntities();
    // Searched by pointer identity, because the position in the list is what gives the
    // neighbouring segments.
    const auto found = std::find(roads.begin(), roads.end(), road);
    if (found == roads.end()) {
        return std::nullopt;
    }
    const float entranceZ = road->Entrance()->position().z;
    const float exitZ = road->Exit()->position().z;
    const float carZ = OwnerTransform()->position().z;
    // Z is taken as the direction of travel. With the entrance at 100 and the exit at 200 the
    // middle is 150: a car at 130 is in the first half and reports 30, a car at 180 is in the
    // second and reports -20. A car exactly in the middle counts as first half.
    const bool firstHalf = carZ <= (entranceZ + exitZ) * 0.5f;
    // Kept signed, so that stepping back from index 0 gives -1 and fails the range check below
    // instead of wrapping to a huge index.
    const std::ptrdiff_t neighbour = (found - roads.begin()) + (firstHalf ? -1 : 1);
    const bool hasNeighbour = neighbour >= 0 && neighbour < static_cast<std::ptrdiff_t>(roads.size());

    PlayerChangeCarInfo info;
    info.playerChangeCarType = requestedType;
    info.rightChange = road->BestCarType() == OwnerEntityType()->CarType();
    info.playerChangeCarDistance = RoundTwoDecimals(carZ - (firstHalf ? entranceZ : exitZ));
    info.playerChangeRightCar =
        hasNeighbour ? roads[static_cast<std::size_t>(neighbour)]->BestCarType() : road->BestCarType();
    return info;
}

void PlayerInfoCollector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    subscribedBus = Framework::EventComponent();
    if (subscribedBus) {
        subscribedBus->Subscribe(OnPlayerClickChangeCarEventArgs::UniqueId(), this,
                                 &PlayerInfoCollector::OnPlayerClickChangeCar);
    }
}

void PlayerInfoCollector::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    // A bus that went away took the subscription with it.
    if (subscribedBus && subscribedBus == Framework::EventComponent()) {
        subscribedBus->Unsubscribe(OnPlayerClickChangeCarEventArgs::UniqueId(), this,
                                   &PlayerInfoCollector::OnPlayerClickChangeCar);
    }
    // Cleared even when nothing was unsubscribed, so a later attach starts from a clean state.
    subscribedBus = nullptr;
}

void PlayerInfoCollector::OnPlayerClickChangeCar(void* /*sender*/, OnPlayerClickChangeCarEventArgs& e) {
    if (const std::optional<PlayerChangeCarInfo> info = Collect(e.CarType())) {
        Report(*info);
    }
}

void PlayerInfoCollector::Report(const PlayerChangeCarInfo& info) const {
    ReportEventSystem* report = ReportEventSystem::Get();
    const GameDataSystem* data = GameDataSystem::Get();
    if (!report || !data) {
        return;
    }
    const RaceContext* race = OwnerEntityType()->Race();
    // Without a race context the change time is reported as 0, and the record is still sent.
    report->ReportPlayerChangeCar(data->CurrentLevel(), data->LoadLevelTimes(), info.playerChangeCarType,
                                  info.rightChange, info.playerChangeCarDistance,
                                  race ? race->playerChangeCarTime : 0.0f, info.playerChangeRightCar);
}

}  // namespace game
