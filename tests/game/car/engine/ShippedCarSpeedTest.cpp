#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/car/CarAssembly.h"
#include "game/car/RaceContext.h"
#include "game/car/engine/CarEngine.h"
#include "game/data/settings/CarSetting.h"
#include "game/level/RoadEntity.h"
#include "support/PhysicsWorld.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

struct HoldCase {
    const char* car;   // shipped opponent template
    const char* road;  // shipped segment, repeated end to end
    bool fast;         // the car is the road's best type
};

std::string Name(const ::testing::TestParamInfo<HoldCase>& info) {
    return std::string(info.param.car) + "On" + info.param.road + (info.param.fast ? "Fast" : "Slow");
}

class ShippedCarSpeedTest : public test::ShippedRaceWorld, public ::testing::WithParamInterface<HoldCase> {
protected:
    // Six copies of the segment from z = 0 on, as the level road places them.
    void CreateRoad(const std::string& id) {
        for (int i = 0; i < 6; ++i) {
            auto* road = ShowEntity<RoadEntity>("Road/" + id);
            firstRoad = i == 0 ? road : firstRoad;
            const float length = road->Exit()->localPosition().z - road->Entrance()->localPosition().z;
            road->transform()->SetPosition(Vector3(0, 0, (static_cast<float>(i) + 0.5f) * length));
        }
    }

    RoadEntity* firstRoad = nullptr;
};

// A shipped car dropped onto a flat segment stands on its springs, is released into the race, runs
// up to the base speed of its set and holds it within 2 %.
TEST_P(ShippedCarSpeedTest, AcceleratesToTheBaseSpeedOfItsSetAndHoldsItWithinTwoPercent) {
    const HoldCase& c = GetParam();
    CreateRoad(c.road);
    // Water reaches the cars of a level whose road has the hovercraft's terrain.
    RaceContext race;
    race.levelCarTypes.Add(CarType::Hovercraft);
    CarEntity* car = ShowCar(c.car, Vector3(4, 1.5f, 20));
    car->SetRace(&race);
    const int wheels = static_cast<int>(car->AllWheelControllers().size());
    GameUtility::AddCarReadyComponents(car, false);
    test::Simulate(2.0f);
    ASSERT_EQ(car->GroundedWheelCount(), wheels);

    GameUtility::AddCarGameStartComponents(car);
    const auto* engine = car->GetComponent<CarEngine>(CarEngine::UniqueId());
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(engine->SpeedProperty(), nullptr);
    const CarSetting* setting = firstRoad->CarSetting();
    EXPECT_EQ(engine->SpeedProperty(), c.fast ? &setting->FastProperty() : &setting->SlowProperty());
    const float target = engine->SpeedProperty()->BaseSpeed();
    int steps = 0;
    while (car->Speed() < target * 0.98f && steps < 600) {
        test::Step();
        ++steps;
    }
    ASSERT_LT(steps, 600) << "never reached 98 % of " << target << " m/s";
    float lowest = car->Speed();
    float highest = car->Speed();
    for (int i = 0; i < 150; ++i) {
        test::Step();
        lowest = std::min(lowest, car->Speed());
        highest = std::max(highest, car->Speed());
    }
    EXPECT_GE(lowest, target * 0.98f) << "base speed " << target;
    EXPECT_LE(highest, target * 1.02f) << "base speed " << target;
    EXPECT_EQ(car->GroundedWheelCount(), wheels);
}

INSTANTIATE_TEST_SUITE_P(ShippedCars, ShippedCarSpeedTest,
                         ::testing::Values(HoldCase{"NpcSportsCar", "10", true}, HoldCase{"NpcTrain", "11", true},
                                           HoldCase{"NpcSnowBike", "12", true}, HoldCase{"NpcBigFeetCar", "13", true},
                                           HoldCase{"NpcTank", "15", true}, HoldCase{"NpcHarvester", "16", true},
                                           HoldCase{"NpcMudCar", "17", true}, HoldCase{"NpcTrain", "10", false},
                                           HoldCase{"NpcSnowBike", "10", false}, HoldCase{"NpcBigFeetCar", "10", false},
                                           HoldCase{"NpcTank", "10", false}, HoldCase{"NpcHarvester", "10", false},
                                           HoldCase{"NpcMudCar", "10", false},
                                           // The hovercraft slides on its frictionless hull on land and
                                           // floats on water.
                                           HoldCase{"NpcHovercraft", "14", true},
                                           HoldCase{"NpcHovercraft", "502", true},
                                           HoldCase{"NpcHovercraft", "10", false}),
                         Name);

}  // namespace
}  // namespace game
