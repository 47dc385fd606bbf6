/*
 * Checks which cars a level loads and what happens to them when the car system is removed. The
 * fixture writes road segments, car and marker prefabs, a game setting and a car table, then loads
 * the road and after it the cars. The car system takes the vehicle types from the road's middle
 * segments and needs a table row for each type it loads.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/camera/PlayerCarIndicatorBehaviour.h"
#include "game/car/CarEntity.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelRoadSystem.h"
#include "game/race/LevelCarSystem.h"
#include "tests/game/level/LevelTestSupport.h"

namespace game::testing {
namespace {

// The two names are the prefab names written in SetUp, without folder or extension.
table::CarTable::Value CarRow(int id, const char* type, const char* player, const char* npc) {
    table::CarTable::Value row;
    row.id = id;
    row.carType = type;
    row.playerLoadCar = player;
    row.npcLoadCar = npc;
    return row;
}

class LevelCarSystemTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The first and last segments are of type SportsCar, which no middle segment has. Table
        // row and prefabs for it exist all the same, so its absence from the loaded cars can only
        // come from the road.
        WriteSegment(1, {.bestCarType = CarType::SportsCar, .start = true});
        WriteSegment(11, {.bestCarType = CarType::Train});
        WriteSegment(12, {.bestCarType = CarType::SnowBike});
        WriteSegment(2, {.bestCarType = CarType::SportsCar});
        WriteContent("Assets/Game/Entity/Car/PlayerSports.prefab", R"({"components": [{"type": "SportsCarEntity"}]})");
        WriteContent("Assets/Game/Entity/Car/NpcSports.prefab", R"({"components": [{"type": "SportsCarEntity"}]})");
        WriteContent("Assets/Game/Entity/Car/PlayerTrain.prefab", R"({"components": [{"type": "TrainEntity"}]})");
        WriteContent("Assets/Game/Entity/Car/NpcTrain.prefab", R"({"components": [{"type": "TrainEntity"}]})");
        WriteContent("Assets/Game/Entity/CarIndicator/Marker.prefab",
                     R"({"components": [{"type": "CarIndicatorEntity"}]})");
        // Must match the Marker prefab written above, since the setting refers to it by name.
        gameSetting.indicatorProperty.carIndicator = "Marker";
        // Hands over the address of a fixture member, which therefore has to stay in place while
        // the level uses it.
        SettingUtility::SetGameSetting(&gameSetting);
        // No row for the snow bike: that type gets no car.
        table::CarTable::Parse(table::CarTable::Encode(
            {CarRow(1, "SportsCar", "PlayerSports", "NpcSports"), CarRow(2, "Train", "PlayerTrain", "NpcTrain")}));

        // Start, two middle segments, end: only Train (11) and SnowBike (12) are candidates for a
        // car.
        setting.mainRoadIds = {1, 11, 12, 2};
        LoadLevelRoad(setting);
        cars = LoadLevelCars();
    }

    GameSetting gameSetting;
    LevelContentSetting setting;
    LevelCarSystem* cars = nullptr;
};

TEST_F(LevelCarSystemTest, OnePlayerAndOneOpponentCarPerRoadTypeWaitInactive) {
    // Only the middle segments' types count, and only those with a table row.
    ASSERT_EQ(cars->LoadedPlayerCars().size(), 1u);
    // The same single type as for the player, but the pointers compared below must differ: the two
    // sides do not share a car.
    ASSERT_EQ(cars->LoadedAiCars().size(), 1u);
    CarEntity* player = cars->LoadedPlayerCars().at(CarType::Train);
    CarEntity* npc = cars->LoadedAiCars().at(CarType::Train);
    EXPECT_NE(player, npc);
    EXPECT_EQ(player->CarType(), CarType::Train);
    EXPECT_EQ(npc->CarType(), CarType::Train);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FALSE(npc->gameObject()->activeSelf());

    CarIndicatorEntity* marker = cars->CarIndicator();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ContainComponent(PlayerCarIndicatorBehaviour::UniqueId()));
}

TEST_F(LevelCarSystemTest, RemovingTheSystemHidesTheMarkerAndEveryCar) {
    // The pointers are taken before the removal because it empties the maps and clears the marker.
    // The objects are still read afterwards, so removal has to hide them and not free them at
    // once.
    CarEntity* player = cars->LoadedPlayerCars().at(CarType::Train);
    CarEntity* npc = cars->LoadedAiCars().at(CarType::Train);
    CarIndicatorEntity* marker = cars->CarIndicator();
    cars->RemoveSelf();
    EXPECT_FALSE(marker->Available());
    // The indicator behaviour was attached by the car system and must be detached again, not just
    // hidden with the marker.
    EXPECT_FALSE(marker->ContainComponent(PlayerCarIndicatorBehaviour::UniqueId()));
    EXPECT_FALSE(player->Available());
    EXPECT_FALSE(npc->Available());
    EXPECT_TRUE(cars->LoadedPlayerCars().empty());
    EXPECT_TRUE(cars->LoadedAiCars().empty());
    EXPECT_EQ(cars->CarIndicator(), nullptr);
}

}  // namespace
}  // namespace game::testing
