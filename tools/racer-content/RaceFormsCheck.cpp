/*
 * Checks that the forms shown during a race have enough content for the levels and cars that
 * exist. The form templates are read as plain JSON from disk, and their list lengths are compared
 * with facts the level check collected beforehand; car icons are looked up from the rows of the
 * car table, which must already be parsed. Findings go out through the callback, so nothing is
 * kept between calls.
 */
#include "RaceFormsCheck.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/data/tables/CarTable.h"

namespace racer_content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kForms = "Assets/Game/UI/Form/";
// The least number of entries each list of the vehicle choice form needs, and the least number of
// different vehicle types a level must offer it.
constexpr std::size_t kReels = 3;
constexpr std::size_t kRoadEntriesNotCounted = 3;  // the perfect counter stops at road entries - 3

// The first component of `type` in the template at `asset`, its children included; null when the
// template or the component is missing (the asset check reports an unloadable template).
Json FormComponent(const fs::path& root, const std::string& asset, const std::string& type) {
    // A missing file needs no test of its own: reading it gives no valid JSON, so the parse result
    // is discarded and null is returned.
    std::ifstream in(root / asset);
    const Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        return nullptr;
    }
    // Goes depth first: an object's own components come before its children, and the first match
    // ends the search. The result is a copy, so it stays valid after the parsed document is gone.
    const std::function<Json(const Json&)> find = [&](const Json& object) -> Json {
        for (const Json& component : object.value("components", Json::array())) {
            if (component.value("type", "") == type) {
                return component;
            }
        }
        for (const Json& child : object.value("children", Json::array())) {
            if (Json found = find(child); !found.is_null()) {
                return found;
            }
        }
        return nullptr;
    };
    return find(json);
}

// A missing field or one that is not an array counts as 0 entries, so callers need no separate
// test for it. contains() must come first, because [] on a const object requires the key to exist.
std::size_t ListSize(const Json& component, const char* field) {
    return component.contains(field) && component[field].is_array() ? component[field].size() : 0;
}

void CheckHints(const fs::path& root, const std::vector<LevelRoadFacts>& levels, const ReportProblem& report) {
    const std::string asset = std::string(kForms) + "PerfectChangeCarForm.prefab";
    const Json form = FormComponent(root, asset, "PerfectChangeCarForm");
    if (form.is_null()) {
        report(asset, "", "no PerfectChangeCarForm");
        return;
    }
    // The level with the most road entries sets the demand, and the first one wins a tie. It stays
    // null when no level could be read, and then only the list for wrong changes is checked.
    const LevelRoadFacts* longest = nullptr;
    for (const LevelRoadFacts& level : levels) {
        if (!longest || level.roadEntries > longest->roadEntries) {
            longest = &level;
        }
    }
    const std::size_t perfect = ListSize(form, "perfectChangeCarSpriteList");
    // A longest road of 12 entries needs 9 sprites. The test for more than 3 entries comes first
    // because the sizes are unsigned: 2 - 3 would wrap to a huge number.
    if (longest && longest->roadEntries > kRoadEntriesNotCounted &&
        perfect < longest->roadEntries - kRoadEntriesNotCounted) {
        report(asset, "PerfectChangeCarForm.perfectChangeCarSpriteList",
               fmt::format("{} sprites for the {} perfect changes in a row of level {} ({})", perfect,
                           longest->roadEntries - kRoadEntriesNotCounted, longest->level, longest->asset));
    }
    if (ListSize(form, "trashChangeCarSpriteList") == 0) {
        report(asset, "PerfectChangeCarForm.trashChangeCarSpriteList", "no sprite for a wrong change");
    }
}

void CheckVehicleChoice(const fs::path& root, const std::vector<LevelRoadFacts>& levels, int firstLevel,
                        const ReportProblem& report) {
    const std::string asset = std::string(kForms) + "ChooseCarTypeForm.prefab";
    const Json form = FormComponent(root, asset, "ChooseCarTypeForm");
    if (form.is_null()) {
        report(asset, "", "no ChooseCarTypeForm");
        return;
    }
    // These strings are the keys as the template spells them and must match it letter for letter.
    for (const char* field : {"resultImageList", "buttomTextList"}) {
        if (ListSize(form, field) < kReels) {
            report(asset, std::string("ChooseCarTypeForm.") + field,
                   fmt::format("{} entries for the {} reels", ListSize(form, field), kReels));
        }
    }
    for (const LevelRoadFacts& level : levels) {
        // Levels before firstLevel are exempt. From there on, a road of many segments but only two
        // different types is still too few for three reels.
        if (level.level >= firstLevel && level.middleTypes < kReels) {
            report(level.asset, "mainRoadIds",
                   fmt::format("{} vehicle types for the vehicle choice's {} reels", level.middleTypes, kReels));
        }
    }
}

void CheckIcons(const fs::path& root, const ReportProblem& report) {
    for (const auto& row : game::table::CarTable::values()) {
        const std::string sprite = "Assets/Game/UI/Sprites/car/" + row.IconName() + ".png";
        std::error_code error;
        // An empty name is caught before the disk is asked, as it would otherwise look for a file
        // called just ".png".
        if (row.IconName().empty() || !fs::is_regular_file(root / sprite, error)) {
            report("Assets/Game/Table/Car.bytes", fmt::format("Id {}: IconName", row.Id()), "no icon " + sprite);
        }
    }
}

}  // namespace

// Expects the levels to have been collected and the car table to be parsed; the three checks do
// not depend on each other's order.
void CheckRaceForms(const fs::path& root, const std::vector<LevelRoadFacts>& levels, int levelToShowChooseCarTypeForm,
                    const ReportProblem& report) {
    CheckHints(root, levels, report);
    CheckVehicleChoice(root, levels, levelToShowChooseCarTypeForm, report);
    CheckIcons(root, report);
}

}  // namespace racer_content
