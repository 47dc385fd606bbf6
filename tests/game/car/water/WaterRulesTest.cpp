#include <gtest/gtest.h>

#include "game/car/water/CarFloatingOnWaterSetting.h"
#include "game/car/water/WaterProbe.h"

namespace game {
namespace {

TEST(WaterRulesTest, BuoyancyByDepthAndTheDampingOfRisingPoints) {
    const CarFloatingOnWaterSetting setting;  // defaults: 5000 N at 1 m, 5000 N of damping at 1 m/s
    struct Case {
        float depth, rise, dt, newtons;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 0.02f, 2500.0f},    // half under, not rising
        {0.5f, -0.01f, 0.02f, 2500.0f},  // falling points get the full buoyancy
        {0.5f, 0.04f, 0.02f, 0.0f},      // rising at 2 m/s: max(0, 2500 - 5000)
        {2.0f, 0.0f, 0.02f, 5000.0f},    // deeper than full counts as full
        {1.0f, 0.004f, 0.02f, 4000.0f},  // rising at 0.2 m/s loses a fifth of the damping's maximum
        {0.5f, 0.04f, 0.0f, 2500.0f},    // a step of 0 s is not damped
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BuoyancyForce(setting, c.depth, c.rise, c.dt), c.newtons, 0.5f)
            << "depth " << c.depth << " rise " << c.rise << " dt " << c.dt;
    }
}

TEST(WaterRulesTest, APointExactlyAtTheSurfaceIsNotUnderWater) {
    WaterProbeResult probe{true, engine::Vector3(0, 1.0f, 0)};
    EXPECT_FALSE(probe.IsUnderWater(engine::Vector3(0, 1.0f, 0)));
    EXPECT_TRUE(probe.IsUnderWater(engine::Vector3(0, 0.99f, 0)));
    EXPECT_FALSE(WaterProbeResult{}.IsUnderWater(engine::Vector3(0, -5, 0)));
}

}  // namespace
}  // namespace game
