// The content checker on the shipped content and on a table of broken copies of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/TempFolder.h"
#include "support/NestedText.h"
#include "tools/ToolProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using testing_support::Nested;

// This is the source tree itself, so no test may write here; cases that change anything go through
// BrokenContent.
const fs::path kShipped = fs::path(RACER_SOURCE_DIR) / "content";

// A copy of the shipped content that a case may break.
class BrokenContent {
public:
    // The folder member is constructed before this body runs, so the target's parent exists.
    // Without the recursive option the copy would leave out the nested asset folders.
    BrokenContent() { fs::copy(kShipped, folder.path() / "content", fs::copy_options::recursive); }

    fs::path Root() const { return folder.path() / "content"; }
    // Asset names are relative to Assets/Game, the same prefix that the expected report lines
    // carry.
    fs::path File(const std::string& asset) const { return Root() / "Assets/Game" / asset; }

    // Reads the whole asset, lets the case change it in memory, then writes it back. The input
    // stream is a temporary that closes at the end of its statement, before the output stream
    // truncates the same file. A missing or malformed asset makes parse throw, which fails the
    // test. The method is const because it changes files on disk, not the object.
    void Edit(const std::string& asset, const std::function<void(ordered_json&)>& edit) const {
        ordered_json json = ordered_json::parse(std::ifstream(File(asset)));
        edit(json);
        std::ofstream(File(asset)) << json.dump(2);
    }
    // Replaces the file with the text as given, without parsing it, for content that should reach
    // the checker exactly as written.
    void Write(const std::string& asset, const std::string& text) const { std::ofstream(File(asset)) << text; }

private:
    game::testing::TempFolder folder;
};

// The first component of `type` in a template, its children included.
ordered_json* ComponentOf(ordered_json& object, const std::string& type) {
    // The search goes depth first: an object's own components come before its children, and one
    // child's whole subtree before the next child. The result points into the document passed in,
    // so a change made through it is saved by Edit. It is null when nothing matches, and the cases
    // below dereference it unchecked, so the type they name must exist in the template.
    if (object.contains("components")) {
        for (auto& component : object["components"]) {
            if (component["type"] == type) {
                return &component;
            }
        }
    }
    if (!object.contains("children")) {
        return nullptr;
    }
    // The child has to be taken by reference; with a copy, the returned pointer would dangle once
    // the loop moved on.
    for (auto& child : object["children"]) {
        if (ordered_json* found = ComponentOf(child, type)) {
            return found;
        }
    }
    return nullptr;
}

// Runs the checker as a separate process, so the tests see what a user would: an exit code and the
// printed report.
tools_test::ToolResult Check(const fs::path& root) {
    return tools_test::RunTool("racer-content", "check --content '" + root.string() + "'");
}

// This is the baseline for the broken cases: they expect exit code 1, which means something only
// while the unbroken content gives 0.
TEST(RacerContentTest, TheShippedContentIsSound) {
    const tools_test::ToolResult run = Check(kShipped);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("is sound"), std::string::npos) << run.out;
}

TEST(RacerContentTest, EachBrokenCaseIsReportedWithItsAssetAndField) {
    struct Case {
        const char* name;
        std::function<void(const BrokenContent&)> breakIt;
        // Matched as a substring, so a case may drop the start of the path, or stop before a part
        // that depends on the shipped content.
        const char* line;  // part of the report
    };
    // The lambdas capture this by reference, which holds because they run before the test function
    // returns.
    const std::string level = "Setting/LevelSettings/2.asset";
    const Case cases[] = {
        // A road needs a vehicle the level does not load (it failed every frame of the race).
        {"a finish that needs an unloaded vehicle",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) {
                                           // Indexes in the report count from zero, so road 21,
                                           // the fourth entry, is reported as mainRoadIds[3].
                                           j["mainRoadIds"] = {10, 101, 101, 21};
                                       }); },
         "Assets/Game/Setting/LevelSettings/2.asset: mainRoadIds[3]: road 21 needs a Train, which the level does not "
         "load"},
        {"a start vehicle the level does not load",
         [&](const BrokenContent& c) {
             // The road list is set along with the start type, so the outcome does not hang on the
             // roads the shipped level happens to use.
             c.Edit(level, [](auto& j) {
                 j["mainRoadIds"] = {10, 101, 101, 20};
                 j["npcCarStartType"] = "Tank";
             });
         },
         "LevelSettings/2.asset: npcCarStartType: the opponent's start needs a Tank, which the level does not load"},
        // Nesting that overflowed the stack.
        {"a value nested 100,000 deep",
         [](const BrokenContent& c) {
             // Only the value of roadWidth is nested. The text is built by hand and written raw,
             // so this test never has to parse or dump such a deep document itself.
             c.Write("Setting/RoadSetting.asset",
                     "{\"type\": \"RoadSetting\", \"roadWidth\": " + Nested("[", "1", "]", 100000) + "}");
         },
         "Assets/Game/Setting/RoadSetting.asset: JSON nested deeper than 100 levels"},
        {"children nested 10,000 deep",
         [](const BrokenContent& c) {
             // Nesting through children costs two JSON levels a step, one for the object and one
             // for its array, so 10,000 steps make about 20,000 levels against the limit of 100.
             c.Write("Entity/Road/102.prefab",
                     Nested("{\"name\": \"a\", \"children\": [", "{\"name\": \"b\"}", "]}", 10000));
         },
         "Assets/Game/Entity/Road/102.prefab: JSON nested deeper than 100 levels"},
        // Numbers that loaded in silence and played wrong.
        {"a negative car mass",
         [](const BrokenContent& c) {
             // The template keeps its other fields, so the mass is the one thing wrong with it.
             c.Edit("Entity/Car/PlayerSportsCar.prefab",
                    [](auto& j) { (*ComponentOf(j, "Rigidbody"))["mass"] = -1100; });
         },
         "Assets/Game/Entity/Car/PlayerSportsCar.prefab: PlayerSportsCar.Rigidbody.mass: -1100 is outside the allowed "
         "range [0.001, 10000000]"},
        {"a zero base speed",
         [](const BrokenContent& c) {
             c.Edit("Road/CarSetting/Rails.asset", [](auto& j) { j["fastProperty"]["baseSpeed"] = 0; });
         },
         "Assets/Game/Road/CarSetting/Rails.asset: CarSetting.fastProperty.baseSpeed: 0 is outside the allowed range"},
        {"a NaN base speed",
         [](const BrokenContent& c) {
             // JSON has no literal for NaN, and the library would dump a NaN double as null, so
             // the value is put in as a string.
             c.Edit("Road/CarSetting/Rails.asset", [](auto& j) { j["slowProperty"]["baseSpeed"] = "NaN"; });
         },
         "CarSetting.slowProperty.baseSpeed: expected a finite number, got \"NaN\""},
        {"an infinite torque",
         [](const BrokenContent& c) {
             c.Edit("Road/CarSetting/Rails.asset", [](auto& j) { j["fastProperty"]["maxTorqueForce"] = "-Infinity"; });
         },
         "CarSetting.fastProperty.maxTorqueForce: expected a finite number, got \"-Infinity\""},
        {"a road surface of size 0",
         [](const BrokenContent& c) {
             // Just the middle number is out of range, and the report quotes that 0 rather than
             // the whole triple.
             c.Edit("Entity/Road/101.prefab", [](auto& j) { (*ComponentOf(j, "BoxCollider"))["size"] = {20, 0, 120}; });
         },
         "Assets/Game/Entity/Road/101.prefab: Surface.BoxCollider.size: 0 is outside the allowed range"},
        {"maxLevel 0",
         [](const BrokenContent& c) { c.Edit("Setting/GameSetting.asset", [](auto& j) { j["maxLevel"] = 0; }); },
         "Assets/Game/Setting/GameSetting.asset: GameSetting.maxLevel: 0 is outside the allowed range [1, 100000]"},
        {"an upgrade offer of an unknown car",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) {
                                           // Id 1 is accepted and 99 is not, so the report must
                                           // point at index 1, not at the list as a whole.
                                           j["canUpgradeCarIds"] = {1, 99};
                                       }); },
         "LevelSettings/2.asset: LevelContentSetting.canUpgradeCarIds[1]: 99 is not a car table id"},
        {"a negative stupid-opponent distance",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) { j["stupidNpcChangeCarDistance"] = -5; }); },
         "LevelContentSetting.stupidNpcChangeCarDistance: -5 is outside the allowed range [0, 100000]"},
        // Errors that named nothing.
        {"an empty road",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) { j["mainRoadIds"] = ordered_json::array(); }); },
         "Assets/Game/Setting/LevelSettings/2.asset: LevelContentSetting.mainRoadIds is empty: Index was outside the "
         "bounds of the array."},
        {"a vehicle type of 99",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) { j["playerCarStartType"] = 99; }); },
         "LevelContentSetting.playerCarStartType: 99 is not a CarType (SportsCar, Train"},
        // What only the checker sees.
        {"a road that does not exist",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) {
                                           // The list keeps its start segment 10 and its finish
                                           // segment 20, which leaves the unknown road in between
                                           // as the fault.
                                           j["mainRoadIds"] = {10, 101, 999, 20};
                                       }); },
         "LevelSettings/2.asset: mainRoadIds[2]: road 999 does not exist"},
        {"a road without its start segment",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) {
                                           // Road 101 is valid in the middle of other lists here;
                                           // it is its place at index 0 that is wrong. The finish,
                                           // 20, is left in order.
                                           j["mainRoadIds"] = {101, 201, 20};
                                       }); },
         "LevelSettings/2.asset: mainRoadIds[0]: road 101 is not a start segment"},
        {"a road without its finish segment",
         [&](const BrokenContent& c) { c.Edit(level, [](auto& j) {
                                           // The mirror of the case above: the start is right and
                                           // the last entry, index 2, is no finish segment.
                                           j["mainRoadIds"] = {10, 101, 201};
                                       }); },
         "LevelSettings/2.asset: mainRoadIds[2]: road 201 is not a finish segment"},
        {"a level of the game missing",
         [](const BrokenContent& c) { fs::remove(c.File("Setting/LevelSettings/17.asset")); },
         "LevelSettings/17.asset: level 17 of the game setting's 30 has no level setting"},
        {"fewer guide texts than guide turns",
         [](const BrokenContent& c) {
             // The expected text ends at "for", so it does not depend on how many guide turns the
             // shipped setting has.
             c.Edit("Setting/GameSetting.asset",
                    [](auto& j) { j["guideProperty"]["firstLevelGuideTexts"] = ordered_json::array({"one"}); });
         },
         "GameSetting.asset: guideProperty.firstLevelGuideTexts: 1 texts for"},
        {"a drum naming a mesh nobody builds",
         [](const BrokenContent& c) {
             // One letter short of a plausible name: the string is well formed, so it is caught by
             // looking it up in the mesh library, not by parsing the template.
             c.Edit("Entity/Road/601.prefab",
                    [](auto& j) { (*ComponentOf(j, "MeshFilter"))["mesh"] = "Obstacle/Barel"; });
         },
         "Assets/Game/Entity/Road/601.prefab: Drum.MeshFilter.mesh: no mesh \"Obstacle/Barel\" in the game's mesh "
         "library"},
        {"a car template missing", [](const BrokenContent& c) { fs::remove(c.File("Entity/Car/NpcTank.prefab")); },
         "Assets/Game/Table/Car.bytes: Id 6: NpcLoadCar: no car template Assets/Game/Entity/Car/NpcTank.prefab"},
        // Indexes the race forms took on trust.
        {"too few perfect hints for the longest level",
         [](const BrokenContent& c) {
             // A list of one sprite is compared with the longest run of perfect changes, 13 in the
             // shipped levels, so content with a longer level would alter this message.
             c.Edit("UI/Form/PerfectChangeCarForm.prefab", [](auto& j) {
                 (*ComponentOf(j, "PerfectChangeCarForm"))["perfectChangeCarSpriteList"] =
                     ordered_json::array({"Assets/Game/UI/Sprites/hint/Perfect0.png"});
             });
         },
         "Assets/Game/UI/Form/PerfectChangeCarForm.prefab: PerfectChangeCarForm.perfectChangeCarSpriteList: 1 "
         "sprites for the 13 perfect changes in a row"},
        {"a vehicle choice over two vehicle types",
         [](const BrokenContent& c) {
             // This road list yields 2 vehicle types, one fewer than the 3 reels the vehicle
             // choice has to fill.
             c.Edit("Setting/LevelSettings/3.asset", [](auto& j) { j["mainRoadIds"] = {10, 101, 201, 20}; });
         },
         "Assets/Game/Setting/LevelSettings/3.asset: mainRoadIds: 2 vehicle types for the vehicle choice's 3 reels"},
        {"a vehicle icon missing", [](const BrokenContent& c) { fs::remove(c.File("UI/Sprites/car/Tank.png")); },
         "Assets/Game/Table/Car.bytes: Id 6: IconName: no icon Assets/Game/UI/Sprites/car/Tank.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the damage from one cannot show up in the report of the
        // next.
        BrokenContent content;
        c.breakIt(content);
        const tools_test::ToolResult run = Check(content.Root());
        // The exact code matters: a checker that crashed, on the deeply nested files for instance,
        // would not end with a plain 1. Both checks are non-fatal, so one failing case does not
        // hide the rest.
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
}

// Three faults go into three different assets: two numbers out of range and one road id that
// points nowhere. A checker that stopped at its first problem would print one of the lines below
// and miss the other two.
TEST(RacerContentTest, EveryProblemIsReportedNotJustTheFirst) {
    BrokenContent content;
    content.Edit("Setting/GameSetting.asset", [](auto& j) { j["maxLevel"] = -1; });
    content.Edit("Road/CarSetting/Rails.asset", [](auto& j) { j["fastProperty"]["baseSpeed"] = -3; });
    content.Edit("Setting/LevelSettings/5.asset", [](auto& j) { j["mainRoadIds"] = {10, 101, 998, 20}; });
    const tools_test::ToolResult run = Check(content.Root());
    EXPECT_EQ(run.exitCode, 1);
    // The order of the problems in the report is left open; each line is searched for in the whole
    // output.
    for (const char* line : {"GameSetting.maxLevel: -1", "baseSpeed: -3", "road 998 does not exist"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
}

}  // namespace
