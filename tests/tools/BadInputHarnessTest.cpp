// The bad-input harness: hostile data directories and content mutations, each run through the
// shipped programs under a time limit. Every input must end with its message and its exit code:
// never a crash, a hang or a silent success. (The fuzz corpora run in the fuzz suite.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tools_test::ToolResult;

// A hang ends as exit 124. The limit leaves room for a loaded machine: the heaviest case (2,500
// chained templates) takes about 5 s on a quiet one.
ToolResult RunLimited(const std::string& tool, const std::string& arguments) {
    // The cases expect 0 or 1, so a run cut off after 60 s fails in Meets even when it had already
    // printed the expected text.
    return tools_test::RunToolFor(60, tool, arguments);
}

// Keeps spaces and shell characters in the path literal. The path itself must not contain a single
// quote, as none is escaped.
std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Nothing ever writes to the pipe, so a program that simply opens it for reading would block until
// the time limit. mkfifo also fails when the path already exists. The assertion ends only this
// helper, not the test that called it.
void Fifo(const fs::path& path) {
    fs::create_directories(path.parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

// Makes the folders above the file but not one at the path itself, so a case can put a plain file
// where the data directory should be. Existing content is replaced, and binary mode keeps the
// bytes as given.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The input stream is a temporary and is closed before the file is opened again for writing. A
// file that is missing or not JSON makes parse throw, so a mutation aimed at a wrong path stops
// the test instead of passing unnoticed.
void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
    json value = json::parse(std::ifstream(file));
    edit(value);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << value.dump(2);
}

// What a case expects of one run.
struct Expect {
    int exitCode;
    std::string text;  // in what the program printed
};

// Both the exit code and the text must match. `why` is written only on a mismatch and quotes at
// most 2000 characters of output, which keeps the report readable when a program prints a lot.
bool Meets(const ToolResult& result, const Expect& expect, std::string& why) {
    if (result.exitCode != expect.exitCode || result.out.find(expect.text) == std::string::npos) {
        why = "exit " + std::to_string(result.exitCode) + " (wanted " + std::to_string(expect.exitCode) + ", \"" +
              expect.text + "\"):\n" + result.out.substr(0, 2000);
        return false;
    }
    return true;
}

// ---- Hostile data directories: the game's own loop started on each.

struct DataCase {
    // Also a key: DataDirFor recognises one case by this string, so that case has to be renamed in
    // both places.
    const char* name;
    std::function<void(const fs::path& dir)> plant;
    // The exit code is 0 where the game carries on past the bad file, and 1 where it cannot get
    // its data directory or its lock.
    Expect game;
    std::function<void(const fs::path& dir)> after;  // more checks on what the run left; may be empty
};

// Only names the path; the plant functions create what stands there. Being one level below the
// temporary folder, it leaves room for things beside it, such as the target of the symbolic link.
fs::path DataDirOf(const fs::path& root) {
    return root / "data";
}

std::vector<DataCase> DataCases() {
    // A byte of 0x9f cannot begin a UTF-8 character, so the text fails as JSON from its first
    // byte. The cases capture this helper by value because they outlive the function.
    const auto garbage = [](const fs::path& file) { WriteText(file, "\x9f\x13 not a save"); };
    return {
        {"save.dat is a FIFO", [](const fs::path& d) { Fifo(d / "save.dat"); }, {0, "is not a regular file"}, {}},
        {"save.dat.bak is a FIFO",
         [](const fs::path& d) { Fifo(d / "save.dat.bak"); },
         {0, "is not a regular file"},
         {}},
        {"both are FIFOs",
         [](const fs::path& d) {
             Fifo(d / "save.dat");
             Fifo(d / "save.dat.bak");
         },
         {0, "is not a regular file"},
         {}},
        {"an analytics file is a FIFO",
         [](const fs::path& d) { Fifo(d / "analytics/attribution.jsonl"); },
         {0, "stopped after"},
         {}},
        {"the other analytics file is a FIFO",
         [](const fs::path& d) { Fifo(d / "analytics/social.jsonl"); },
         {0, "stopped after"},
         {}},
        {"the lock is a FIFO", [](const fs::path& d) { Fifo(d / ".lock"); }, {1, "is not a regular file"}, {}},
        {"the data directory is a file",
         [](const fs::path& d) { WriteText(d, "x"); },
         {1, "cannot create the data directory"},
         {}},
        {"the data directory's parent is a file",
         [](const fs::path& d) {
             fs::remove_all(d);
             WriteText(d, "x");
             // The run is pointed below the file: see DataDirFor.
         },
         {1, "cannot create the data directory"},
         {}},
        {"save.dat is a folder",
         [](const fs::path& d) { fs::create_directories(d / "save.dat/x"); },
         {0, "is not a regular file"},
         {}},
        {"save.dat is huge",
         [](const fs::path& d) {
             fs::create_directories(d);
             // The comma operator writes the one-byte file first and then yields its path.
             // resize_file stretches it to 3 << 20 = 3,145,728 bytes, filled with zeros after the
             // brace.
             fs::resize_file((WriteText(d / "save.dat", "{"), d / "save.dat"), 3u << 20);
         },
         {0, "more than a save can be"},
         {}},
        {"save.dat is garbage without a backup",
         [garbage](const fs::path& d) { garbage(d / "save.dat"); },
         {0, "starting from a new record"},
         [](const fs::path& d) { EXPECT_TRUE(fs::exists(d / "save.dat.corrupt")); }},
        {"save.dat and its backup are garbage",
         [garbage](const fs::path& d) {
             garbage(d / "save.dat");
             garbage(d / "save.dat.bak");
         },
         {0, "is unreadable too"},
         {}},
        {"temporary files of dead processes",
         [](const fs::path& d) {
             // Three shapes of name: a bare number, a number with a random-looking suffix, and a
             // number with .bak. They share the prefix that the check after the run looks for.
             for (const char* name : {"save.dat.tmp.1", "save.dat.tmp.77.Xa9k2q", "save.dat.tmp.99999.bak"}) {
                 WriteText(d / name, "half a save");
             }
         },
         {0, "stopped after"},
         [](const fs::path& d) {
             // The run may leave other files in the directory; only names with this prefix have to
             // be gone.
             for (const auto& entry : fs::directory_iterator(d)) {
                 EXPECT_FALSE(entry.path().filename().string().starts_with("save.dat.tmp.")) << entry.path();
             }
         }},
        {"save.dat is a link to a file elsewhere",
         [](const fs::path& d) {
             // The target lies outside the data directory and is not JSON, so the expected message
             // shows that the game read it through the link.
             WriteText(d.parent_path() / "victim", "keep me");
             fs::create_directories(d);
             fs::create_symlink(d.parent_path() / "victim", d / "save.dat");
         },
         {0, "is not JSON"},
         [](const fs::path& d) {
             // Reads the target itself, not the link: the text is unchanged only if the run wrote
             // nothing through the link.
             std::ifstream in(d.parent_path() / "victim");
             EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
         }},
    };
}

// In that one case `dir` is a plain file, so "data/below" cannot be created because its parent is
// no folder. The other cases use the directory as planted.
fs::path DataDirFor(const DataCase& c, const fs::path& dir) {
    return std::string(c.name) == "the data directory's parent is a file" ? dir / "below" : dir;
}

TEST(BadInputHarnessTest, EveryHostileDataDirectoryEndsWithItsMessage) {
    int handled = 0;
    const std::vector<DataCase> cases = DataCases();
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, removed with the variable, so nothing one case plants or one
        // run leaves can reach the next.
        game::testing::TempFolder root;
        const fs::path dir = DataDirOf(root.path());
        c.plant(dir);
        // Five frames let a run that gets past its bad input end by itself, so reaching the time
        // limit means that something blocked.
        const ToolResult run =
            RunLimited("racer", "--headless --editor --data-dir " + Quote(DataDirFor(c, dir)) + " --frames 5");
        std::string why;
        // A mismatch is recorded without leaving the loop, so one failing case does not hide the
        // ones after it.
        if (Meets(run, c.game, why)) {
            ++handled;
        } else {
            ADD_FAILURE() << why;
        }
        // Runs even when the exit code or message was wrong. Its failures fail the test too, but
        // they do not lower `handled`.
        if (c.after) {
            c.after(dir);
        }
    }
    std::printf("hostile data directories: %d tried, %d handled\n", int(cases.size()), handled);
}

// ---- Content mutations: the checker and the game on a copy of the content with one thing broken.

fs::path Game(const fs::path& root) {
    return root / "Assets/Game";
}

struct ContentCase {
    const char* name;
    std::function<void(const fs::path& root)> mutate;
    // All of these are looked for in the output of a single checker run, so a case with two
    // entries also demands that the checker goes on after its first finding.
    std::vector<std::string> checker;  // lines the checker must print (it exits 1)
    // The game: a race of level 1 when `race`, else the start-up; exits `gameExit` with `gameText`.
    bool race;
    std::string gameText;
    // Cases that leave this out expect the game to end with an error. With 0 the text must still
    // appear, so an unreported fault does not pass.
    int gameExit = 1;  // 0: the race is won, the error only logged
};

void Road(const fs::path& root, int id, const std::function<void(json&)>& edit) {
    EditJson(Game(root) / ("Entity/Road/" + std::to_string(id) + ".prefab"), edit);
}
void Level(const fs::path& root, int level, const std::function<void(json&)>& edit) {
    EditJson(Game(root) / ("Setting/LevelSettings/" + std::to_string(level) + ".asset"), edit);
}
void Setting(const fs::path& root, const std::string& name, const std::function<void(json&)>& edit) {
    EditJson(Game(root) / ("Setting/" + name + ".asset"), edit);
}

// Every component of `type` in the template's objects passed to `keep`, and taken out where it says false.
void EditComponents(json& object, const std::string& type, const std::function<bool(json&)>& keep) {
    if (object.contains("components")) {
        // The kept components go into a new array, because erasing from the one being walked would
        // upset the loop. `keep` gets each component by reference, so it can edit in place, and
        // the edited version is what gets copied.
        json kept = json::array();
        for (json& component : object["components"]) {
            // The type test comes first, so `keep` sees only components of the wanted type; one
            // without a "type" reads as an empty string and stays.
            if (component.value("type", "") != type || keep(component)) {
                kept.push_back(component);
            }
        }
        object["components"] = kept;
    }
    if (object.contains("children")) {
        // Goes down through the objects written in this file. A child that names another prefab is
        // not opened, so components inside that prefab stay as they are.
        for (json& child : object["children"]) {
            EditComponents(child, type, keep);
        }
    }
}

// The first collider centre of a template, anywhere in its objects.
json* FirstCentre(json& object) {
    // An object's own components are searched before its children, and the children in file order.
    // The pointer leads into the caller's JSON and holds only until that tree is changed.
    if (object.contains("components")) {
        for (json& component : object["components"]) {
            if (component.contains("center")) {
                return &component["center"];
            }
        }
    }
    if (object.contains("children")) {
        for (json& child : object["children"]) {
            if (json* found = FirstCentre(child)) {
                return found;
            }
        }
    }
    // The NaN case dereferences the result without a test, so road 101 has to keep at least one
    // collider with a centre.
    return nullptr;
}

// A chain of `count` templates under Entity/Chain, each holding the next `width` times; the first is
// added to road 101.
void Chain(const fs::path& root, int count, int width) {
    // With width 1 and count 2500 the nesting is far over the limit of 32. With width 2 and count
    // 26 it stays within it, as road 101 and templates 0 to 26 make 28 levels, but the objects
    // double at each step: templates 0 to 13 already give 2^14 - 1 = 16,383, over the limit of
    // 10,000. Each case therefore meets a different limit.
    for (int i = 0; i < count; ++i) {
        json children = json::array();
        for (int w = 0; w < width; ++w) {
            children.push_back({{"prefab", "Assets/Game/Entity/Chain/" + std::to_string(i + 1) + ".prefab"}});
        }
        WriteText(Game(root) / ("Entity/Chain/" + std::to_string(i) + ".prefab"),
                  json{{"name", "Link"}, {"children", children}}.dump());
    }
    // The last link names number `count`, so this file closes the chain; without it a missing
    // template would be a second fault.
    WriteText(Game(root) / ("Entity/Chain/" + std::to_string(count) + ".prefab"), R"({"name": "End"})");
    Road(root, 101, [](json& road) { road["children"].push_back({{"prefab", "Assets/Game/Entity/Chain/0.prefab"}}); });
}

const char* const kLevel1 = "Assets/Game/Setting/LevelSettings/1.asset";
// The cases that break this road and then race level 1 rely on that level using road 101.
const char* const kRoad101 = "Assets/Game/Entity/Road/101.prefab";

std::vector<ContentCase> ContentCases() {
    // Returns a mutation that owns its copy of the name, since it runs long after this call.
    // Removing a file that is not there is no error, so a wrong name leaves the content whole and
    // shows up when the checker finds nothing.
    const auto missing = [](const std::string& file) {
        return [file](const fs::path& root) { fs::remove(Game(root) / file); };
    };
    return {
        {"an unknown road id",
         [](const fs::path& r) { Level(r, 1, [](json& l) { l["mainRoadIds"][3] = 99999; }); },
         {std::string(kLevel1) + ": mainRoadIds[3]: road 99999 does not exist"},
         true,
         "99999"},
        {"a malformed road file",
         [](const fs::path& r) { WriteText(Game(r) / "Entity/Road/101.prefab", "{\"name\": "); },
         {std::string(kRoad101) + ": malformed JSON"},
         true,
         "101"},
        {"a road with an unknown layer",
         [](const fs::path& r) { Road(r, 101, [](json& road) { road["children"][0]["layer"] = "NoSuchLayer"; }); },
         {std::string(kRoad101) + ": "},
         true,
         "NoSuchLayer"},
        {"maxLevel 0",
         [](const fs::path& r) { Setting(r, "GameSetting", [](json& s) { s["maxLevel"] = 0; }); },
         {"Assets/Game/Setting/GameSetting.asset: GameSetting.maxLevel: 0 is outside"},
         false,
         "the start-up cannot finish: Assets/Game/Setting/GameSetting.asset"},
        {"no QualitySetting",
         missing("Setting/QualitySetting.asset"),
         {"Assets/Game/Setting/QualitySetting.asset: the game cannot start without it"},
         false,
         "QualitySetting.asset"},
        {"no RoadSetting",
         missing("Setting/RoadSetting.asset"),
         {"Assets/Game/Setting/RoadSetting.asset: the game cannot start without it"},
         false,
         "RoadSetting.asset"},
        {"no ReportSetting",
         missing("Setting/ReportSetting.asset"),
         {"Assets/Game/Setting/ReportSetting.asset: the game cannot start without it"},
         false,
         "ReportSetting.asset"},
        {"no GameVariantSetting",
         missing("Variants/GameVariantSetting.asset"),
         {"Assets/Game/Variants/GameVariantSetting.asset: the game cannot start without it"},
         false,
         "GameVariantSetting.asset"},
        {"a scene name with .. and a second broken level",
         [](const fs::path& r) {
             // Two levels are broken at once: the checker has to report both, while the race
             // starts only level 1 and is matched against the scene name.
             Level(r, 1, [](json& l) { l["sceneName"] = "../../x"; });
             Level(r, 2, [](json& l) { l["mainRoadIds"][1] = 99998; });
         },
         {std::string(kLevel1) + ": sceneName: ",
          "Assets/Game/Setting/LevelSettings/2.asset: mainRoadIds[1]: road 99998"},
         true,
         "x"},
        {"a collider centre at NaN",
         [](const fs::path& r) { Road(r, 101, [](json& road) { (*FirstCentre(road))[1] = "NaN"; }); },
         {std::string(kRoad101) + ": ", "expected a finite number"},
         true,
         "expected a finite number"},
        {"successGainCoin -100",
         [](const fs::path& r) { Setting(r, "GameSetting", [](json& s) { s["successGainCoin"] = -100; }); },
         {"GameSetting.successGainCoin: -100 is outside"},
         false,
         "GameSetting.successGainCoin"},
        {"roadLaneCount 0",
         [](const fs::path& r) { Setting(r, "RoadSetting", [](json& s) { s["roadLaneCount"] = 0; }); },
         {"RoadSetting.roadLaneCount: 0 is outside"},
         false,
         "RoadSetting.roadLaneCount"},
        {"targetFrameRate 0",
         [](const fs::path& r) {
             Setting(r, "QualitySetting", [](json& s) { s["configs"][0]["targetFrameRate"] = 0; });
         },
         {"targetFrameRate: 0 is outside"},
         false,
         "targetFrameRate"},
        {"a level of 300 segments",
         [](const fs::path& r) {
             Level(r, 1, [](json& l) {
                 // Road 10, then 298 times road 101, then road 20 make 300 segments, 44 over the
                 // limit of 256. The ids are ones the content has, so the length is the only
                 // fault.
                 json ids = json::array({10});
                 for (int i = 0; i < 298; ++i) {
                     ids.push_back(101);
                 }
                 ids.push_back(20);
                 l["mainRoadIds"] = ids;
             });
         },
         {std::string(kLevel1) + ": ", "300 segments, more than a level may hold (256)"},
         true,
         "300 segments"},
        {"a road of 20,000 children",
         [](const fs::path& r) {
             Road(r, 101, [](json& road) {
                 // Bare named children, twice the limit of 10,000, so their number alone is wrong
                 // and no component or asset can fail first.
                 for (int i = 0; i < 20000; ++i) {
                     road["children"].push_back({{"name", "c"}});
                 }
             });
         },
         {std::string(kRoad101) + ": ", "more than a template may (10000)"},
         true,
         "more than a template may"},
        {"a chain of 2,500 templates",
         [](const fs::path& r) { Chain(r, 2500, 1); },
         {"nest more than 32 assets deep"},
         true,
         "nest more than 32 assets deep"},
        {"26 templates holding the next twice",
         [](const fs::path& r) { Chain(r, 26, 2); },
         {"more than a template may (10000)"},
         true,
         "more than a template may"},
        {"a table that is a FIFO",
         [](const fs::path& r) {
             // The real table must go first, because mkfifo does not replace an existing file.
             fs::remove(Game(r) / "Table/Car.bytes");
             Fifo(Game(r) / "Table/Car.bytes");
         },
         {"Assets/Game/Table/Car.bytes: "},
         false,
         "Car.bytes"},
        // The race's own errors name only the object; the checker names the template and the object.
        {"a road volume without its link",
         [](const fs::path& r) {
             // Returning false removes the link component but leaves its object and collider, so
             // the road still has a volume, only one without a link.
             Road(r, 101, [](json& road) { EditComponents(road, "RoadColliderLink", [](json&) { return false; }); });
         },
         {std::string(kRoad101) + ": Road101/RoadVolume: 碰撞体RoadVolume没有添加脚本RoadColliderLink"},
         true,
         "碰撞体RoadVolume没有添加脚本RoadColliderLink"},
        {"a road link without its road",
         [](const fs::path& r) {
             Road(r, 101, [](json& road) {
                 EditComponents(road, "RoadColliderLink", [](json& link) {
                     // The component stays and only its owner is cleared, which leads to a
                     // different message from the case where the link is gone.
                     link["ownerRoad"] = nullptr;
                     return true;
                 });
             });
         },
         {std::string(kRoad101) +
          ": Road101/RoadVolume.RoadColliderLink.ownerRoad: 碰撞体RoadVolume脚本RoadColliderLink没有设置OwnerRoad"},
         true,
         "碰撞体RoadVolume脚本RoadColliderLink没有设置OwnerRoad"},
        {"a finish banner without its link",
         [](const fs::path& r) {
             // Road 20 carries the finish banner. The missing link is logged while the race can
             // still be won, hence the expected exit code 0.
             Road(r, 20, [](json& road) {
                 EditComponents(road, "FinishRoadBannerColliderLink", [](json&) { return false; });
             });
         },
         {"Assets/Game/Entity/Road/20.prefab: Road20/Banner/Volume: 物体Volume没有组件FinishRoadBannerColliderLink"},
         true,
         "物体Volume没有组件FinishRoadBannerColliderLink",
         0},
        {"a player car without its marker point",
         [](const fs::path& r) {
             EditJson(Game(r) / "Entity/Car/PlayerSportsCar.prefab", [](json& car) {
                 EditComponents(car, "SportsCarEntity", [](json& entity) {
                     // The field is erased, not set to null. The checker reads the template and
                     // names the car plainly, whereas the game names the instance, which is why
                     // its text has "(Clone)" in it.
                     entity.erase("floatingIndicatorPoint");
                     return true;
                 });
             });
         },
         {"Assets/Game/Entity/Car/PlayerSportsCar.prefab: SportsCarEntity.floatingIndicatorPoint: "
          "车辆PlayerSportsCar没有设置FloatingIndicatorPoint"},
         true,
         "车辆PlayerSportsCar(Clone)没有设置FloatingIndicatorPoint",
         0},
        {"a garbled table",
         [](const fs::path& r) { WriteText(Game(r) / "Table/Level.bytes", "garbage"); },
         {"Assets/Game/Table/Level.bytes: "},
         false,
         "Level"},
    };
}

TEST(BadInputHarnessTest, EveryContentMutationIsFoundByTheCheckerAndEndsTheGameWithItsError) {
    int handled = 0;
    const std::vector<ContentCase> cases = ContentCases();
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::testing::TempFolder root;
        const fs::path content = root / "content";
        // The mutation works on a full copy, so the source tree stays untouched and each case has
        // exactly its own fault.
        fs::copy(fs::path(RACER_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        c.mutate(content);
        bool good = true;
        const ToolResult check = RunLimited("racer-content", "check --content " + Quote(content));
        // The checker ran once, and each expected line is matched against that same output. Every
        // line that is absent is reported on its own.
        for (const std::string& line : c.checker) {
            std::string why;
            if (!Meets(check, {1, line}, why)) {
                ADD_FAILURE() << "racer-content: " << why;
                good = false;
            }
        }
        // A start-up case gets its own data directory in the temporary folder and runs 0 frames,
        // so it ends by itself if the broken setting goes unnoticed. A race case plays level 1 and
        // stops when the race does.
        const std::string game =
            c.race ? "--headless --race 1 --content " + Quote(content)
                   : "--headless --data-dir " + Quote(root / "data") + " --content " + Quote(content) + " --frames 0";
        std::string why;
        // The game runs even when the checker has already failed the case, so one pass shows the
        // faults of both programs.
        if (!Meets(RunLimited("racer", game), {c.gameExit, c.gameText}, why)) {
            ADD_FAILURE() << "racer: " << why;
            good = false;
        }
        // A case counts only when the checker and the game both met it. The totals are for the
        // log; the recorded failures decide the result.
        handled += good ? 1 : 0;
    }
    std::printf("content mutations: %d tried, %d handled\n", int(cases.size()), handled);
}

}  // namespace
