// Checks the shipped level content against the rules the game and its design rely on: every level
// setting, every road segment it names, the scenes and the player marker.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TextAsset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/core/GameLayer.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/tables/CarTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/RoadEntity.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

constexpr float kMass = 1200.0f;  // kg, the cars' mass the torques are chosen for

// What one road template holds, read from an instance of it.
struct Segment {
    // Stays false when the template or its RoadEntity is missing. The other fields then keep their
    // defaults, and the level test skips the segment's remaining checks.
    bool loaded = false;
    bool start = false;
    bool finishLine = false;
    CarType bestCarType = CarType::None;
    float length = 0.0f;  // metres, entrance to exit
    // Empty when the segment keeps every rule; otherwise one text for each broken one.
    std::vector<std::string> problems;
};

// Records a failure and carries on, so one reading collects all problems of a segment. The tests
// report them later, together with the level or road they were looking at.
void Check(Segment& s, bool ok, const std::string& what) {
    if (!ok) {
        s.problems.push_back(what);
    }
}

// Checks one speed set of a segment: the target speed has to lie in low..high, and the time to get
// there has to be reasonable for that speed.
void CheckSpeedSet(Segment& s, const CarSpeedProperty& set, float low, float high, const char* name) {
    Check(s, set.BaseSpeed() >= low && set.BaseSpeed() <= high,
          fmt::format("{} base speed {} outside {}..{} m/s", name, set.BaseSpeed(), low, high));
    // With the straight speed-up curve the car nears its target with time constant base x mass /
    // torque: 95 % of it after three of them.
    const float seconds = 3.0f * set.BaseSpeed() * kMass / set.MAXTorqueForce();
    // At a base speed of 40 m/s the time is 3 x 40 x 1200 / torque = 144000 / torque, so the
    // torque has to lie between 36000 and 96000. After three time constants 1 - e^-3, about 95 %,
    // of the speed is reached.
    Check(s, seconds >= 1.5f && seconds <= 4.0f, fmt::format("{} set takes {} s to its speed", name, seconds));
}

// Instantiates the template, measures it and destroys the instance again on each path that created
// one. What it returns holds only copied values, so it stays valid after the instance is gone.
Segment ReadSegment(int roadId) {
    Segment s;
    const std::string path = fmt::format("Assets/Game/Entity/Road/{}.prefab", roadId);
    // Asked first so that a missing file becomes a recorded problem and Load is never dereferenced
    // for it.
    if (!engine::AssetDatabase::Exists(path)) {
        s.problems.push_back("no template " + path);
        return s;
    }
    engine::GameObject* root = engine::Instantiate(*engine::AssetDatabase::Load<engine::Prefab>(path));
    auto* road = root->GetComponent<RoadEntity>();
    if (!road) {
        s.problems.push_back("no RoadEntity on the root");
        engine::DestroyImmediate(root);
        return s;
    }
    s.loaded = true;
    // The start flag comes from the component's class, not from the road id.
    s.start = dynamic_cast<StartRoadEntity*>(road) != nullptr;
    s.bestCarType = road->BestCarType();
    Check(s, road->Entrance() && road->Exit(), "entrance or exit missing");
    // Check only records the missing transform and goes on, so the pointers are tested again
    // before use.
    if (road->Entrance() && road->Exit()) {
        const engine::Vector3 entrance = road->Entrance()->localPosition();
        const engine::Vector3 exit = road->Exit()->localPosition();
        // The length is taken along z alone, which is enough because x and y must match exactly
        // and neither end may be turned. For entrance z = 0 and exit z = 120 it is 120 m.
        s.length = exit.z - entrance.z;
        Check(s, entrance.x == exit.x && entrance.y == exit.y, "exit not straight ahead of the entrance");
        Check(s,
              road->Entrance()->localRotation() == engine::Quaternion::identity() &&
                  road->Exit()->localRotation() == engine::Quaternion::identity(),
              "turned entrance or exit");
        Check(s, s.length >= 80.0f && s.length <= 160.0f, fmt::format("length {} outside 80..160 m", s.length));
    }
    if (const CarSetting* setting = road->CarSetting()) {
        CheckSpeedSet(s, setting->FastProperty(), 35.0f, 45.0f, "fast");
        CheckSpeedSet(s, setting->SlowProperty(), 10.0f, 18.0f, "slow");
    } else {
        s.problems.push_back("no CarSetting");
    }

    std::vector<engine::BoxCollider*> boxes;
    root->GetComponentsInChildren(boxes, true);
    int surfaces = 0;
    int volumes = 0;
    for (engine::BoxCollider* box : boxes) {
        const int layer = box->gameObject()->layer();
        const engine::Vector3 size = box->size();
        // A trigger on the Road layer is not counted as a surface.
        if (layer == GameLayer::Road && !box->isTrigger()) {
            ++surfaces;
            Check(s, size.x == 20.0f && size.z == s.length, "road surface is not 20 m wide over the whole length");
            // The top is centre y plus half the height, and must lie at 0: a box 1 m high needs
            // its centre at -0.5. The small tolerance absorbs float rounding.
            Check(s, std::abs(box->center().y + size.y / 2.0f) < 1e-4f,
                  "road surface top is not at the entrance height");
        } else if (layer == GameLayer::RoadVolume) {
            ++volumes;
            auto* link = box->gameObject()->GetComponent<RoadColliderLink>();
            Check(s, box->isTrigger(), "road volume is no trigger");
            // The link must lead to this very instance, not just to some road.
            Check(s, link && link->OwnerRoad() == road, "road volume without a link to its segment");
            // A volume as long as the segment meets the next segment's volume without a space
            // between them.
            Check(s, size.z == s.length, "road volume leaves a gap");
        } else if (layer == GameLayer::FinishLine) {
            s.finishLine = box->isTrigger();
        }
    }
    // Exactly one surface, but one or more volumes.
    Check(s, surfaces == 1, "not one road surface");
    Check(s, volumes >= 1, "no road volume");
    if (auto* start = dynamic_cast<StartRoadEntity*>(road)) {
        Check(s, start->PlayerInitTransform() && start->NpcInitTransform(), "start without spawn points");
        if (start->PlayerInitTransform() && start->NpcInitTransform()) {
            // Negative x is the left side, so the two spawn points lie on opposite sides of the
            // centre line.
            Check(s, start->PlayerInitTransform()->localPosition().x < 0.0f, "player not left of centre");
            Check(s, start->NpcInitTransform()->localPosition().x > 0.0f, "opponent not right of centre");
        }
    }
    engine::DestroyImmediate(root);
    return s;
}

class LevelContentTest : public test::ShippedRaceWorld {
protected:
    // The tables are parsed here because the tests look rows up through static functions, which
    // need the content loaded first.
    void SetUp() override {
        ShippedRaceWorld::SetUp();
        gameSetting = engine::AssetDatabase::Load<GameSetting>("Assets/Game/Setting/GameSetting.asset");
        table::LevelTable::Parse(
            engine::AssetDatabase::Load<engine::TextAsset>("Assets/Game/Table/Level.bytes")->bytes());
        table::CarTable::Parse(engine::AssetDatabase::Load<engine::TextAsset>("Assets/Game/Table/Car.bytes")->bytes());
    }
    // Reads a segment on first use and keeps it, since several levels may name the same road.
    // References stay valid while more are added, because inserting into a std::map does not move
    // its elements.
    const Segment& SegmentOf(int roadId) {
        auto it = segments.find(roadId);
        if (it == segments.end()) {
            it = segments.emplace(roadId, ReadSegment(roadId)).first;
        }
        return it->second;
    }

    const GameSetting* gameSetting = nullptr;
    std::map<int, Segment> segments;
};

TEST_F(LevelContentTest, EveryLevelIsPlayableAndGrowsInDifficulty) {
    ASSERT_GE(gameSetting->MaxLevel(), 30);
    // The vehicle types available before level 1. The set grows as the loop passes each level's
    // unlock, so the levels have to be visited in order.
    std::set<CarType> unlocked{CarType::SportsCar, CarType::Train};
    // Starting values chosen so that level 1 passes both trend checks: the reference distance may
    // only grow or stay, the other distance only shrink or stay.
    float lastReference = 0.0f;
    float lastStupid = 1e9f;
    std::set<std::string> scenes;
    for (int level = 1; level <= gameSetting->MaxLevel(); ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        const auto* setting =
            engine::AssetDatabase::Load<LevelContentSetting>("Assets/Game/" + LevelContentSetting::AssetPath(level));
        const std::vector<std::int32_t>& ids = setting->MainRoadIds();
        // Also protects the subtraction below, which is unsigned and would wrap for fewer than two
        // ids.
        ASSERT_GE(ids.size(), 8u);
        const std::size_t middles = ids.size() - 2;
        EXPECT_LE(middles, 14u);

        float length = 0.0f;
        std::vector<CarType> middleTypes;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Segment& s = SegmentOf(ids[i]);
            EXPECT_TRUE(s.problems.empty())
                << "road " << ids[i] << ": " << fmt::format("{}", fmt::join(s.problems, "; "));
            if (!s.loaded) {
                continue;
            }
            const bool first = i == 0;
            const bool last = i + 1 == ids.size();
            // Compares two flags, so it fails both for a first segment that is no start and for a
            // start anywhere else. The finish line check works the same way for the last segment.
            EXPECT_EQ(s.start, first) << "road " << ids[i];
            EXPECT_EQ(s.finishLine, last) << "road " << ids[i];
            length += s.length;
            if (!first && !last) {
                middleTypes.push_back(s.bestCarType);
                // Tested against the unlocks of earlier levels only, as this level's own unlock is
                // added at the end of the loop body.
                EXPECT_TRUE(unlocked.contains(s.bestCarType))
                    << "road " << ids[i] << " needs " << CarTypeName(s.bestCarType) << ", not unlocked yet";
            }
        }
        // A middle segment that could not be loaded was skipped above and makes the count fall
        // short. Stopping here also guarantees that front() and back() below have an element.
        ASSERT_EQ(middleTypes.size(), middles);
        const std::set<CarType> types(middleTypes.begin(), middleTypes.end());
        // The cars are loaded for the middle segments' types only.
        EXPECT_TRUE(types.contains(setting->PlayerCarStartType()));
        EXPECT_TRUE(types.contains(setting->NpcCarStartType()));
        // Both sides start in the first terrain's vehicle, and the start and finish segments share
        // the best type of their neighbour: a car crossing onto the same best type keeps its speed set.
        EXPECT_EQ(setting->PlayerCarStartType(), middleTypes.front());
        EXPECT_EQ(SegmentOf(ids.front()).bestCarType, middleTypes.front());
        EXPECT_EQ(SegmentOf(ids.back()).bestCarType, middleTypes.back());
        // Level 1 has to use both initial types and nothing else.
        if (level == 1) {
            EXPECT_EQ(types, (std::set<CarType>{CarType::SportsCar, CarType::Train}));
        }
        if (level >= 3) {
            EXPECT_GE(types.size(), 3u);  // the vehicle choice shows three reels
        }
        EXPECT_GE(length, 1000.0f);
        EXPECT_LE(length, 2400.0f);

        // The level table lists the same middle segments.
        const table::LevelTable::Value& row = table::LevelTable::GetValueOrThrErr(level);
        // The setting lists the start and finish segments too, the table does not, so the first
        // and last ids are cut off before comparing.
        EXPECT_EQ(std::vector<std::int32_t>(ids.begin() + 1, ids.end() - 1), row.RoadIdsArray());

        EXPECT_GT(setting->ReferenceDistance(), 0.0f);
        EXPECT_GT(setting->StupidNpcChangeCarDistacne(), 0.0f);
        EXPECT_GE(setting->ReferenceDistance(), lastReference);
        EXPECT_LE(setting->StupidNpcChangeCarDistacne(), lastStupid);
        lastReference = setting->ReferenceDistance();
        lastStupid = setting->StupidNpcChangeCarDistacne();

        EXPECT_FALSE(setting->CanUpgradeCarIds().empty());
        // A car offered for upgrade must be of a type the player already has on entering this
        // level.
        for (std::int32_t carId : setting->CanUpgradeCarIds()) {
            const std::optional<CarType> type = ParseCarType(table::CarTable::GetValueOrThrErr(carId).CarType());
            EXPECT_TRUE(type && unlocked.contains(*type)) << "upgrade offer " << carId;
        }
        scenes.insert(setting->SceneName());

        // Added last, so a vehicle unlocked by level n may appear from level n + 1 on.
        if (!row.UnlockCarType().empty()) {
            const std::optional<CarType> unlock = ParseCarType(row.UnlockCarType(), true);
            ASSERT_TRUE(unlock.has_value());
            unlocked.insert(*unlock);
        }
    }
    // Two initial types plus six unlocked along the way.
    EXPECT_EQ(unlocked.size(), 8u);  // every vehicle is unlocked on the way
    // The names were gathered in a set, so a scene shared by several levels is loaded once.
    for (const std::string& scene : scenes) {
        EXPECT_NE(engine::AssetDatabase::Load<engine::SceneAsset>("Assets/Game/Scene/" + scene + ".scene"), nullptr);
    }
}

TEST_F(LevelContentTest, EveryVehicleHasItsTerrainInEveryLength) {
    for (int type = 0; type < 8; ++type) {
        for (int lengthCode = 1; lengthCode <= 3; ++lengthCode) {
            // The hundreds digit is the type plus one and the rest is the length code: type 0 with
            // code 1 is road 101, type 7 with code 3 is road 803. That makes 24 segments.
            const int roadId = 100 * (type + 1) + lengthCode;
            const Segment& s = SegmentOf(roadId);
            EXPECT_TRUE(s.problems.empty()) << "road " << roadId;
            // The enum's numeric values are part of this scheme, so reordering CarType would break
            // the match with the road ids.
            EXPECT_EQ(s.bestCarType, static_cast<CarType>(type)) << "road " << roadId;
            // Terrain segments are for the middle of a level, so they may be neither start nor
            // finish.
            EXPECT_FALSE(s.start || s.finishLine) << "road " << roadId;
        }
    }
}

TEST_F(LevelContentTest, ThePlayerMarkerTemplateIsTheOneTheGameSettingNames) {
    const std::string path =
        "Assets/Game/Entity/CarIndicator/" + gameSetting->IndicatorProperty().CarIndicator() + ".prefab";
    // The path is built from the setting's own value, so renaming the prefab or changing the
    // setting alone makes this test fail.
    engine::GameObject* marker = engine::Instantiate(*engine::AssetDatabase::Load<engine::Prefab>(path));
    EXPECT_NE(marker->GetComponent<CarIndicatorEntity>(), nullptr);
}

}  // namespace
}  // namespace game
