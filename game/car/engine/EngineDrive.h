#pragma once

#include <optional>

#include "engine/math/Vector3.h"
#include "game/data/settings/CarSetting.h"

namespace game {

// The engine's push for one physics step: an ordinary force (newtons) at the centre of mass.
struct EngineDrive {
    engine::Vector3 direction;  // unit, or the ground forward as measured
    float force = 0.0f;         // newtons, >= 0 with curves that stay >= 0

    engine::Vector3 Force() const { return direction * force; }
};

// Below the target (strictly) the car is pushed along the ground forward with the speed-up curve
// at speed / target; otherwise, and always without a target, it is pushed back (world -Z) with the
// speed-down curve at (base - speed) / base. So exactly at the target the car brakes, and above the
// base speed the push-back is full force. A base speed of 0 at standstill counts as at the target
// (0 / 0 would poison the body with NaN).
EngineDrive ComputeEngineDrive(const CarSpeedProperty& speedSet, float speed, std::optional<float> targetSpeed,
                               const engine::Vector3& groundForward);

}  // namespace game
