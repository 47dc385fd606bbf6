#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace racer_content {

// What the race forms need to know of one level.
struct LevelRoadFacts {
    int level = 0;
    std::string asset;            // its level setting
    std::size_t roadEntries = 0;  // MainRoadIds
    std::size_t middleTypes = 0;  // distinct best types of the middle segments
};

using ReportProblem = std::function<void(std::string asset, std::string field, std::string message)>;

// The race forms' content indexes: the perfect hint sprites cover the longest run of perfect
// changes any level allows (road entries - 3), there is a wrong hint, the vehicle choice has its
// three reels and every level that shows it has three vehicle types, and every car table row's
// icon exists under UI/Sprites/car/.
void CheckRaceForms(const std::filesystem::path& root, const std::vector<LevelRoadFacts>& levels,
                    int levelToShowChooseCarTypeForm, const ReportProblem& report);

}  // namespace racer_content
