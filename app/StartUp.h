#pragma once

#include "engine/tasks/Task.h"

namespace app {

// The start scene's objects: the framework managers, then Framework, SystemEntry and GameProcedure.
void CreateStartScene(bool editorResourceMode);

// The start-up steps, in the start-up's order: resources, save data, game variant, entity groups,
// settings, tables and the common systems. Run after Framework's first frame has filled its handles.
engine::Task<void> StartUpAsync();

}  // namespace app
