#pragma once

#include <optional>

#include "game/core/CarType.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace framework {
class EventComponent;
}

namespace game {

class CarEntity;
class OnPlayerClickChangeCarEventArgs;

// What one change request of the player tells the analytics.
struct PlayerChangeCarInfo {
    CarType playerChangeCarType = CarType::None;   // the requested type
    bool rightChange = false;                      // the current road's best type is the type of the collector's car
    float playerChangeCarDistance = 0.0f;          // m from the reference joint, 2 decimals
    CarType playerChangeRightCar = CarType::None;  // best type of the neighbouring road
};

// On the player's car: turns each change request of the player into one analytics record. A request
// in the first half of a segment is measured from its entrance and aimed at the previous segment,
// one in the second half from its exit (negative short of it) and aimed at the next; where that
// neighbour does not exist, the current segment's type is reported.
class PlayerInfoCollector final
    : public EntityComponentOf<PlayerInfoCollector, SpecificEntityComponentBase<CarEntity>> {
public:
    // The record for a request of `requestedType` now; nothing when the car has no road detector or
    // road, or its road is not in the level's road list.
    std::optional<PlayerChangeCarInfo> Collect(CarType requestedType) const;

    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnPlayerClickChangeCar(void* sender, OnPlayerClickChangeCarEventArgs& e);
    // Sends the record; nothing without the analytics or the save data.
    void Report(const PlayerChangeCarInfo& info) const;

    framework::EventComponent* subscribedBus = nullptr;
};

}  // namespace game
