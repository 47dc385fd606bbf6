#pragma once

#include <any>

#include "game/entity/GameEntityLogic.h"

namespace game {

// The marker that floats over the player's car for the whole level. Its one component,
// PlayerCarIndicatorBehaviour, does the work; hiding the marker drops it.
class CarIndicatorEntity : public GameEntityLogic {
public:
    void OnHide(bool isShutdown, const std::any& userData) override;

    static void RegisterType();
};

}  // namespace game
