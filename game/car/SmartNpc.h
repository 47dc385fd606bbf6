#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// When attached, asks the opponent's change system to change its car to the best type of the road
// it is on. No assembly function attaches it.
class SmartNpc final : public EntityComponentOf<SmartNpc, SpecificEntityComponentBase<CarEntity>> {
public:
    // How the request reaches the opponent's change system; nothing happens while unset.
    using ChangeRequest = void (*)(CarEntity& car);
    static ChangeRequest& RequestChangeToRoadBestType();

    void OnComponentAttach() override;
};

}  // namespace game
