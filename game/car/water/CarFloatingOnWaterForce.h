#pragma once

#include <unordered_map>

#include "engine/math/Random.h"
#include "engine/memory/BlockPool.h"
#include "game/car/IFloatingOnWaterVehicle.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace engine {
class Transform;
}

namespace game {

// Buoyancy at a floating vehicle's force points: each submerged point pushes along its own up axis
// in proportion to its depth, which levels the hull; rising points are damped so the hull does not
// bounce out of the water.
class CarFloatingOnWaterForce final
    : public EntityComponentOf<CarFloatingOnWaterForce, SpecificInterfaceComponentBase<IFloatingOnWaterVehicle>> {
public:
    bool NeedFixedUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // World Y of each force point at the last step it was under water.
    std::unordered_map<const engine::Transform*, float, std::hash<const engine::Transform*>, std::equal_to<>,
                       engine::PoolAllocator<std::pair<const engine::Transform* const, float>>>
        lastBuoyancyPointHeightMap;        // pooled: filled again at each change
    engine::RandomGenerator rippleRandom;  // where around a force point its ripple starts
};

}  // namespace game
