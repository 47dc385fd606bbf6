#pragma once

#include <string>

#include "game/core/CarType.h"
#include "game/data/tables/CarTable.h"

namespace game::CarIcons {

// The first car table row whose CarType text is the type's name; null when there is none.
const table::CarTable::Value* FindRow(CarType type);
// The same, raising GameLogicException "未在CarTable中找到{type}" when there is no row or the row
// names no icon: a vehicle button cannot be drawn without one.
const table::CarTable::Value& RowWithIcon(CarType type);
// The sprite path of the row's icon, under "UI/Sprites/": "car/" + IconName.
std::string IconPath(const table::CarTable::Value& row);

}  // namespace game::CarIcons
