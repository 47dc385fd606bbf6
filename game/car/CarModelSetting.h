#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/core/CarType.h"

namespace game {

struct CarProperty {
    CarType carType = CarType::SportsCar;
    std::string loadCar;  // asset name of the car template

    static void RegisterType();
};

// Settings asset kept for the editor; the race takes start types and car assets from the level
// settings and the car table instead.
struct CarModelSetting {
    engine::Vector3 initGeneratePoint;
    CarType startCarType = CarType::SportsCar;
    std::vector<CarProperty> carProperties;

    engine::Vector3 InitGeneratePoint() const { return initGeneratePoint; }
    CarType StartCarType() const { return startCarType; }
    const std::vector<CarProperty>& CarProperties() const { return carProperties; }

    static void RegisterType();
};

}  // namespace game
