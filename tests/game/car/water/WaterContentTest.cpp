#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/car/water/CarInWaterForceCreator.h"
#include "game/car/water/CarWaterDetector.h"
#include "game/car/water/WaterProbe.h"
#include "game/level/RoadEntity.h"
#include "support/PhysicsWorld.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

class WaterRestTest : public test::ShippedRaceWorld, public ::testing::WithParamInterface<const char*> {};

// Every vehicle but the hovercraft, at rest on the sunken bed of a shipped water segment with the
// water's lift on, sits clearly under the surface: it counts as in the water on every step, never
// bobbing across the surface (a splash and an anti-gravity toggle each time).
TEST_P(WaterRestTest, AVehicleOnTheWaterBedSitsClearlyUnderTheSurface) {
    ShowEntity<RoadEntity>("Road/501", Vector3(0, 0, 80));
    CarEntity* car = ShowCar(GetParam(), Vector3(-4, 1.8f, 40));
    Attach<CarInWaterForceCreator>(car);
    const auto* detector = car->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    ASSERT_NE(detector, nullptr);
    test::Simulate(3.0f);
    const int entries = detector->WaterEntryCount();
    float highest = -1e9f;
    for (int step = 0; step < 100; ++step) {
        test::Step();
        highest = std::max(highest, car->Rigidbody()->position().y);
        ASSERT_TRUE(detector->IsInWater()) << "step " << step << " at " << car->Rigidbody()->position().y;
    }
    EXPECT_EQ(detector->WaterEntryCount(), entries) << "no splash while resting";
    const WaterProbeResult probe = ProbeWater(car->Rigidbody()->position());
    ASSERT_TRUE(probe.hit);
    EXPECT_GT(probe.surfacePoint.y - highest, 0.3f) << "rests at " << highest;
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, WaterRestTest,
                         ::testing::Values("PlayerSportsCar", "NpcSportsCar", "PlayerTrain", "NpcTrain",
                                           "PlayerSnowBike", "NpcSnowBike", "PlayerBigFeetCar", "NpcBigFeetCar",
                                           "PlayerTank", "NpcTank", "PlayerHarvester", "NpcHarvester", "PlayerMudCar",
                                           "NpcMudCar"));

class WaterCrossingTest : public test::ShippedRaceWorld, public ::testing::WithParamInterface<const char*> {};

// A car driven from land into water, out onto land and into the next water splashes once at each
// entry, and on the land between counts as dry (no lift from the water it left).
TEST_P(WaterCrossingTest, LeavingWaterAndEnteringTheNextSplashesOnceEach) {
    ShowEntity<RoadEntity>("Road/101", Vector3(0, 0, 80));   // land, z 0..160
    ShowEntity<RoadEntity>("Road/501", Vector3(0, 0, 240));  // water, z 160..320
    ShowEntity<RoadEntity>("Road/102", Vector3(0, 0, 380));  // land, z 320..440
    ShowEntity<RoadEntity>("Road/502", Vector3(0, 0, 500));  // water, z 440..560
    CarEntity* car = ShowCar(GetParam(), Vector3(-4, 1.8f, 100));
    Attach<CarInWaterForceCreator>(car);
    const auto* detector = car->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    ASSERT_NE(detector, nullptr);
    engine::Rigidbody* body = car->Rigidbody();
    // Steps at 20 m/s along the road until the car passes `z`.
    auto driveTo = [&](float z) {
        for (int step = 0; step < 2000 && body->position().z < z; ++step) {
            body->SetVelocity(Vector3(0, body->velocity().y, 20));
            test::Step();
        }
    };
    driveTo(150);
    EXPECT_FALSE(detector->IsInWater());
    driveTo(300);
    EXPECT_TRUE(detector->IsInWater());
    EXPECT_EQ(detector->WaterEntryCount(), 1);
    driveTo(400);
    EXPECT_FALSE(detector->IsInWater()) << "dry on the land after the water";
    driveTo(540);
    EXPECT_TRUE(detector->IsInWater());
    EXPECT_EQ(detector->WaterEntryCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, WaterCrossingTest,
                         ::testing::Values("PlayerSportsCar", "PlayerBigFeetCar", "PlayerHarvester"));

}  // namespace
}  // namespace game
