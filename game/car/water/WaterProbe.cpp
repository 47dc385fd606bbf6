/*
 * Finds the water surface at a point and turns immersion into an upward force. The two functions
 * are independent: callers probe first, then pass the depth they derive from the surface point.
 */
#include "game/car/water/WaterProbe.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/car/water/CarFloatingOnWaterSetting.h"
#include "game/core/GameLayer.h"

namespace game {

WaterProbeResult ProbeWater(const engine::Vector3& point) {
    // Starting above the point lets a submerged point find the surface over it; the ray reaches
    // from 100 m above to 900 m below.
    constexpr float kRayHeight = 100.0f;
    constexpr float kRayLength = 1000.0f;
    engine::RaycastHit hit;
    WaterProbeResult result;
    result.hit = engine::Physics::Raycast(point + engine::Vector3::up() * kRayHeight, engine::Vector3::down(), hit,
                                          kRayLength, GameLayerMask::Water, engine::QueryTriggerInteraction::Collide);
    if (result.hit) {
        result.surfacePoint = hit.point;
    }
    return result;
}

float BuoyancyForce(const CarFloatingOnWaterSetting& setting, float immersionDepth, float rise, float deltaTime) {
    const float full = setting.MAXBuoyancyForceCorrespondSinkDistance();
    const float depthFraction = full > 0.0f ? engine::Mathf::Clamp01(immersionDepth / full) : 1.0f;
    float force = setting.BuoyancyForceCurve().Evaluate(depthFraction) * setting.MAXBuoyancyForce();
    // With the default setting, 0.5 m of immersion gives 2500 N. A rise of 0.005 m in 0.02 s is
    // 0.25 m/s and takes off 1250 N, leaving 1250 N. A sinking point is not damped.
    if (rise > 0.0f && !engine::Mathf::Approximately(deltaTime, 0.0f)) {
        const float speed = setting.MAXFloatingDragForceCorrespondingFloatingSpeed();
        const float speedFraction = speed > 0.0f ? engine::Mathf::Clamp01(rise / deltaTime / speed) : 1.0f;
        force = std::max(
            0.0f, force - setting.FloatingDragForceCurve().Evaluate(speedFraction) * setting.MAXFloatingDragForce());
    }
    return force;
}

}  // namespace game
