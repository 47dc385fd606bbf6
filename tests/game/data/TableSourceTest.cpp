/*
 * Checks the shipped game tables against their JSON sources, and the refusals that guard
 * compiling, dumping and processing. JSON goes through CompileTableSource to bytes, which are
 * compared with the shipped .bytes files, turned back into JSON by DumpTable, or loaded by a
 * table's static Parse. Small builders make rows that are valid by default, so a bad case spoils
 * one thing and expects one exact message. Parsed rows stay in static table state, and the car
 * type map is filled by ProcessData, which has to follow Parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/GlobalState.h"
#include "game/core/Exceptions.h"
#include "game/data/TempFolder.h"
#include "game/data/tables/CarTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/TableFormatException.h"
#include "game/data/tables/TableSource.h"
#include "game/data/tables/UpgradePriceTable.h"

namespace game::table {
namespace {

using Json = nlohmann::ordered_json;

// Compiled .bytes files sit directly in this folder, their .json sources in src below it.
const std::filesystem::path kTables = std::filesystem::path(RACER_SOURCE_DIR) / "content/Assets/Game/Table";

Json ReadSource(std::string_view name) {
    std::ifstream in(kTables / "src" / (std::string(name) + ".json"));
    // A source that cannot be opened leaves nothing to read, so parse throws and the test fails
    // here instead of comparing empty tables.
    return Json::parse(in);
}

class TableSourceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }
};

TEST_F(TableSourceTest, ShippedTablesAreTheirCompiledSourcesAndDumpBackToTheSameRows) {
    for (const std::string_view name : TableNames()) {
        SCOPED_TRACE(std::string(name));
        const Json source = ReadSource(name);
        const std::vector<std::uint8_t> compiled = CompileTableSource(source);
        EXPECT_TRUE(testing::ReadFileBytes(kTables / (std::string(name) + ".bytes")) == compiled)
            << "stale table: regenerate it with racer-tables compile";
        const Json dumped = DumpTable(name, compiled);
        // ordered_json keeps keys in insertion order, so this comparison covers the column order
        // of the dumped rows as well as their values.
        EXPECT_EQ(dumped.at("rows"), source.at("rows"));
        EXPECT_EQ(CompileTableSource(dumped), compiled);
    }
}

TEST_F(TableSourceTest, ShippedContentFollowsTheProgression) {
    LevelTable::Parse(CompileTableSource(ReadSource("Level")));
    CarTable::Parse(CompileTableSource(ReadSource("Car")));
    UpgradePriceTable::Parse(CompileTableSource(ReadSource("UpgradePrice")));
    CarTable::ProcessData();

    EXPECT_EQ(CarTable::CarTypeToValueMap().size(), 8u);
    ASSERT_GE(LevelTable::GetMaxId(), 30);
    std::set<std::string> unlocked;
    for (int id = 1; id <= LevelTable::GetMaxId(); ++id) {
        // The lookup throws on a missing id, so walking from 1 to the highest id also proves that
        // the levels have no gaps.
        const auto& level = LevelTable::GetValueOrThrErr(id);
        EXPECT_GE(level.RoadIdsArray().size(), 6u) << id;
        EXPECT_LE(level.RoadIdsArray().size(), 14u) << id;
        if (!level.UnlockCarType().empty()) {
            // insert returns false in second when the name is already in the set, which is how a
            // repeated unlock shows up with its level id.
            EXPECT_TRUE(unlocked.insert(level.UnlockCarType()).second) << "unlocked twice at " << id;
        }
    }
    // Every vehicle but the two starting ones is unlocked once.
    EXPECT_EQ(unlocked, (std::set<std::string>{"SnowBike", "BigFeetCar", "Hovercraft", "Tank", "Harvester", "MudCar"}));

    EXPECT_EQ(UpgradePriceTable::GetMaxId(), 20);
    EXPECT_EQ(UpgradePriceTable::GetValueOrThrErr(1).Price(), 50);
    EXPECT_EQ(UpgradePriceTable::GetValueOrThrErr(20).Price(), 1000);
    // Starts at 2 because each price is compared with the one before it. Equal neighbours fail
    // too, and a gap in the ids would throw.
    for (int id = 2; id <= 20; ++id) {
        EXPECT_GT(UpgradePriceTable::GetValueOrThrErr(id).Price(), UpgradePriceTable::GetValueOrThrErr(id - 1).Price());
    }
}

Json CarRow(std::string type, int id = 1) {
    return Json{{"Id", id},
                {"CarType", std::move(type)},
                {"IconName", "i"},
                {"CarDescription", "d"},
                {"PlayerLoadCar", "p"},
                {"NpcLoadCar", "n"},
                {"UpgradeShowName", "u"},
                {"ChangeCarButtonShowName", "c"}};
}

// The id is 64 bits wide so that a value beyond int32 reaches the JSON unchanged; a 32-bit
// parameter would cut 4294967296 down to 0 before the compiler saw it.
Json LevelRow(std::int64_t id, Json roads = Json::array({101}), std::string unlock = "") {
    return Json{{"Id", id},
                {"StartRoadId", 1},
                {"RoadIdsArray", std::move(roads)},
                {"FinishRoadId", 2},
                {"UnlockCarType", std::move(unlock)}};
}

Json Source(const char* table, Json rows) {
    return Json{{"table", table}, {"rows", std::move(rows)}};
}

TEST_F(TableSourceTest, BadSourcesAreRefusedWithWhereAndWhat) {
    Json misspelt = LevelRow(1);
    // The correctly spelt FinishRoadId stays in the row, so the extra key is the one thing wrong
    // with it and no missing column can be reported instead.
    misspelt["FinshRoadId"] = 3;
    Json missing = LevelRow(1);
    missing.erase("FinishRoadId");
    // Row and array positions in the messages count from 0, while offsets are bytes in the
    // compiled image. For the duplicate id, the row count takes 4 bytes and the first row 22: id,
    // start, road count, one road and finish at 4 each, plus 2 for the empty text. The second row
    // therefore starts at 26.
    const std::vector<std::pair<Json, std::string>> cases = {
        {Source("Level", Json::array({LevelRow(1), misspelt})), "Level rows[1].FinshRoadId: unknown column"},
        {Source("Level", Json::array({missing})), "Level rows[0].FinishRoadId: missing column"},
        {Source("Level", Json::array({LevelRow(1, Json::array({101, "x"}))})),
         "Level rows[0].RoadIdsArray[1]: expected an int32"},
        {Source("Level", Json::array({LevelRow(4294967296LL)})), "Level rows[0].Id: expected an int32"},
        {Source("Level", Json::array({LevelRow(2), LevelRow(2)})), "Level table: duplicate id 2 at offset 26"},
        {Source("Level", Json::array({LevelRow(1, Json::array(), "Rocket")})),
         "Level id 1 unlocks \"Rocket\", which is no vehicle type"},
        {Source("Car", Json::array({CarRow("sportscar")})), "无法解析CarTable id1 的类型 sportscar"},
        {Source("Car", Json::array({CarRow("Tank", 1), CarRow("Tank", 2)})), "CarTable id2 的类型Tank重复"},
        {Source("UpgradePrice", Json::array({Json{{"Id", 1}, {"Price", -5}}})),
         "UpgradePrice id 1 has a negative price -5"},
        {Source("Boats", Json::array()), "unknown table \"Boats\": one of Level, Car, UpgradePrice"},
        {Json{{"table", "Car"}}, "the table source needs \"rows\": an array of rows"},
    };
    for (const auto& [source, message] : cases) {
        SCOPED_TRACE(message);
        try {
            (void)CompileTableSource(source);
            // Reached when nothing was thrown. The failure is recorded without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "compiled";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST_F(TableSourceTest, UnlockNamesAreMatchedIgnoringCaseAsTheUnlockRulesDo) {
    // The unlock name may differ in case, unlike a row's CarType, where "sportscar" is refused.
    // The empty road list shows that a level without roads compiles too.
    EXPECT_NO_THROW((void)CompileTableSource(Source("Level", Json::array({LevelRow(1, Json::array(), "snowbike")}))));
}

TEST_F(TableSourceTest, CarTypeMapIsExactAndKeepsItsFirstContent) {
    CarTable::Parse(CompileTableSource(Source("Car", Json::array({CarRow("SportsCar", 1), CarRow("Train", 2)}))));
    CarTable::ProcessData();
    ASSERT_EQ(CarTable::CarTypeToValueMap().size(), 2u);
    EXPECT_EQ(CarTable::CarTypeToValueMap().at(CarType::Train).Id(), 2);

    // A second parse replaces the rows but not the map; processing again meets the same types.
    CarTable::Parse(CarTable::Encode({CarTable::Value{7, "MudCar"}}));
    // Parse swapped in the single MudCar row, yet the map still holds the two types from the
    // earlier ProcessData. After a new Parse the map must not be taken as a picture of values().
    EXPECT_EQ(CarTable::values().size(), 1u);
    EXPECT_EQ(CarTable::CarTypeToValueMap().size(), 2u);

    CarTable::Clear();
    // Encode takes the row as given, whereas CompileTableSource refuses an unknown type. Parse
    // sits outside the try because it accepts the wrong case; the type name is checked in
    // ProcessData.
    CarTable::Parse(CarTable::Encode({CarTable::Value{3, "sportsCar"}}));
    try {
        CarTable::ProcessData();
        ADD_FAILURE() << "processed";
    } catch (const GameLogicException& error) {
        EXPECT_EQ(std::string(error.what()), "无法解析CarTable id3 的类型 sportsCar");
    }
    EXPECT_THROW((void)CarTable::GetValueOrThrErr(9), GameLogicException);
}

TEST_F(TableSourceTest, DumpingATruncatedFileNamesTableAndOffset) {
    std::vector<std::uint8_t> bytes = CompileTableSource(ReadSource("Car"));
    // The row count at the front stays intact and still promises every row, so the reader gets
    // past it and runs out of bytes later. That is why the offset must lie beyond 4.
    bytes.resize(bytes.size() - 3);
    try {
        (void)DumpTable("Car", bytes);
        ADD_FAILURE() << "dumped";
    } catch (const TableFormatException& error) {
        EXPECT_EQ(error.TableName(), "Car");
        EXPECT_GT(error.Offset(), 4u);
    }
}

}  // namespace
}  // namespace game::table
