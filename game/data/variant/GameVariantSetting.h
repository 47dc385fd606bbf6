#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace game {

// The game logic a variant runs; every variant runs the default one.
enum class GameVariantLogic { Default = 0 };

// One variant: a folder of replacement assets under "Assets/Game/Variants/", drawn by weight.
struct VariantConfig {
    std::string name = "Variant";
    std::string folder;
    GameVariantLogic logic = GameVariantLogic::Default;
    std::int32_t weight = 100;

    const std::string& Name() const { return name; }
    const std::string& Folder() const { return folder; }
    GameVariantLogic Logic() const { return logic; }
    std::int32_t Weight() const { return weight; }
    bool operator==(const VariantConfig&) const = default;
};

// What the save data remembers of the assignment.
struct VariantAssignment {
    std::string variantName;
    std::int32_t variantVersion = 0;
};

// Settings asset at the full path "Assets/Game/Variants/GameVariantSetting.asset".
struct GameVariantSetting {
    static constexpr const char* AssetPath = "Assets/Game/Variants/GameVariantSetting.asset";
    static constexpr const char* DefaultVariantName = "Default";

    std::int32_t variantVersion = 1;          // raising it re-assigns every player
    std::int32_t defaultVariantWeight = 100;  // weight of keeping the default content
    std::vector<VariantConfig> variantConfigs;

    std::int32_t VariantVersion() const { return variantVersion; }
    std::int32_t DefaultVariantWeight() const { return defaultVariantWeight; }
    const std::vector<VariantConfig>& VariantConfigs() const { return variantConfigs; }

    // defaultVariantWeight plus every config's weight: a draw is uniform in [0, total], both ends.
    std::int64_t TotalWeight() const;
    // The variant a draw of r picks: r <= defaultVariantWeight keeps the default (nullptr); beyond
    // it the configs follow in order, each taking the next `weight` values.
    const VariantConfig* DrawVariant(std::int64_t r) const;

    // Assigns or confirms the player's variant and returns it (nullptr: default content). Keeps a
    // saved assignment of the same version, draws again when the version changed or the saved name
    // is no longer configured, and records the result in `saved`. `drawInclusive(total)` returns a
    // uniform integer in [0, total].
    const VariantConfig* CheckIsUseVariant(VariantAssignment& saved,
                                           const std::function<std::int64_t(std::int64_t)>& drawInclusive) const;
    // The same on the save data's assignment with the engine's random numbers. With no save-data
    // system the default content is used and nothing is stored.
    const VariantConfig* CheckIsUseVariant() const;

    static void RegisterType();
};

// Settings asset "VariantAssetData.asset" in a variant's folder: the relative paths (from the
// game's asset root) of the assets the variant replaces.
struct VariantAssetData {
    std::string rootFolderName;
    std::vector<std::string> variantAssetPaths;
    // Built from the list when loaded; the list is dropped then.
    std::unordered_set<std::string> variantAssetPathSet;

    void BuildLookup();
    bool Contains(const std::string& relativePath) const {
        return !relativePath.empty() && variantAssetPathSet.contains(relativePath);
    }
};

}  // namespace game
