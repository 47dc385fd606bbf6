#pragma once

#include "engine/math/Vector3.h"

namespace game {

// The water surface above or below a point: a ray from 100 m above the point straight down, 1000 m
// long, against the water layer only, trigger colliders included.
struct WaterProbeResult {
    bool hit = false;
    engine::Vector3 surfacePoint;  // where the ray met the water, when it hit

    // The point is under water only when the surface is strictly above it.
    bool IsUnderWater(const engine::Vector3& probePoint) const { return hit && surfacePoint.y > probePoint.y; }
};

WaterProbeResult ProbeWater(const engine::Vector3& point);

// Buoyancy of one force point, newtons along its up axis: the curve at the immersion fraction times
// the full force; a point that rose since the last step loses the damping of its upward speed (never
// below 0). A step of about 0 seconds is not damped.
struct CarFloatingOnWaterSetting;
float BuoyancyForce(const CarFloatingOnWaterSetting& setting, float immersionDepth, float rise, float deltaTime);

}  // namespace game
