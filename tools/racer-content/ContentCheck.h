#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace racer_content {

// One thing wrong with the content: the asset, the field inside it (may be empty) and what.
struct Problem {
    std::string asset;
    std::string field;
    std::string message;

    std::string Line() const;
};

// Checks all content under `contentRoot` (the folder holding Assets/Game) without running a race:
// every settings asset, template and scene loads (references resolve, values in range, the meshes
// templates name exist), the tables
// parse, every level's road exists, starts with a start segment and ends with a finish segment,
// every vehicle type a road or a start needs is loaded by the level, the guide's texts cover its
// turns, every vehicle type has a car table row and both car templates, and every sound the
// game plays is there (SoundCheck.h). Every problem is
// reported, not just the first.
std::vector<Problem> CheckContent(const std::filesystem::path& contentRoot);

}  // namespace racer_content
