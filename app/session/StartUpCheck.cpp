/*
 * Checks the folders a session needs and returns the first problem as text, or an empty string
 * when there is none.
 */
#include "app/session/StartUpCheck.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/AssetDatabase.h"

namespace app::session {

std::string StartUpProblem(const std::string& logFile) {
    std::error_code error;
    const std::filesystem::path root = engine::AssetDatabase::contentRoot();
    if (!std::filesystem::is_directory(root, error)) {
        return "Resources cannot initialise: content root \"" + root.string() + "\" does not exist";
    }
    const std::filesystem::path log(logFile);
    // A bare name such as "race.log" has no parent folder to check and passes.
    if (log.has_parent_path() && !std::filesystem::is_directory(log.parent_path(), error)) {
        return "the folder of the log file " + logFile + " does not exist";
    }
    return {};
}

}  // namespace app::session
