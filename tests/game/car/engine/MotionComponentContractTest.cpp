/*
 * Pins down what each motion component reports about itself before it joins a car: its priority,
 * whether it takes part in the fixed and late passes, its id and its availability. One table lists
 * the expected values and a single loop checks every row through the common base class, collecting
 * ids along the way to catch duplicates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/car/CarEntity.h"
#include "game/car/detectors/CarFinishLineDetector.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/detectors/PlayerInfoCollector.h"
#include "game/car/engine/CarAngularLimit.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarEngineAfterFinishLine.h"
#include "game/car/engine/CarFixInFinish.h"
#include "game/car/engine/CarFixedAtStart.h"
#include "game/car/engine/CarFixedInRoadForwardPlane.h"
#include "game/car/engine/CarHeightLimit.h"
#include "game/car/engine/CarRotate.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/car/engine/CarStopAtWall.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"

namespace game {
namespace {

using P = EntityComponentPriority;

// The run order and the passes every component takes part in.
TEST(MotionComponentContractTest, PrioritiesAndPassesOfEveryComponent) {
    struct Row {
        const char* name;
        // Held through the base class, so the checks see what a caller without the concrete type
        // sees.
        std::unique_ptr<SpecificEntityComponentBase<CarEntity>> component;
        P priority;
        bool fixed;
    };
    // A plain array, since the rows own their components and cannot be copied out of an
    // initializer list. Nothing discovers components by itself: a new one is only covered once it
    // has a row here.
    Row rows[] = {
        {"CarRoadDetector", std::make_unique<CarRoadDetector>(), P::RoadDetector, true},
        {"CarGroundSurfaceDetector", std::make_unique<CarGroundSurfaceDetector>(), P::GroundSurfaceDetector, true},
        {"CarFinishLineDetector", std::make_unique<CarFinishLineDetector>(), P::Common, false},
        {"PlayerInfoCollector", std::make_unique<PlayerInfoCollector>(), P::Common, false},
        {"CarEngine", std::make_unique<CarEngine>(), P::Common, true},
        {"CarAngularLimit", std::make_unique<CarAngularLimit>(), P::Common, true},
        {"CarFixedAtStart", std::make_unique<CarFixedAtStart>(), P::Common, true},
        {"CarFixedInRoadForwardPlane", std::make_unique<CarFixedInRoadForwardPlane>(), P::Common, true},
        {"CarStopAtWall", std::make_unique<CarStopAtWall>(), P::Common, true},
        {"CarStopAtStopVolume", std::make_unique<CarStopAtStopVolume>(), P::Common, true},
        {"CarHeightLimit", std::make_unique<CarHeightLimit>(), P::Common, true},
        {"CarEngineAfterFinishLine", std::make_unique<CarEngineAfterFinishLine>(), P::Common, false},
        {"CarFixInFinish", std::make_unique<CarFixInFinish>(engine::Vector3::zero()), P::Common, false},
        {"CarRotate", std::make_unique<CarRotate>(), P::Common, false},
    };
    std::set<int> ids;
    // Nothing is attached or updated in this loop; the answers must hold for a freshly constructed
    // component.
    for (const Row& row : rows) {
        EXPECT_EQ(row.component->Priority(), row.priority) << row.name;
        EXPECT_EQ(row.component->NeedFixedUpdate(), row.fixed) << row.name;
        EXPECT_FALSE(row.component->NeedLateUpdate()) << row.name;
        // insert reports false for an id already in the set, so the later of two clashing rows is
        // the one named. Lookups such as GetComponent(UniqueId()) rely on ids being distinct.
        EXPECT_TRUE(ids.insert(row.component->ID()).second) << row.name << " shares its id";
        EXPECT_FALSE(row.component->Available()) << row.name;
    }
    // The instance and the static id must agree, because components are looked up by the static
    // one.
    EXPECT_EQ(CarEngine().ID(), CarEngine::UniqueId());  // one id per class
}

}  // namespace
}  // namespace game
