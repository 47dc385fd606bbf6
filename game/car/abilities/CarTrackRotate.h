#pragma once

#include "game/car/ICarWithTrack.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Scrolls the tracks of a tracked vehicle with its speed. Filled in with the abilities.
class CarTrackRotate final : public EntityComponentOf<CarTrackRotate, SpecificInterfaceComponentBase<ICarWithTrack>> {};

}  // namespace game
