/*
 * Describes a car whose class alone selects its special behaviour: CarEntity::CarType() recognises
 * it by a cast, and the assembly then attaches BigFeetCarSuspensionAnimation and leaves out
 * CarStopAtStopVolume. The class itself only holds the wheel and shaft transforms and hands them
 * out unchanged.
 */
#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// The big-foot truck, which drives over obstacles; its shafts follow the wheels.
class BigFeetCarEntity final : public CarEntity,
                               public effects::ICarTyreSparkEffect,
                               public effects::ICarTyreTrailEffect,
                               public effects::ICarStoneEffect,
                               public effects::ICarSnowSmokeEffect,
                               public effects::ICarGrassSmokeEffect,
                               public effects::ICarTyreSmokeEffect,
                               public effects::ICarTyreSmokeInObstacleRoad {
public:
    // Returns the stored pointer without a check, so it is null as long as the field has not been
    // set.
    engine::Transform* FrontLeftWheelTransform() const { return frontLeftWheelTransform; }
    engine::Transform* FrontRightWheelTransform() const { return frontRightWheelTransform; }
    engine::Transform* RearLeftWheelTransform() const { return rearLeftWheelTransform; }
    engine::Transform* RearRightWheelTransform() const { return rearRightWheelTransform; }
    engine::Transform* BackShaft() const { return backShaft; }
    engine::Transform* FrontShaft() const { return frontShaft; }

    static void RegisterType();

private:
    // These pointers are plain references to scene transforms; the class neither creates nor
    // deletes them.
    engine::Transform* frontLeftWheelTransform = nullptr;
    engine::Transform* frontRightWheelTransform = nullptr;
    engine::Transform* rearLeftWheelTransform = nullptr;
    engine::Transform* rearRightWheelTransform = nullptr;
    engine::Transform* backShaft = nullptr;
    engine::Transform* frontShaft = nullptr;
};

}  // namespace game
