#pragma once

#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

struct CarFloatingOnWaterSetting;

// A vehicle that floats: buoyancy acts at its force points, along each point's up axis.
class IFloatingOnWaterVehicle {
public:
    virtual engine::Rigidbody* Rigidbody() const = 0;
    virtual const CarFloatingOnWaterSetting* FloatingOnWaterSetting() const = 0;
    virtual const std::vector<engine::Transform*>& BuoyancyForcePoints() const = 0;

protected:
    ~IFloatingOnWaterVehicle() = default;
};

}  // namespace game
