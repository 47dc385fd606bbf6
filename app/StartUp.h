#pragma once

#include <string>

#include "engine/tasks/Task.h"

namespace app {

// The start scene's objects: the framework managers, then Framework, SystemEntry and GameProcedure.
void CreateStartScene(bool editorResourceMode);

// Why the game cannot start, checked before anything runs (a start-up whose resources never
// initialise would wait forever): the content root is missing, or the folder of the log file
// (`logFile` may be empty) is. Empty when it can start.
std::string StartUpProblem(const std::string& logFile);

// The start-up steps, in the start-up's order: resources, save data, game variant, entity groups,
// settings, tables and the common systems. Run after Framework's first frame has filled its handles.
engine::Task<void> StartUpAsync();

}  // namespace app
