/*
 * Drops shipped cars onto a flat road and checks that they are at rest after two simulated
 * seconds. Wheeled cars share one parameterised test that drops the same template twice, side by
 * side, with and without its ready components; a helper then watches the springs for 50 more
 * steps. The hovercraft has no wheels, so its height and speed are checked instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/car/CarAssembly.h"
#include "game/car/wheels/WheelController.h"
#include "support/PhysicsWorld.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

class CarRestTest : public test::ShippedRaceWorld, public ::testing::WithParamInterface<const char*> {};

// Spring lengths of the car's wheels seen over `steps` steps; every wheel must stay grounded.
void ExpectSteadyOnFourWheels(const CarEntity& car, int steps) {
    // The lists below have four entries, so another wheel count must stop here before they are
    // indexed. ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(car.AllWheelControllers().size(), 4u);
    // Start values far outside any spring length, so the first step replaces both.
    std::vector<float> low(4, 1e9f);
    std::vector<float> high(4, -1e9f);
    for (int step = 0; step < steps; ++step) {
        test::Step();
        ASSERT_EQ(car.GroundedWheelCount(), 4) << "step " << step;
        for (int i = 0; i < 4; ++i) {
            const float length = car.AllWheelControllers()[i]->Suspension().springLength;
            low[i] = std::min(low[i], length);
            high[i] = std::max(high[i], length);
        }
    }
    for (int i = 0; i < 4; ++i) {
        const WheelController& wheel = *car.AllWheelControllers()[i];
        // Compares the whole range seen, not the last value: 0.200 to 0.205 passes, while a bounce
        // between 0.20 and 0.22 fails.
        EXPECT_LT(high[i] - low[i], 0.01f) << "wheel " << i;
        EXPECT_FALSE(wheel.IsBottomOut()) << "wheel " << i;
        // Uses the peak, so a spring at full length in even one step counts as hanging.
        EXPECT_LT(high[i], wheel.Suspension().SpringMaxLength()) << "wheel " << i << " hangs";
    }
    EXPECT_LT(car.Rigidbody()->velocity().magnitude(), 0.01f);
    EXPECT_LT(car.Rigidbody()->angularVelocity().magnitude(), 0.01f);
}

// Every shipped wheeled car dropped onto a flat road stands still on its four springs after 2 s:
// on its own wheels alone, and held at the start with its ready components.
TEST_P(CarRestTest, DroppedCarComesToRestOnItsFourWheels) {
    test::CreateRoad(30, 10.0f, 20.0f);
    // The cars start 8 units apart in X so that they do not land on each other.
    CarEntity* free = ShowCar(GetParam(), Vector3(-4, 1.8f, 20));
    CarEntity* held = ShowCar(GetParam(), Vector3(4, 2.5f, 20));
    GameUtility::AddCarReadyComponents(held, std::string(GetParam()).starts_with("Player"));

    test::Simulate(2.0f);
    {
        SCOPED_TRACE("on its wheels alone");
        ExpectSteadyOnFourWheels(*free, 50);
    }
    {
        SCOPED_TRACE("held at the start");
        // Each step moves the whole world, so this car has already had the 50 steps spent watching
        // the other one.
        ExpectSteadyOnFourWheels(*held, 50);
        EXPECT_NEAR(held->Rigidbody()->position().z, 20.0f, 1e-3f);
    }
}

// Seven vehicles with two sides each; the hovercraft is left out because the helper demands four
// wheels.
INSTANTIATE_TEST_SUITE_P(ShippedCars, CarRestTest,
                         ::testing::Values("PlayerSportsCar", "NpcSportsCar", "PlayerTrain", "NpcTrain",
                                           "PlayerSnowBike", "NpcSnowBike", "PlayerBigFeetCar", "NpcBigFeetCar",
                                           "PlayerTank", "NpcTank", "PlayerHarvester", "NpcHarvester", "PlayerMudCar",
                                           "NpcMudCar"));

class HovercraftRestTest : public test::ShippedRaceWorld {};

TEST_F(HovercraftRestTest, HovercraftRestsOnItsHullWithoutWheels) {
    test::CreateRoad();
    CarEntity* car = ShowCar("PlayerHovercraft", Vector3(0, 1.5f, 20));
    GameUtility::AddCarReadyComponents(car, true);
    EXPECT_TRUE(car->AllWheelControllers().empty());
    EXPECT_TRUE(car->AllWheelViewTransforms().empty());
    test::Simulate(2.0f);
    EXPECT_LT(car->Rigidbody()->velocity().magnitude(), 0.02f);
    // The position is the hull's middle, half of 1 m above the road, so 0.45 to 0.55 passes.
    EXPECT_NEAR(car->Rigidbody()->position().y, 0.5f, 0.05f) << "the 1 m hull lies on the road";
}

}  // namespace
}  // namespace game
