#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/RaycastHit.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// The direction along the ground under the car's wheels, for the engine's push: world forward on
// flat ground, tilted with slopes.
class CarGroundSurfaceDetector final
    : public EntityComponentOf<CarGroundSurfaceDetector, SpecificEntityComponentBase<CarEntity>> {
public:
    static constexpr float kRayHeight = 100.0f;   // m above each wheel the ray starts
    static constexpr float kRayLength = 1000.0f;  // m

    EntityComponentPriority Priority() const override { return EntityComponentPriority::GroundSurfaceDetector; }
    bool NeedFixedUpdate() const override { return true; }

    // Cross(N, world left) with N the normalised sum of world up and the road normals under the
    // wheels; world forward until the first physics step.
    const engine::Vector3& GroundSurfaceForward() const { return groundSurfaceForward; }

    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::Vector3 groundSurfaceForward = engine::Vector3::forward();
    engine::PooledVector<engine::RaycastCommand> rays;  // kept: no allocation per step
    engine::PooledVector<engine::RaycastHit> hits;
};

}  // namespace game
