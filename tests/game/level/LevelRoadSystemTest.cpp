/*
 * Checks how LevelRoadSystem turns a list of segment ids into one continuous road, and what it
 * does when loads finish out of order, fail or have nothing to load. The first fixture writes
 * small segment prefabs whose elements log their hooks in RoadJournal, so tests can compare both
 * the placed geometry and the order of calls. A test fills setting.mainRoadIds, creates the
 * system, steps the world until the load task ends and then inspects the shared road pointer. The
 * second fixture follows the same path with the shipped content and adds raycasts against the
 * placed colliders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "game/car/CarEntity.h"
#include "game/core/GameLayer.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/entity/EntityUtility.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"
#include "game/race/LevelCarSystem.h"
#include "tests/game/level/LevelTestSupport.h"

namespace game::testing {
namespace {

// Compares axis by axis with an absolute tolerance, since positions that went through rotations
// carry rounding error. EXPECT does not stop at a failure, so one call can report more than one
// axis.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The back segment's entrance sits on the previous segment's exit, in position and orientation.
void ExpectJoined(const RoadEntity* prev, const RoadEntity* back) {
    ExpectNear(back->Entrance()->position(), prev->Exit()->position());
    // Measures the angle between the rotations instead of comparing components, because a
    // quaternion and its negation are the same orientation.
    EXPECT_LT(engine::Quaternion::Angle(back->Entrance()->rotation(), prev->Exit()->rotation()), 0.01f);
}

// Keeps the journal's order and the tags, so a result shows which segments got the hook and in
// what sequence. The leading dot makes the whole hook name match, not just its ending.
std::vector<std::string> JournalOf(const std::string& hook) {
    std::vector<std::string> picked;
    for (const std::string& entry : RoadJournal()) {
        if (entry.ends_with("." + hook)) {
            picked.push_back(entry);
        }
    }
    return picked;
}

class LevelRoadSystemTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Ids 1 and 2 serve as the ends of a road and the ids from 11 up as its middle. 11 turns
        // its exit by 30 degrees and 12 has its entrance 1.5 off centre, so a join that ignores
        // rotation or sideways offset shows up. 13 repeats the car type of 11, and 14 throws while
        // deploying.
        WriteSegment(1, {.bestCarType = CarType::SportsCar, .length = 80, .start = true});
        WriteSegment(2, {.bestCarType = CarType::SportsCar, .length = 80});
        WriteSegment(11, {.bestCarType = CarType::Train, .length = 120, .exitYaw = 30});
        WriteSegment(12, {.bestCarType = CarType::SnowBike, .length = 160, .entranceX = 1.5f});
        WriteSegment(13, {.bestCarType = CarType::Train, .length = 80});
        WriteSegment(14, {.bestCarType = CarType::Tank, .length = 80}, /*throwOnDeploy=*/true);
        SystemBase::Create<LevelContentSettingSystem>()->SetLevelContentSetting(&setting);
    }

    // Builds the road of `ids` through the entity system; the load's task.
    engine::Task<void> StartLoad(std::vector<int> ids) {
        // The ids must be in place before the load starts. SetUp has already handed the address of
        // this member to the setting system, so changing it here is enough.
        setting.mainRoadIds = std::move(ids);
        road = SystemBase::Create<LevelRoadSystem>();
        engine::Task<void> load = road->LoadInitialContentAsync();
        // The result of StepUntil is dropped on purpose of the signature: the returned task may be
        // successful, faulted or still pending, and the caller has to check which.
        StepUntil([&load] { return load.IsCompleted(); });
        return load;
    }
    // For roads that are expected to load. It returns void because a gtest ASSERT needs that; a
    // failed ASSERT leaves this helper, not the test that called it.
    void Load(std::vector<int> ids) {
        engine::Task<void> load = StartLoad(std::move(ids));
        ASSERT_TRUE(load.IsCompletedSuccessfully());
    }

    // A member and not a local of SetUp, because the setting system is given its address and the
    // tests edit it afterwards.
    LevelContentSetting setting;
    LevelRoadSystem* road = nullptr;
};

TEST_F(LevelRoadSystemTest, StartMiddleAndFinishSegmentsJoinEndToStart) {
    Load({1, 11, 12, 2});
    const auto& roads = road->AllRoadEntities();
    ASSERT_EQ(roads.size(), 4u);
    EXPECT_EQ(RoadSystem::Get(), road);
    EXPECT_EQ(LevelRoadSystem::Get(), road);

    // The start segment: its entrance-to-exit half-vector as position, identity rotation.
    RoadEntity* start = roads[0];
    // Segment 1 is 80 long, so half of it puts the segment's origin at z = 40 and its entrance at
    // z = 0.
    ExpectNear(start->transform()->position(), {0, 0, 40});
    EXPECT_EQ(start->transform()->rotation(), engine::Quaternion::identity());
    EXPECT_EQ(road->StartRoad(), start);
    for (std::size_t i = 1; i < roads.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectJoined(roads[i - 1], roads[i]);
    }
    // The turned exit of the rails turns everything after it.
    EXPECT_NEAR(roads[2]->transform()->eulerAngles().y, 30.0f, 1e-2f);
    // The first and last segments do not count: both are SportsCar here, and that type is absent.
    // The middle ones, 11 and 12, supply Train and SnowBike in road order.
    EXPECT_EQ(road->LevelCarTypeSet().Items(), (std::vector<CarType>{CarType::Train, CarType::SnowBike}));
    // The end position is where the last segment begins, not its exit.
    ExpectNear(road->CurrentLevelRoadEndPosition(), roads[3]->Entrance()->position());
    // Elements are deployed in list order, which the joins rely on: each segment is placed against
    // the one before it.
    EXPECT_EQ(JournalOf("deployed"),
              (std::vector<std::string>{"1.deployed", "11.deployed", "12.deployed", "2.deployed"}));
    EXPECT_EQ(JournalOf("init").size(), 4u);
    EXPECT_EQ(JournalOf("show").size(), 4u);
}

TEST_F(LevelRoadSystemTest, CarTypeSetAndStartOfShortAndRepeatingRoads) {
    // Each row lists the ids, the car types expected from the middle segments and whether
    // StartRoad is set. In the last row 11 comes first, so its Train is left out of the set, and
    // StartRoad stays null because 11 was not written as a start segment.
    const struct {
        const char* name;
        std::vector<int> ids;
        std::vector<CarType> carTypes;
        bool startRoad;
    } cases[] = {
        {"one segment is start and last", {1}, {}, true},
        {"two segments have no middle", {1, 2}, {}, true},
        {"the same id twice", {1, 11, 11, 2}, {CarType::Train}, true},
        {"two middle segments of one type", {1, 11, 13, 2}, {CarType::Train}, true},
        {"a first segment that is no start segment", {11, 12, 2}, {CarType::SnowBike}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.ids);
        const auto& roads = road->AllRoadEntities();
        ASSERT_EQ(roads.size(), c.ids.size());
        for (std::size_t i = 1; i < roads.size(); ++i) {
            EXPECT_NE(roads[i - 1], roads[i]);  // each listed id is its own instance
            ExpectJoined(roads[i - 1], roads[i]);
        }
        EXPECT_EQ(road->LevelCarTypeSet().Items(), c.carTypes);
        EXPECT_EQ(road->StartRoad() != nullptr, c.startRoad);
        ExpectNear(road->CurrentLevelRoadEndPosition(), roads.back()->Entrance()->position());
        // Takes the road down before the next row creates its own system, so no row sees segments
        // of an earlier one.
        road->RemoveSelf();
        Step();
    }
}

TEST_F(LevelRoadSystemTest, LoadsFinishingInReverseOrderStillGiveTheRoadInListOrder) {
    std::vector<int> requested;
    std::vector<engine::TaskCompletionSource<RoadEntity*>> pending;
    setting.mainRoadIds = {1, 11, 12, 2};
    // Replaces the system's loader with one that records the id and returns a task that stays
    // pending until the test completes it. This gives the test control over the order in which
    // loads finish.
    road = SystemBase::Create<LevelRoadSystem>([&](int roadId) {
        requested.push_back(roadId);
        pending.emplace_back();
        return pending.back().Task();
    });
    // No step happens between this call and the check of the ids, so the requests have to be
    // issued inside the call itself.
    engine::Task<void> load = road->LoadInitialContentAsync();
    // Every load started before any was awaited.
    EXPECT_EQ(requested, setting.mainRoadIds);

    // The segments themselves come from the entity system, held back until the test releases them.
    std::vector<engine::Task<RoadEntity*>> shows;
    for (int id : requested) {
        shows.push_back(EntityUtility::ShowEntityAsync<RoadEntity>(fmt::format("Road/{}", id), EntityGroupName::Road));
    }
    ASSERT_TRUE(
        StepUntil([&] { return std::all_of(shows.begin(), shows.end(), [](auto& t) { return t.IsCompleted(); }); }));
    std::vector<RoadEntity*> segments;
    for (auto& show : shows) {
        segments.push_back(show.GetResult());
    }
    // Counts down 3, 2, 1, 0, so the finish segment arrives first and the start segment last. The
    // load must still be waiting before each release, including the last one, when three of four
    // are there.
    for (std::size_t i = pending.size(); i-- > 0;) {
        EXPECT_FALSE(load.IsCompleted());
        pending[i].TrySetResult(segments[i]);
        Step();
    }
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // Compares pointers in list order; a system that appended segments as they arrived would give
    // the reverse.
    EXPECT_EQ(road->AllRoadEntities(), segments);
    for (std::size_t i = 1; i < segments.size(); ++i) {
        ExpectJoined(segments[i - 1], segments[i]);
    }
}

TEST_F(LevelRoadSystemTest, RemovingTheSystemHidesTheSegmentsInRoadOrder) {
    Load({1, 11, 2});
    // A copy, not a reference: removal empties the system's own list, and the loop below still
    // needs the segments.
    const std::vector<RoadEntity*> roads = road->AllRoadEntities();
    road->RemoveSelf();
    // Checked without a step after RemoveSelf, so hiding has to happen within that call.
    EXPECT_EQ(JournalOf("hide"), (std::vector<std::string>{"1.hide", "11.hide", "2.hide"}));
    for (RoadEntity* segment : roads) {
        EXPECT_FALSE(segment->Available());
    }
    EXPECT_TRUE(road->AllRoadEntities().empty());
    EXPECT_EQ(RoadSystem::Get(), nullptr);
}

TEST_F(LevelRoadSystemTest, AnElementFailingItsDeploymentFailsTheLoadAndLeavesNothingShown) {
    // Uses StartLoad because Load would assert success.
    engine::Task<void> load = StartLoad({1, 14, 2});
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.GetResult(), std::runtime_error);
    // The element writes its entry before it throws, so 14 is listed although it failed. 2 is
    // missing because deployment stops at the first failure.
    EXPECT_EQ(JournalOf("deployed"), (std::vector<std::string>{"1.deployed", "14.deployed"}));
    road->RemoveSelf();
    // The segments after the failure were shown as well, and go with the others.
    EXPECT_EQ(JournalOf("hide"), (std::vector<std::string>{"1.hide", "14.hide", "2.hide"}));
}

TEST_F(LevelRoadSystemTest, AnEmptyRoadFailsTheLoad) {
    // The error is stored in the task: StartLoad returns normally, and GetResult is what throws.
    engine::Task<void> load = StartLoad({});
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.GetResult(), std::out_of_range);
}

// Level 1's road from the shipped content, through the entity system and the physics world.
class LevelOneRoadTest : public test::RaceWorld {
protected:
    LevelOneRoadTest() : RaceWorld({.content = test::Content::Shipped, .levelSystems = true}) {}

    void SetUp() override {
        RaceWorld::SetUp();
        // The save data has to exist first, since it decides which level's setting is loaded, and
        // the road system in turn needs that setting.
        SystemBase::Create<GameDataSystem>();  // content level 1
        auto* settings = SystemBase::Create<LevelContentSettingSystem>();
        engine::Task<void> setting = settings->LoadCurrentLevelSettingAsync();
        ASSERT_TRUE(StepUntil([&] { return setting.IsCompleted(); }));
        road = SystemBase::Create<LevelRoadSystem>();
        engine::Task<void> load = road->LoadInitialContentAsync();
        ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
        // A faulted task counts as completed too, so this call is what brings a load error to
        // light by rethrowing it.
        load.GetResult();
        // Passes the placed transforms on to the physics world, so that raycasts made without a
        // further step meet the segments where they now stand.
        engine::Physics::SyncTransforms();
    }

    LevelRoadSystem* road = nullptr;
};

TEST_F(LevelOneRoadTest, CarsFindEverySegmentUnderThemAndTheRoadSurfaceAtGroundLevel) {
    const auto& roads = road->AllRoadEntities();
    ASSERT_EQ(roads.size(), 9u);  // start, seven middle segments, finish
    ASSERT_NE(road->StartRoad(), nullptr);
    EXPECT_EQ(road->LevelCarTypeSet().Items(), (std::vector<CarType>{CarType::SportsCar, CarType::Train}));
    EXPECT_NEAR(roads[0]->Entrance()->position().z, 0.0f, 1e-3f);  // the road begins at the origin
    // The player starts on the negative x side and the NPC on the positive one; the rays below
    // probe both sides at x = -4 and 4.
    EXPECT_LT(road->StartRoad()->PlayerInitTransform()->position().x, 0.0f);
    EXPECT_GT(road->StartRoad()->NpcInitTransform()->position().x, 0.0f);
    for (RoadEntity* segment : roads) {
        const float entrance = segment->Entrance()->position().z;
        const float exit = segment->Exit()->position().z;
        // Stays half a metre inside each end, because neighbours share the seam and a ray there
        // could hit either one. A segment from z 0 to 80 is probed at 0.5, 40 and 79.5. Fixed x
        // values work because this road runs along z.
        for (float z : {entrance + 0.5f, (entrance + exit) / 2.0f, exit - 0.5f}) {
            SCOPED_TRACE(fmt::format("{} at z {}", segment->Name(), z));
            for (float x : {-4.0f, 4.0f}) {
                engine::RaycastHit hit;
                // As the road detector looks: from 100 m up, straight down, road volumes only.
                ASSERT_TRUE(engine::Physics::Raycast({x, 100, z}, {0, -1, 0}, hit, 1000, GameLayerMask::RoadVolume,
                                                     engine::QueryTriggerInteraction::Collide));
                auto* link = hit.collider()->gameObject()->GetComponent<RoadColliderLink>();
                ASSERT_NE(link, nullptr);
                EXPECT_EQ(link->OwnerRoad(), segment);
                // As the wheels and the ground detector look: the road surface, triggers ignored.
                ASSERT_TRUE(engine::Physics::Raycast({x, 100, z}, {0, -1, 0}, hit, 1000, GameLayerMask::Road,
                                                     engine::QueryTriggerInteraction::Ignore));
                EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
                EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
            }
        }
    }
}

TEST_F(LevelOneRoadTest, LevelOneCarsAndTheMarkerLoadFromTheShippedContent) {
    // The game setting and the car table are put in place before the cars are loaded.
    SettingUtility::SetGameSetting(engine::AssetDatabase::Load<GameSetting>("Assets/Game/Setting/GameSetting.asset"));
    table::CarTable::Parse(engine::AssetDatabase::Load<engine::TextAsset>("Assets/Game/Table/Car.bytes")->bytes());
    auto* cars = LoadLevelCars();
    // These are the types the level's road yields in the test above. Each needs both a player and
    // an AI car, and the ASSERTs on contains guard the at calls that follow.
    for (CarType type : {CarType::SportsCar, CarType::Train}) {
        SCOPED_TRACE(CarTypeName(type));
        ASSERT_TRUE(cars->LoadedPlayerCars().contains(type));
        ASSERT_TRUE(cars->LoadedAiCars().contains(type));
        EXPECT_EQ(cars->LoadedPlayerCars().at(type)->CarType(), type);
        EXPECT_NE(cars->LoadedPlayerCars().at(type)->FloatingIndicatorPoint(), nullptr);
    }
    EXPECT_EQ(cars->LoadedPlayerCars().size(), 2u);
    ASSERT_NE(cars->CarIndicator(), nullptr);
}

}  // namespace
}  // namespace game::testing
