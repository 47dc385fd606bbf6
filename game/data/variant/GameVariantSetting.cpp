/*
 * Decides which content variant a player gets and keeps that choice stable through the saved name
 * and version. CheckIsUseVariant reuses a saved choice where it can, and otherwise passes
 * TotalWeight to the random source and maps the number through DrawVariant. The file also
 * registers the settings types, with a load hook that prepares the asset path lookup.
 */
#include "game/data/variant/GameVariantSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

std::int64_t GameVariantSetting::TotalWeight() const {
    // Summed in 64 bits, so adding several large 32-bit weights does not overflow.
    std::int64_t total = defaultVariantWeight;
    for (const VariantConfig& config : variantConfigs) {
        total += config.weight;
    }
    return total;
}

// With a default weight of 100 and configs of 100 and 50, r up to 100 keeps the default, 101 to
// 200 picks the first and 201 to 250 the second. The pointer refers into variantConfigs and is
// valid only while that vector is unchanged.
const VariantConfig* GameVariantSetting::DrawVariant(std::int64_t r) const {
    if (r <= defaultVariantWeight) {
        return nullptr;
    }
    r -= defaultVariantWeight;
    for (const VariantConfig& config : variantConfigs) {
        if (config.weight >= r) {
            return &config;
        }
        // Makes `r` relative to the next config: 201 became 101 after the default and becomes 1
        // here.
        r -= config.weight;
    }
    return nullptr;
}

const VariantConfig* GameVariantSetting::CheckIsUseVariant(
    VariantAssignment& saved, const std::function<std::int64_t(std::int64_t)>& drawInclusive) const {
    // Leaves `saved` untouched, so a later setting with configs still finds the earlier
    // assignment.
    if (variantConfigs.empty()) {
        return nullptr;
    }
    if (saved.variantVersion == variantVersion) {
        if (saved.variantName == DefaultVariantName) {
            return nullptr;
        }
        // Matching is by name alone, so changed weights do not move a player who is already
        // assigned.
        for (const VariantConfig& config : variantConfigs) {
            if (config.name == saved.variantName) {
                return &config;
            }
        }
        // The saved variant is no longer configured: draw again under the same version.
    } else {
        saved.variantVersion = variantVersion;
    }
    const VariantConfig* drawn = DrawVariant(drawInclusive(TotalWeight()));
    // The default is recorded by name too; otherwise a player who drew it would be drawn again on
    // the next call.
    saved.variantName = drawn ? drawn->name : DefaultVariantName;
    return drawn;
}

void VariantAssetData::BuildLookup() {
    // A repeated call with an empty list does nothing, so the set already built is kept.
    if (!variantAssetPaths.empty()) {
        variantAssetPathSet.insert(variantAssetPaths.begin(), variantAssetPaths.end());
        variantAssetPaths.clear();
        variantAssetPaths.shrink_to_fit();
    }
}

void GameVariantSetting::RegisterType() {
    engine::TypeRegistry::RegisterEnum<GameVariantLogic>("GameVariantLogic", {{"Default", GameVariantLogic::Default}});
    engine::TypeRegistry::Register<VariantConfig>("VariantConfig")
        .Field("name", &VariantConfig::name)
        .Field("folder", &VariantConfig::folder)
        .Field("logic", &VariantConfig::logic)
        .Field("weight", &VariantConfig::weight);
    engine::TypeRegistry::Register<GameVariantSetting>("GameVariantSetting")
        .Field("variantVersion", &GameVariantSetting::variantVersion)
        .Field("defaultVariantWeight", &GameVariantSetting::defaultVariantWeight)
        .Field("variantConfigs", &GameVariantSetting::variantConfigs);
    // The set is not a registered field; the hook fills it from the loaded list, and until then
    // Contains finds nothing.
    engine::TypeRegistry::Register<VariantAssetData>("VariantAssetData")
        .Field("rootFolderName", &VariantAssetData::rootFolderName)
        .Field("variantAssetPaths", &VariantAssetData::variantAssetPaths)
        .OnLoaded([](VariantAssetData& data) { data.BuildLookup(); });
}

}  // namespace game
