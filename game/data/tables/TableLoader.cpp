/*
 * Feeds each table's binary asset to that table's static parser in turn; a failure ends the load,
 * and tables parsed before it keep their new rows.
 */
#include "game/data/tables/TableLoader.h"

#include <functional>
#include <span>
#include <string>
#include <utility>

#include "engine/assets/TextAsset.h"
#include "game/core/ResourceUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/UpgradePriceTable.h"

namespace game::table {

engine::Task<void> LoadTablesAsync() {
    using Parser = void (*)(std::span<const std::uint8_t>);
    const std::pair<std::string_view, Parser> tables[] = {
        {LevelTable::Name, &LevelTable::Parse},
        {CarTable::Name, &CarTable::Parse},
        {UpgradePriceTable::Name, &UpgradePriceTable::Parse},
    };
    for (const auto& [name, parse] : tables) {
        engine::TextAsset* asset = co_await ResourceUtility::LoadRequiredAssetAsync<engine::TextAsset>(
            "Table/" + std::string(name) + ".bytes");
        try {
            parse(asset->bytes());
        } catch (...) {
            // The rethrow skips the unload below, so a rejected image has to release its asset
            // here.
            ResourceUtility::UnLoadAsset(asset);
            throw;
        }
        ResourceUtility::UnLoadAsset(asset);
    }
    // Builds the type map from the parsed car rows, so it must follow the loop.
    CarTable::ProcessData();
}

}  // namespace game::table
