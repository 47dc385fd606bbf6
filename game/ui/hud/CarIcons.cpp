/*
 * Finds car table rows by a vehicle type's name and turns them into icon paths. FindRow answers a
 * missing row with null, while RowWithIcon builds on it and throws.
 */
#include "game/ui/hud/CarIcons.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/Exceptions.h"

namespace game::CarIcons {

const table::CarTable::Value* FindRow(CarType type) {
    const auto& rows = table::CarTable::values();
    // The capture works out the name once for the whole search.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [name = CarTypeName(type)](const auto& r) { return r.CarType() == name; });
    return row == rows.end() ? nullptr : &*row;
}

const table::CarTable::Value& RowWithIcon(CarType type) {
    const table::CarTable::Value* row = FindRow(type);
    if (!row || row->IconName().empty()) {
        throw GameLogicException(fmt::format("未在{0}中找到{1}", "CarTable", CarTypeName(type)));
    }
    return *row;
}

std::string IconPath(const table::CarTable::Value& row) {
    return "car/" + row.IconName();
}

}  // namespace game::CarIcons
