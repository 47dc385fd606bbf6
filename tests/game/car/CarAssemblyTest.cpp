/*
 * Checks which components each vehicle type gets when a car is made ready and when the race
 * starts, and in what order. A table of expected names drives most tests: the step lists are
 * compared in order, then the components really attached are compared as sorted sets. The two
 * differ because some components are listed for a vehicle but drop out once attached. The race's
 * level car types must be set before the start steps are asked for, since they decide whether
 * water handling is included.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/car/CarAssembly.h"
#include "game/car/PlayerCar.h"
#include "game/car/RaceContext.h"
#include "game/car/abilities/BigFeetCarSuspensionAnimation.h"
#include "game/car/abilities/CarCropsCrush.h"
#include "game/car/abilities/CarFinishRoadBannerBreaker.h"
#include "game/car/abilities/CarShellShake.h"
#include "game/car/abilities/CarTrackRotate.h"
#include "game/car/abilities/HarvesterCropsHarvest.h"
#include "game/car/abilities/HarvesterWheelRotator.h"
#include "game/car/abilities/TankBreakWall.h"
#include "game/car/detectors/CarFinishLineDetector.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/detectors/PlayerInfoCollector.h"
#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "game/car/engine/CarAngularLimit.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarFixedAtStart.h"
#include "game/car/engine/CarFixedInRoadForwardPlane.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/car/engine/CarStopAtWall.h"
#include "game/car/engine/CarWheelRotate.h"
#include "game/car/water/CarInWaterForceCreator.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"
#include "game/car/wheels/CarWheelBottomOutHandle.h"
#include "game/car/wheels/WheelSuspensionViewSync.h"
#include "game/level/CarTypeSet.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

// The one table that links the short names used in the expectations to component IDs, read both
// ways by NamesOf and Attached. A component missing here shows as "?" in a step list and is not
// seen at all among the attached ones, so a new component needs an entry. Being a local static, it
// asks for the IDs on first use and not during static initialisation.
const std::map<std::string, int>& ComponentIds() {
    static const std::map<std::string, int> ids = {
        {"PlayerCar", PlayerCar::UniqueId()},
        {"ViewSync", WheelSuspensionViewSync::UniqueId()},
        {"BottomOut", CarWheelBottomOutHandle::UniqueId()},
        {"RoadDetector", CarRoadDetector::UniqueId()},
        {"GroundSurface", CarGroundSurfaceDetector::UniqueId()},
        {"FixedAtStart", CarFixedAtStart::UniqueId()},
        {"AngularLimit", CarAngularLimit::UniqueId()},
        {"BigFeetAnimation", BigFeetCarSuspensionAnimation::UniqueId()},
        {"HarvesterWheel", HarvesterWheelRotator::UniqueId()},
        {"WheelRotate", CarWheelRotate::UniqueId()},
        {"InfoCollector", PlayerInfoCollector::UniqueId()},
        {"Engine", CarEngine::UniqueId()},
        {"FinishLine", CarFinishLineDetector::UniqueId()},
        {"RoadFx", CarRoadFxEffectUpdater::UniqueId()},
        {"ForwardPlane", CarFixedInRoadForwardPlane::UniqueId()},
        {"BannerBreaker", CarFinishRoadBannerBreaker::UniqueId()},
        {"InWater", CarInWaterForceCreator::UniqueId()},
        {"ShellShake", CarShellShake::UniqueId()},
        {"TrackRotate", CarTrackRotate::UniqueId()},
        {"Harvest", HarvesterCropsHarvest::UniqueId()},
        {"Crush", CarCropsCrush::UniqueId()},
        {"BreakWall", TankBreakWall::UniqueId()},
        {"StopAtWall", CarStopAtWall::UniqueId()},
        {"StopVolume", CarStopAtStopVolume::UniqueId()},
    };
    return ids;
}

// Keeps the order of the steps, as the tests compare attach order. An ID without a name becomes
// "?", so an unexpected step makes the comparison fail instead of vanishing from it.
Names NamesOf(const CarComponentSteps& steps) {
    Names names;
    for (const CarComponentStep& step : steps) {
        std::string name = "?";
        for (const auto& [n, id] : ComponentIds()) {
            if (id == step.componentId) {
                name = n;
            }
        }
        names.push_back(name);
    }
    return names;
}

// One row per vehicle type: the opponent's sets in attach order, and what stays attached once the
// components that drop out on this vehicle have done so.
struct AssemblyCase {
    // Joined to "Npc" or "Player" to give the name of the shipped car, so it has to match those
    // names exactly.
    const char* type;
    // The opponent's list; the player's has the PlayerCar mark in front of it.
    Names ready;
    // The list for a level without water and for an opponent; the tests insert InWater and
    // InfoCollector where they apply.
    Names race;
    // Covers both sets at once. These names still appear in the step lists and are missing only
    // from what stays attached.
    Names droppedOut;
};

// clang-format off
const AssemblyCase kCases[] = {
    {"SportsCar",
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit"},
     {"WheelRotate", "Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "Crush",
      "StopAtWall", "StopVolume"},
     {}},
    {"Train",  // no view sync and no wheel spin on rails
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit"},
     {"WheelRotate", "Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "Crush",
      "StopAtWall", "StopVolume"},
     {"ViewSync", "WheelRotate"}},
    {"SnowBike",  // its tracks scroll
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit"},
     {"WheelRotate", "Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "TrackRotate",
      "Crush", "StopAtWall", "StopVolume"},
     {"WheelRotate"}},
    {"BigFeetCar",  // animates its shafts, drives over stop volumes
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit", "BigFeetAnimation"},
     {"WheelRotate", "Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "Crush",
      "StopAtWall"},
     {}},
    {"Hovercraft",  // no wheels to spin
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit"},
     {"Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "Crush", "StopAtWall",
      "StopVolume"},
     {"ViewSync"}},
    {"Tank",  // breaks walls; its tracks stay still
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit"},
     {"WheelRotate", "Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "Crush",
      "BreakWall", "StopVolume"},
     {"WheelRotate"}},
    {"Harvester",  // spins its reel and harvests
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit", "HarvesterWheel"},
     {"WheelRotate", "Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "Harvest",
      "StopAtWall", "StopVolume"},
     {}},
    {"MudCar",
     {"ViewSync", "BottomOut", "RoadDetector", "GroundSurface", "FixedAtStart", "AngularLimit"},
     {"WheelRotate", "Engine", "FinishLine", "RoadFx", "ForwardPlane", "BannerBreaker", "ShellShake", "Crush",
      "StopAtWall", "StopVolume"},
     {}},
};
// clang-format on

Names Without(const Names& names, const Names& removed) {
    // Names to remove that are not in the list are ignored, which lets one droppedOut list serve
    // both sets. For the Train, {"ViewSync", "WheelRotate"} takes only ViewSync from the ready set
    // and only WheelRotate from the race set.
    Names kept;
    for (const std::string& n : names) {
        if (std::find(removed.begin(), removed.end(), n) == removed.end()) {
            kept.push_back(n);
        }
    }
    return kept;
}

// Asks the car about each known ID, so the result says what is attached but nothing about order.
// Expected lists therefore go through Sorted before they are compared.
Names Attached(const CarEntity& car) {
    Names names;
    for (const auto& [name, id] : ComponentIds()) {
        if (car.ContainComponent(id)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Shows the shipped cars and gives them a race of the test's own, so the level's car types are
// under the test's control.
class CarAssemblyTest : public test::ShippedRaceWorld {
protected:
    // A shipped car of the test's race, whose level car types the test sets.
    CarEntity* ShowRaceCar(const std::string& name) {
        // The race is set before any component is added, because the start steps depend on its
        // level car types.
        CarEntity* car = ShowCar(name);
        car->SetRace(&race);
        return car;
    }

    RaceContext race;
};

// Runs both phases on one car, checking the full step list before each and the attached set after
// it. The level holds no Hovercraft, so no water component is expected.
TEST_F(CarAssemblyTest, OpponentCarsGetTheirVehiclesSetsInOrder) {
    race.levelCarTypes.Add(CarType::SportsCar);
    race.levelCarTypes.Add(CarType::Train);
    for (const AssemblyCase& c : kCases) {
        SCOPED_TRACE(c.type);
        CarEntity* car = ShowRaceCar(std::string("Npc") + c.type);
        EXPECT_EQ(NamesOf(GameUtility::CarReadyComponentSteps(*car, false)), c.ready);
        GameUtility::AddCarReadyComponents(car, false);
        EXPECT_EQ(Attached(*car), Sorted(Without(c.ready, c.droppedOut)));

        EXPECT_EQ(NamesOf(GameUtility::CarGameStartComponentSteps(*car)), c.race);
        GameUtility::AddCarGameStartComponents(car);
        // Adds up what remains of both sets and then takes away the start hold. The SportsCar
        // keeps 6 + 10 - 1 = 15 components; the Train loses one from each set and keeps 5 + 9 - 1
        // = 13.
        Names expected = Without(c.ready, c.droppedOut);
        for (const std::string& n : Without(c.race, c.droppedOut)) {
            expected.push_back(n);
        }
        EXPECT_EQ(Attached(*car), Sorted(Without(expected, {"FixedAtStart"}))) << "the start hold is released";
    }
}

// The player's lists are the opponent's with two additions: the mark at the front of the ready set
// and the collector in the race set.
TEST_F(CarAssemblyTest, ThePlayersCarIsMarkedFirstAndCollectsItsChangeRequests) {
    for (const AssemblyCase& c : kCases) {
        SCOPED_TRACE(c.type);
        CarEntity* car = ShowRaceCar(std::string("Player") + c.type);
        Names ready = c.ready;
        ready.insert(ready.begin(), "PlayerCar");
        EXPECT_EQ(NamesOf(GameUtility::CarReadyComponentSteps(*car, true)), ready);
        Names race = c.race;
        const bool spins = !race.empty() && race.front() == "WheelRotate";
        // The collector comes right after WheelRotate where the vehicle has it. The Hovercraft has
        // no such step, so there the collector goes first.
        race.insert(race.begin() + (spins ? 1 : 0), "InfoCollector");
        // The collector follows the player mark, so it comes with the change assembly as well.
        GameUtility::AddPlayerCarComponentsWhenCarChange(car);
        EXPECT_TRUE(car->IsPlayer());
        // Asked only after the change assembly has marked the car, since an unmarked car's list
        // would lack the collector.
        EXPECT_EQ(NamesOf(GameUtility::CarGameStartComponentSteps(*car)), race);
        EXPECT_TRUE(car->ContainComponent(PlayerInfoCollector::UniqueId()));
        EXPECT_FALSE(car->ContainComponent(CarFixedAtStart::UniqueId()));
    }
}

// One Hovercraft among the level's types is enough to give every vehicle the water step, the
// SportsCar and Train included. Only the step lists are compared here, not what is attached.
TEST_F(CarAssemblyTest, InALevelWithWaterEveryCarReactsToWater) {
    race.levelCarTypes.Add(CarType::SportsCar);
    race.levelCarTypes.Add(CarType::Hovercraft);
    for (const AssemblyCase& c : kCases) {
        SCOPED_TRACE(c.type);
        CarEntity* car = ShowRaceCar(std::string("Npc") + c.type);
        Names race = c.race;
        // The water step belongs directly behind BannerBreaker, a name each row's race set
        // contains.
        race.insert(std::find(race.begin(), race.end(), "BannerBreaker") + 1, "InWater");
        EXPECT_EQ(NamesOf(GameUtility::CarGameStartComponentSteps(*car)), race);
    }
    // A car outside a race knows no level, so no water.
    EXPECT_EQ(NamesOf(GameUtility::CarGameStartComponentSteps(*ShowCar("NpcSportsCar"))), kCases[0].race);
}

// The Harvester has a component of its own in each set, the reel rotator in the ready set and the
// harvest in the race set. Finding both on the car shows that the one call went through both
// phases, and the missing start hold shows that the race phase released it.
TEST_F(CarAssemblyTest, TheOpponentChangeAssemblyGivesBothSetsWithoutThePlayerMark) {
    CarEntity* car = ShowRaceCar("NpcHarvester");
    GameUtility::AddAiCarComponentsWhenCarChange(car);
    EXPECT_FALSE(car->IsPlayer());
    EXPECT_FALSE(car->ContainComponent(PlayerInfoCollector::UniqueId()));
    EXPECT_TRUE(car->ContainComponent(HarvesterWheelRotator::UniqueId()));
    EXPECT_TRUE(car->ContainComponent(HarvesterCropsHarvest::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(CarFixedAtStart::UniqueId()));
}

TEST_F(CarAssemblyTest, ACarThatIsNotShownGetsNothing) {
    CarEntity* car = ShowRaceCar("NpcSportsCar");
    // Hidden before the assembly runs, so the call has to leave the car empty even when asked for
    // the player's set, whose first step would be the mark.
    car->OnHide(false, std::any());
    GameUtility::AddCarReadyComponents(car, true);
    EXPECT_EQ(car->LinkedComponentCount(), 0);
    GameUtility::AddCarReadyComponents(nullptr, true);  // ignored
}

}  // namespace
}  // namespace game
