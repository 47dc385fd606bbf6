#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks/Task.h"
#include "game/core/SystemBase.h"
#include "game/data/variant/GameVariantSetting.h"

namespace game {

// The game variant the player runs: once its asset list has loaded, AssetPathUtility looks every
// relative asset path up in the variant's folder first. Without a variant (or without this system)
// every path resolves under "Assets/Game/".
class GameVariantSystem final : public SystemOf<GameVariantSystem> {
public:
    // No config: the default content.
    explicit GameVariantSystem(std::optional<VariantConfig> currentVariantConfig = std::nullopt);
    ~GameVariantSystem() override;

    // Loads the variant's "VariantAssetData.asset"; at once without a variant. Fails with
    // "无法载入" + the asset's path when it does not load.
    engine::Task<void> LoadVariantAssetDataAsync();

    const VariantConfig* CurrentVariantConfig() const {
        return currentVariantConfig ? &*currentVariantConfig : nullptr;
    }
    const VariantAssetData* CurrentVariantAssetData() const {
        return currentVariantAssetData ? &*currentVariantAssetData : nullptr;
    }
    // The current config's logic; Default with no system or no variant.
    static GameVariantLogic CurrentLogic();

protected:
    void OnDisable() override;

private:
    void StopUsingVariant();

    std::optional<VariantConfig> currentVariantConfig;
    std::optional<VariantAssetData> currentVariantAssetData;
};

}  // namespace game
