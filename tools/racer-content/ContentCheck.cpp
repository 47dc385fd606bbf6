/*
 * Runs a set of checks over a game's content folder and collects what is wrong as a list of
 * problems instead of stopping at the first. CheckContent sets up the engine's global state, runs
 * one Checker and resets that state again. Inside the Checker the order matters: the tables are
 * parsed first because the level and vehicle checks read their rows, the game setting gives the
 * number of levels, and the level check gathers the facts that the race form check needs. Assets
 * go through one cached Load, so a failure is reported once however many checks ask for it.
 */
#include "ContentCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "RaceFormsCheck.h"
#include "SoundCheck.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/render/MeshLibrary.h"
#include "game/GameTypeRegistration.h"
#include "game/core/CarType.h"
#include "game/core/GameLayer.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/tables/CarTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/UpgradePriceTable.h"
#include "game/data/variant/GameVariantSetting.h"
#include "game/level/LevelContentSetting.h"
#include "game/look/LookMeshes.h"

namespace racer_content {
namespace {

namespace fs = std::filesystem;
using engine::Json;
using game::CarType;

// Relative to the content root and ending in a slash, so the helpers below append to it directly.
// The results serve both as asset database paths and, joined to the root, as file paths.
constexpr std::string_view kGame = "Assets/Game/";

// Id 12 gives Assets/Game/Entity/Road/12.prefab. As the id is a number, the result cannot climb
// out of the folder, unlike a path built from a name.
std::string RoadPath(std::int32_t id) {
    return fmt::format("{}Entity/Road/{}.prefab", kGame, id);
}
// The name comes from a car table row and is not checked here; the caller rejects an empty one and
// tests the path with ExistsSafely.
std::string CarPath(const std::string& name) {
    return std::string(kGame) + "Entity/Car/" + name + ".prefab";
}
std::string LevelPath(int level) {
    return std::string(kGame) + game::LevelContentSetting::AssetPath(level);
}

// What the checks need to know of a road segment template.
struct Road {
    bool start = false;   // its entity is a StartRoadEntity
    bool finish = false;  // it holds the finish line
    // Empty when the template sets no type or names one that ParseCarType does not know; RoadOf
    // reports both cases as not set.
    std::optional<CarType> bestCarType;
};

// Holds the state of one pass: the problems found so far, the cache of loaded assets and the
// values that one check leaves for a later one. Use an instance for a single Run, since Run moves
// the problem list out of it.
class Checker {
public:
    explicit Checker(const fs::path& root) : root(root) {}

    std::vector<Problem> Run() {
        std::error_code error;
        // Without the folder the other checks would only repeat the same cause many times, so the
        // run ends with this one problem.
        if (!fs::is_directory(root / kGame, error)) {
            Report(std::string(kGame), "", "no content folder at " + (root / kGame).string());
            return std::move(problems);
        }
        // The parsed tables are global state that TypesWithCars, CheckLevels, CheckVehicles and
        // the icon check read later, so this has to come first.
        CheckTables();
        CheckRequiredAssets();
        CheckEveryAsset();
        // Sets maxLevel and levelToShowChooseCarTypeForm. If the setting does not load, both stay
        // 0, and CheckLevels then works only from the level files it finds on disk.
        CheckGameSetting();
        CheckLevels();
        CheckVehicles();
        // Must follow CheckLevels, which fills levelFacts. The lambda lends the private Report to
        // a function outside the class.
        CheckRaceForms(
            root, levelFacts, levelToShowChooseCarTypeForm,
            [this](std::string a, std::string f, std::string m) { Report(std::move(a), std::move(f), std::move(m)); });
        CheckSounds(root, [this](std::string a, std::string f, std::string m) {
            Report(std::move(a), std::move(f), std::move(m));
        });
        // The list is a member, so it would be copied without the explicit move.
        return std::move(problems);
    }

private:
    void Report(std::string asset, std::string field, std::string message) {
        problems.push_back(Problem{std::move(asset), std::move(field), std::move(message)});
    }

    // A path made of content (a table's template name) may try to leave the root: then it is no file.
    static bool ExistsSafely(const std::string& path) {
        try {
            return engine::AssetDatabase::Exists(path);
        } catch (const engine::AssetPathError&) {
            return false;
        }
    }

    // The asset, loaded (and kept for the run), or nullptr with its problem reported once.
    engine::Asset* Load(const std::string& path) {
        // A failed load is cached as nullptr too, so asking again neither retries it nor adds a
        // second report. Callers must be ready for the null.
        if (const auto it = loaded.find(path); it != loaded.end()) {
            return it->second;
        }
        engine::Asset* asset = nullptr;
        try {
            asset = engine::AssetDatabase::Load(path);
        } catch (const engine::AssetLoadError& e) {
            // The reason of a referenced asset's failure names that asset; it is reported on its own.
            if (e.path() == path) {
                Report(path, "", e.reason());
            }
        } catch (const std::exception& e) {
            Report(path, "", e.what());
        }
        // Reached after success and failure alike, which is what lets CheckEveryAsset look the
        // path up straight after its Load call.
        loaded[path] = asset;
        return asset;
    }

    // Parses each table into its own static storage, where the later checks find the rows. A table
    // that fails is reported and the loop moves on to the next one.
    void CheckTables() {
        using Parse = void (*)(std::span<const std::uint8_t>);
        // Pairs a table's name, which is also its file name under Table/, with its parser. A
        // further table with the same Parse signature needs just one more line here.
        const std::pair<std::string_view, Parse> tables[] = {
            {game::table::LevelTable::Name, &game::table::LevelTable::Parse},
            {game::table::CarTable::Name, &game::table::CarTable::Parse},
            {game::table::UpgradePriceTable::Name, &game::table::UpgradePriceTable::Parse},
        };
        for (const auto& [name, parse] : tables) {
            const std::string path = std::string(kGame) + "Table/" + std::string(name) + ".bytes";
            // With an error_code the file system calls return false on failure instead of
            // throwing, so an unreadable path does not end the run.
            std::error_code error;
            if (!fs::exists(root / path, error)) {
                Report(path, "", "the table is missing");
                continue;
            }
            // A FIFO or a folder there would block or fail the read.
            std::ifstream in;
            if (fs::is_regular_file(root / path, error)) {
                in.open(root / path, std::ios::binary);
            }
            if (!in) {
                Report(path, "", "the table is not a readable file");
                continue;
            }
            // Stream buffer iterators take the bytes as they are; formatted reading would skip
            // those that look like white space.
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            try {
                parse(bytes);
                // Only the car table has this second step. It stays inside the try so that an
                // exception from it becomes a problem of the same file, and it is skipped when the
                // parse itself throws.
                if (name == game::table::CarTable::Name) {
                    game::table::CarTable::ProcessData();
                }
            } catch (const std::exception& e) {
                Report(path, "", e.what());
            }
        }
    }

    // The settings the start-up waits for: without any of them the game cannot start.
    void CheckRequiredAssets() {
        for (const std::string& path :
             {std::string(kGame) + "Setting/GameSetting.asset", std::string(kGame) + "Setting/QualitySetting.asset",
              std::string(kGame) + "Setting/ReportSetting.asset",
              std::string(kGame) + "Setting/AdvertisementSetting.asset",
              std::string(kGame) + "Setting/RoadSetting.asset", std::string(game::GameVariantSetting::AssetPath)}) {
            std::error_code error;
            if (!fs::is_regular_file(root / path, error)) {
                Report(path, "", "the game cannot start without it (no such file)");
            }
        }
    }

    // Loads the settings, templates, scenes and materials below the content folder, so that assets
    // no level or table refers to are checked as well. The later checks mostly find their assets
    // already in the cache.
    void CheckEveryAsset() {
        std::error_code error;
        std::vector<std::string> paths;
        for (fs::recursive_directory_iterator it(root / kGame, error), end; !error && it != end; it.increment(error)) {
            const std::string extension = it->path().extension().string();
            if (it->is_regular_file() &&
                (extension == ".asset" || extension == ".prefab" || extension == ".scene" || extension == ".mat")) {
                // Made relative to the root with forward slashes, the path has the same form as
                // the ones built by RoadPath or CarPath. The cache is keyed by this text, so
                // another spelling would load and report an asset twice.
                paths.push_back(it->path().lexically_relative(root).generic_string());
            }
        }
        // Directory iteration has no defined order; sorting keeps the order of the reports the
        // same from run to run.
        std::sort(paths.begin(), paths.end());
        // Templates name meshes the game builds from code; a name it does not build draws nothing.
        game::LookMeshes::Register();
        for (const std::string& path : paths) {
            // Mesh names are looked at only in files that loaded, because CheckMeshNames walks the
            // raw JSON and relies on the loader having accepted its shape.
            if (Load(path) && (path.ends_with(".prefab") || path.ends_with(".scene"))) {
                CheckMeshNames(path);
            }
            // The cast gives null for a failed load and for assets that are not templates, and
            // both are skipped here.
            if (const auto* prefab = dynamic_cast<const engine::Prefab*>(loaded[path])) {
                CheckColliderLinks(path, prefab->root(), "");
            }
        }
    }

    // Looks at the object's own components first and then, if it is an instance of another
    // template, at that template's root, through as many levels of nesting as there are. Children
    // are not searched. A component on the instance therefore hides one of the same type in the
    // nested template. The pointer refers into the template and is not owned by the caller.
    static const engine::ComponentTemplate* FindComponent(const engine::ObjectTemplate& object, std::string_view type) {
        for (const engine::ComponentTemplate& component : object.components) {
            if (component.type->name() == type) {
                return &component;
            }
        }
        return object.prefab ? FindComponent(object.prefab->root(), type) : nullptr;
    }

    // A reference field left empty: absent, null or an empty id.
    static bool Unset(const engine::ComponentTemplate& component, const char* field) {
        const auto it = component.fields.find(field);
        return it == component.fields.end() || it->is_null() || (it->is_string() && it->get<std::string>().empty());
    }

    // The colliders a race asks for their script: the game stops with the texts below, naming only the
    // object, so the checker names the template and the object too.
    void CheckColliderLinks(const std::string& path, const engine::ObjectTemplate& object, const std::string& parent) {
        const std::string name = object.DisplayName();
        const std::string where = parent.empty() ? name : parent + "/" + name;
        // The object's own layer wins, then the layer of the nested template's root, then 0. An
        // instance that sets no layer is thus judged by the one it inherits.
        const int layer =
            object.layer.value_or(object.prefab && object.prefab->root().layer ? *object.prefab->root().layer : 0);
        // Matches by the end of the type name, so BoxCollider and MeshCollider both count.
        const bool collider = std::any_of(object.components.begin(), object.components.end(),
                                          [](const auto& c) { return c.type->name().ends_with("Collider"); });
        if (collider && layer == game::GameLayer::RoadVolume) {
            // FindComponent also looks into the nested template, so a link supplied there is
            // enough and the instance need not repeat it.
            const engine::ComponentTemplate* link = FindComponent(object, "RoadColliderLink");
            if (!link) {
                Report(path, where, "碰撞体" + name + "没有添加脚本RoadColliderLink");
            } else if (Unset(*link, "ownerRoad")) {
                Report(path, where + ".RoadColliderLink.ownerRoad",
                       "碰撞体" + name + "脚本RoadColliderLink没有设置OwnerRoad");
            }
        }
        if (collider && layer == game::GameLayer::FinishRoadBanner &&
            !FindComponent(object, "FinishRoadBannerColliderLink")) {
            Report(path, where, "物体" + name + "没有组件FinishRoadBannerColliderLink");
        }
        if (collider && layer == game::GameLayer::Crop && !FindComponent(object, "CropsBehaviour")) {
            Report(path, where, "植物" + name + "没有脚本CropsBehaviour");
        }
        for (const engine::ObjectTemplate& child : object.children) {
            CheckColliderLinks(path, child, where);
        }
    }

    // Reads the file again as plain JSON to find the mesh names as they were written. A prefab has
    // its components and children at the top, a scene lists its objects under "objects"; the one
    // walk handles both, since a missing key yields an empty array.
    void CheckMeshNames(const std::string& path) {
        std::ifstream in(root / path);
        // The last argument turns parse exceptions off: bad JSON comes back as a discarded value,
        // which the next test catches.
        const Json json = Json::parse(in, nullptr, false);
        if (json.is_discarded()) {
            return;
        }
        // Only meshes named by a non-empty string; how deep the objects go was checked by the load.
        const std::function<void(const Json&)> walk = [&](const Json& object) {
            if (!object.is_object()) {
                return;
            }
            const std::string name = object.contains("name") && object["name"].is_string()
                                         ? object["name"].get<std::string>()
                                         : std::string("GameObject");
            for (const Json& component : object.value("components", Json::array())) {
                const std::string type = component.value("type", "");
                // The two component types handled here keep their mesh name under different keys;
                // a null key means the component is of no interest.
                const char* key = type == "MeshFilter"         ? "mesh"
                                  : type == "CropsRoadElement" ? "instancedDrawMesh"
                                                               : nullptr;
                if (!key || !component.contains(key) || !component[key].is_string()) {
                    continue;
                }
                const std::string mesh = component[key].get<std::string>();
                if (!mesh.empty() && !engine::MeshLibrary::Find(mesh)) {
                    Report(path, fmt::format("{}.{}.{}", name, type, key),
                           fmt::format("no mesh \"{}\" in the game's mesh library", mesh));
                }
            }
            for (const Json& child : object.value("children", Json::array())) {
                walk(child);
            }
            for (const Json& top : object.value("objects", Json::array())) {
                walk(top);
            }
        };
        walk(json);
    }

    void CheckGameSetting() {
        const std::string path = std::string(kGame) + "Setting/GameSetting.asset";
        const auto* setting = engine::AssetAs<game::GameSetting>(Load(path));
        if (!setting) {
            return;
        }
        maxLevel = setting->MaxLevel();
        levelToShowChooseCarTypeForm = setting->LevelToShowChooseCarTypeForm();
        const auto& guide = setting->guideProperty;
        // Needs at least as many texts as turns: 3 turns with 2 texts is a problem, 2 turns with 3
        // texts is not. A negative number of turns is reported too.
        if (guide.firstLevelGuideTimes < 0 ||
            static_cast<std::size_t>(guide.firstLevelGuideTimes) > guide.firstLevelGuideTexts.size()) {
            Report(path, "guideProperty.firstLevelGuideTexts",
                   fmt::format("{} texts for {} first-level guide turns", guide.firstLevelGuideTexts.size(),
                               guide.firstLevelGuideTimes));
        }
        for (std::size_t i = 0; i < guide.unlockTypeDetails.size(); ++i) {
            const auto& detail = guide.unlockTypeDetails[i];
            // A guide with no turns is not shown a text, so an empty one is accepted there.
            if (detail.guideTimes > 0 && detail.guideText.empty()) {
                Report(path, fmt::format("guideProperty.unlockTypeDetails[{}].guideText", i),
                       fmt::format("no text for the {} guide's {} turns", game::CarTypeName(detail.guideCarType),
                                   detail.guideTimes));
            }
        }
    }

    // The road segment template `id`, or nothing (its problem reported with `asset` and `field`).
    std::optional<Road> RoadOf(std::int32_t id, const std::string& asset, const std::string& field) {
        const std::string path = RoadPath(id);
        if (!engine::AssetDatabase::Exists(path)) {
            Report(asset, field, fmt::format("road {} does not exist (no {})", id, path));
            return std::nullopt;
        }
        const auto* prefab = dynamic_cast<const engine::Prefab*>(Load(path));
        if (!prefab) {
            Report(asset, field, fmt::format("road {} does not load ({})", id, path));
            return std::nullopt;
        }
        Road road;
        bool entity = false;
        // Only components written on the root object itself count here; children and nested
        // templates are not consulted.
        for (const engine::ComponentTemplate& component : prefab->root().components) {
            const std::string& type = component.type->name();
            if (type == "RoadEntity" || type == "StartRoadEntity") {
                entity = true;
                road.start = type == "StartRoadEntity";
                const auto best = component.fields.find("bestCarType");
                // The field may hold the type as a name or as its number, so both forms are read.
                // Other kinds of value leave it empty.
                if (best != component.fields.end() && best->is_string()) {
                    road.bestCarType = game::ParseCarType(best->get<std::string>());
                } else if (best != component.fields.end() && best->is_number_integer()) {
                    road.bestCarType = static_cast<CarType>(best->get<int>());
                }
            }
        }
        if (!entity) {
            Report(path, "", "the template's root has no RoadEntity");
            return std::nullopt;
        }
        if (!road.bestCarType) {
            Report(path, "bestCarType", "not set");
        }
        // Searches the root and its children for the first object placed on the FinishLine layer.
        // An object without a layer of its own does not match, but its children are still
        // searched.
        std::function<bool(const engine::ObjectTemplate&)> holdsFinish = [&](const engine::ObjectTemplate& object) {
            if (object.layer && *object.layer == game::GameLayer::FinishLine) {
                return true;
            }
            return std::any_of(object.children.begin(), object.children.end(), holdsFinish);
        };
        road.finish = holdsFinish(prefab->root());
        return road;
    }

    // The vehicle types that have at least one car table row. Rows whose type name does not parse
    // are left out, and repeated types merge in the set.
    std::set<CarType> TypesWithCars() const {
        std::set<CarType> types;
        for (const auto& row : game::table::CarTable::values()) {
            if (const auto type = game::ParseCarType(row.CarType())) {
                types.insert(*type);
            }
        }
        return types;
    }

    void CheckLevels() {
        // Joins the levels the game setting promises with those found on disk. With maxLevel 3 and
        // files 2.asset and 5.asset the set is 1, 2, 3, 5: the promised ones are checked even
        // without a file, and the extra one is not overlooked. The set also keeps them unique and
        // in ascending order.
        std::set<int> levels;
        for (int level = 1; level <= maxLevel; ++level) {
            levels.insert(level);
        }
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(root / kGame / "Setting/LevelSettings", error)) {
            if (entry.path().extension() == ".asset") {
                try {
                    levels.insert(std::stoi(entry.path().stem().string()));
                } catch (const std::exception&) {
                    // Not a level number: loaded and checked with every other asset.
                }
            }
        }
        for (int level : levels) {
            // One level's surprise must not hide the problems of the others.
            try {
                CheckLevel(level);
            } catch (const std::exception& e) {
                Report(LevelPath(level), "", e.what());
            }
        }
        for (const auto& row : game::table::LevelTable::values()) {
            const std::string asset = std::string(kGame) + "Table/Level.bytes";
            // An empty name is allowed and means the row unlocks no vehicle type; only a name that
            // does not parse is a problem.
            if (!row.UnlockCarType().empty() && !game::ParseCarType(row.UnlockCarType())) {
                Report(asset, fmt::format("Id {}: UnlockCarType", row.Id()),
                       "\"" + row.UnlockCarType() + "\" is not a vehicle type");
            }
        }
    }

    // Checks one level in stages, each of which needs the one before: the setting, the scene, the
    // road segments and finally the vehicle types. An early return leaves the level out of
    // levelFacts, so the race form check does not judge a road that is only partly known.
    void CheckLevel(int level) {
        const std::string path = LevelPath(level);
        if (!engine::AssetDatabase::Exists(path)) {
            Report(path, "", fmt::format("level {} of the game setting's {} has no level setting", level, maxLevel));
            return;
        }
        const auto* setting = engine::AssetAs<game::LevelContentSetting>(Load(path));
        if (!setting) {
            return;
        }
        const std::string scene = std::string(kGame) + "Scene/" + setting->SceneName() + ".scene";
        // The scene name is free text from the setting, and Exists throws for a path it does not
        // accept. Catching that here keeps the road checks below running.
        try {
            if (setting->SceneName().empty() || !engine::AssetDatabase::Exists(scene)) {
                Report(path, "sceneName", "no scene \"" + setting->SceneName() + "\" (" + scene + ")");
            }
        } catch (const engine::AssetPathError& e) {
            Report(path, "sceneName", e.what());
        }
        const auto& ids = setting->MainRoadIds();
        // One entry per id, in the same order, with an empty one for a segment that failed.
        // Because of that, an index into this list is also the index into ids used in the
        // messages.
        std::vector<std::optional<Road>> roads;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            roads.push_back(RoadOf(ids[i], path, fmt::format("mainRoadIds[{}]", i)));
        }
        // Also protects front() and back() below, which must not be called on an empty list.
        if (ids.size() < 2) {
            Report(path, "mainRoadIds", "a road needs a start and a finish segment");
            return;
        }
        // An empty entry has already been reported by RoadOf, so only segments that were read are
        // judged.
        if (roads.front() && !roads.front()->start) {
            Report(path, "mainRoadIds[0]", fmt::format("road {} is not a start segment", ids.front()));
        }
        if (roads.back() && !roads.back()->finish) {
            Report(path, fmt::format("mainRoadIds[{}]", ids.size() - 1),
                   fmt::format("road {} is not a finish segment", ids.back()));
        }
        if (std::find(roads.begin(), roads.end(), std::nullopt) != roads.end()) {
            return;  // without every segment, what the level loads is not known
        }
        // The level loads a car for the best type of each middle segment that has a car table row.
        std::set<CarType> loadedTypes;
        const std::set<CarType> withCars = TypesWithCars();
        // Leaves out the first and last segment. For ids 1, 7, 8, 9, 2 only 7, 8 and 9 decide
        // which vehicles are loaded.
        for (std::size_t i = 1; i + 1 < roads.size(); ++i) {
            if (roads[i] && roads[i]->bestCarType && withCars.contains(*roads[i]->bestCarType)) {
                loadedTypes.insert(*roads[i]->bestCarType);
            }
        }
        // Reports a vehicle type that is wanted but not among loadedTypes. Without a type there is
        // nothing to need, and the call does nothing.
        auto needs = [&](std::optional<CarType> type, const std::string& field, const std::string& who) {
            if (type && !loadedTypes.contains(*type)) {
                Report(path, field,
                       fmt::format("{} needs a {}, which the level does not load", who, game::CarTypeName(*type)));
            }
        };
        // Covers the first and last segment too: a start segment whose best type appears on no
        // middle segment is a problem, since the start itself loads nothing. A middle segment
        // fails here when its type has no car table row.
        for (std::size_t i = 0; i < roads.size(); ++i) {
            if (roads[i]) {
                needs(roads[i]->bestCarType, fmt::format("mainRoadIds[{}]", i), fmt::format("road {}", ids[i]));
            }
        }
        // Unlike loadedTypes, this counts types without a car table row as well. Middle segments
        // of types A, B, A give 2.
        std::set<CarType> middleTypes;
        for (std::size_t i = 1; i + 1 < roads.size(); ++i) {
            if (roads[i]->bestCarType) {
                middleTypes.insert(*roads[i]->bestCarType);
            }
        }
        // The road length counts the start and finish segments, while the number of types covers
        // the middle ones only.
        levelFacts.push_back({level, path, ids.size(), middleTypes.size()});
        needs(setting->PlayerCarStartType(), "playerCarStartType", "the player's start");
        needs(setting->NpcCarStartType(), "npcCarStartType", "the opponent's start");
    }

    // Starts from the vehicle types and not from the table rows, so that a type without a row is
    // noticed. For each type the first matching row is used, and both its player and its opponent
    // template are checked.
    void CheckVehicles() {
        const std::string table = std::string(kGame) + "Table/Car.bytes";
        // Relies on the types being numbered from 0 without gaps and on None following the last
        // real one. A type placed after None would not be checked.
        for (int i = 0; i < static_cast<int>(CarType::None); ++i) {
            const auto type = static_cast<CarType>(i);
            const auto& rows = game::table::CarTable::values();
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [type](const auto& r) { return r.CarType() == game::CarTypeName(type); });
            if (row == rows.end()) {
                Report(table, "CarType", fmt::format("no row for {}", game::CarTypeName(type)));
                continue;
            }
            for (const auto& [field, name] :
                 {std::pair<const char*, std::string>{"PlayerLoadCar", row->PlayerLoadCar()},
                  std::pair<const char*, std::string>{"NpcLoadCar", row->NpcLoadCar()}}) {
                const std::string path = CarPath(name);
                const std::string where = fmt::format("Id {}: {}", row->Id(), field);
                // The name is table text, so the path may be one the database refuses;
                // ExistsSafely turns that into a plain "not there" where Exists would throw.
                if (name.empty() || !ExistsSafely(path)) {
                    Report(table, where, "no car template " + path);
                    continue;
                }
                const auto* prefab = dynamic_cast<const engine::Prefab*>(Load(path));
                if (!prefab) {
                    continue;
                }
                // The component expected on the template is named after the type, so a template of
                // another vehicle type in this column is reported.
                const std::string entity = std::string(game::CarTypeName(type)) + "Entity";
                const engine::ComponentTemplate* car = FindComponent(prefab->root(), entity);
                if (!car) {
                    Report(path, "", "the template's root has no " + entity);
                } else if (std::string_view(field) == "PlayerLoadCar" && Unset(*car, "floatingIndicatorPoint")) {
                    // The player's marker floats over this point.
                    Report(path, entity + ".floatingIndicatorPoint",
                           "车辆" + prefab->root().DisplayName() + "没有设置FloatingIndicatorPoint");
                }
            }
        }
    }

    fs::path root;
    std::vector<Problem> problems;
    // The assets by path, null for those that failed to load. The pointers are not owned here, so
    // they must not be used after the engine state is reset.
    std::map<std::string, engine::Asset*> loaded;
    int maxLevel = 0;
    int levelToShowChooseCarTypeForm = 0;
    std::vector<LevelRoadFacts> levelFacts;
};

}  // namespace

// Joins the parts with colons and drops an empty field: "a: f: m" with a field, "a: m" without
// one.
std::string Problem::Line() const {
    return asset + (field.empty() ? "" : ": " + field) + ": " + message;
}

std::vector<Problem> CheckContent(const std::filesystem::path& contentRoot) {
    // Clears what an earlier run or other engine use in the process left behind. It has to come
    // before the types and the content root are set up, and those in turn before the first asset
    // is loaded.
    engine::ResetGlobalState();
    game::RegisterGameTypes();
    engine::AssetDatabase::SetContentRoot(contentRoot);
    // Failed loads are reported as problems; the engine console would say each twice.
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    // The Checker is a temporary, so its asset pointers are gone before the reset below. The
    // problems hold their own strings and outlive it.
    std::vector<Problem> problems = Checker(contentRoot).Run();
    engine::ResetGlobalState();
    return problems;
}

}  // namespace racer_content
