/*
 * Checks the lookup that turns a road's best type and a vehicle class into the list of effects to
 * start. The expected table holds eight rows of eight cells, and the test walks all 64 pairs,
 * comparing contents and order at once. A second check derives the speed lines from the pair
 * itself, so a wrong entry in the table cannot hide a broken rule. The road without a best type is
 * asked separately, as it has no row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/car/effects/CarRoadFxEffectUpdater.h"

namespace game {
namespace {

using Fx = CarRoadFx;

// One row per road best type, one cell per vehicle class, in CarType order; each cell the effects
// in the order they start.
const std::vector<std::vector<std::vector<Fx>>> kExpected = {
    {{Fx::TailSmoke, Fx::Speed},
     {Fx::TyreSpark, Fx::TyreTrail},
     {Fx::TyreSpark, Fx::TyreTrail, Fx::TyreHighway},
     {Fx::TyreSpark, Fx::TyreTrail},
     {Fx::TyreSpark},
     {Fx::TyreSpark, Fx::TyreHighway},
     {Fx::TyreTrail},
     {Fx::TyreHighway}},
    {{Fx::Stone, Fx::TyreSpark},
     {Fx::TrainSpark, Fx::Speed},
     {Fx::Stone, Fx::TyreSpark},
     {Fx::Stone, Fx::TyreSpark},
     {Fx::Stone},
     {Fx::Stone, Fx::TyreSpark},
     {Fx::Stone},
     {Fx::Stone}},
    {{Fx::SnowSmoke},
     {Fx::SnowSmoke},
     {Fx::SnowSmoke, Fx::Speed},
     {Fx::SnowSmoke},
     {Fx::SnowSmoke},
     {Fx::SnowSmoke},
     {Fx::SnowSmoke},
     {Fx::SnowSmoke}},
    {{}, {}, {}, {Fx::Speed}, {}, {}, {}, {}},
    {{}, {}, {}, {}, {Fx::WaterTravel, Fx::Speed}, {}, {}, {}},
    {{Fx::TyreSmoke},
     {Fx::TyreSmoke},
     {Fx::TyreSmoke},
     {Fx::TyreSmoke},
     {Fx::TyreSmoke},
     {Fx::Speed},
     {Fx::TyreSmoke},
     {Fx::TyreSmoke}},
    {{Fx::GrassSmoke},
     {Fx::GrassSmoke},
     {Fx::GrassSmoke},
     {Fx::GrassSmoke},
     {Fx::GrassSmoke},
     {Fx::GrassSmoke},
     {Fx::GrassSmoke, Fx::Speed},
     {Fx::GrassSmoke}},
    {{Fx::Mud}, {Fx::Mud}, {Fx::Mud}, {Fx::Mud}, {Fx::Mud}, {Fx::Mud}, {Fx::Mud}, {Fx::Mud, Fx::Speed}},
};

TEST(CarRoadEffectsTableTest, EveryRoadTypeAndVehicleClassStartsItsEffectsInOrder) {
    for (int road = 0; road < 8; ++road) {
        for (int car = 0; car < 8; ++car) {
            // The loop numbers are cast straight to CarType, so the rows and cells above must
            // follow the enum's values 0 to 7; reordering the enum means reordering the table.
            const auto effects =
                CarRoadFxEffectUpdater::EffectsFor(static_cast<CarType>(road), static_cast<CarType>(car));
            const std::vector<Fx> actual(effects.begin(), effects.end());
            EXPECT_EQ(actual, kExpected[road][car]) << "road " << road << " car " << car;
            // Speed lines exactly when the car is the road's best type.
            const bool speed = std::find(actual.begin(), actual.end(), Fx::Speed) != actual.end();
            // For road 1 and car 1 the list must hold Speed; for road 1 and car 0 it must not.
            EXPECT_EQ(speed, road == car) << "road " << road << " car " << car;
        }
    }
    EXPECT_TRUE(CarRoadFxEffectUpdater::EffectsFor(CarType::None, CarType::SportsCar).empty());
}

}  // namespace
}  // namespace game
