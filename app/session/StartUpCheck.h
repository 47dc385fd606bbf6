#pragma once

#include <string>

namespace app::session {

// Why the game cannot start, checked before anything runs (a start-up whose resources never
// initialise would wait forever): the content root is missing, or the folder of the log file
// (`logFile` may be empty) is. Empty when it can start.
std::string StartUpProblem(const std::string& logFile);

}  // namespace app::session
