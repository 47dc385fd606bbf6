#pragma once

#include "engine/tasks/Task.h"

namespace game::table {

// Start-up's table load: "Table/Level.bytes", "Table/Car.bytes" and "Table/UpgradePrice.bytes"
// (relative paths, through the game variant), one after another, each parsed and unloaded, then
// the car table's type map. A table that does not load faults the task with engine::AssetLoadError
// naming it; a bad file with the parser's TableFormatException, which names the table and the offset.
engine::Task<void> LoadTablesAsync();

}  // namespace game::table
