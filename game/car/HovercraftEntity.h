#pragma once

#include <vector>

#include "game/car/CarEntity.h"
#include "game/car/IFloatingOnWaterVehicle.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

struct CarFloatingOnWaterSetting;

// The hovercraft, which floats fast on water.
class HovercraftEntity final : public CarEntity,
                               public effects::ICarTyreSparkEffect,
                               public effects::ICarStoneEffect,
                               public effects::ICarTyreSmokeEffect,
                               public effects::ICarSnowSmokeEffect,
                               public IFloatingOnWaterVehicle,
                               public effects::ICarWaterTravelEffect,
                               public effects::ICarGrassSmokeEffect,
                               public effects::ICarTyreSmokeInObstacleRoad {
public:
    engine::Rigidbody* Rigidbody() const override { return CarEntity::Rigidbody(); }
    const CarFloatingOnWaterSetting* FloatingOnWaterSetting() const override { return floatingOnWaterSetting; }
    const std::vector<engine::Transform*>& BuoyancyForcePoints() const override { return buoyancyForcePoints; }
    engine::GameObject* SprayFx() const { return sprayFx; }

    // Shows or hides the spray object.
    void SprayOn(bool isOn);
    // Movement stays in the Y-Z plane with only pitch free; with isFreeze the height is held too.
    void FreezePositionY(bool isFreeze);

    static void RegisterType();

private:
    engine::GameObject* sprayFx = nullptr;
    const CarFloatingOnWaterSetting* floatingOnWaterSetting = nullptr;
    std::vector<engine::Transform*> buoyancyForcePoints;
};

}  // namespace game
