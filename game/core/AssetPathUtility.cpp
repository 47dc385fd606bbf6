/*
 * Builds full asset paths by adding a type's folder and extension, then choosing between the
 * variant's folder and the base game folder. The typed getters all end in FindVariantPath, which
 * reads one process-wide variant record. UseVariant replaces that record, and a global reset
 * empties it.
 */
#include "game/core/AssetPathUtility.h"

#include <utility>

#include "engine/core/GlobalState.h"

namespace game {
namespace {

struct VariantInUse {
    std::string folder;
    // Borrowed, not owned; null means no variant is in use.
    const std::unordered_set<std::string>* replacedAssets = nullptr;
};

VariantInUse& Variant() {
    static VariantInUse variant;
    return variant;
}

const engine::GlobalResetRegistrar resetVariant(engine::ResetOrder::Game, [] { Variant() = VariantInUse{}; });

}  // namespace

void AssetPathUtility::UseVariant(std::string folder, const std::unordered_set<std::string>* replacedAssets) {
    Variant() = VariantInUse{std::move(folder), replacedAssets};
}

bool AssetPathUtility::UsesVariant(const std::unordered_set<std::string>* replacedAssets) {
    // Compares the address, not the contents, so an equal copy of the set doesn't count. Passing
    // null asks whether no set is in use.
    return Variant().replacedAssets == replacedAssets;
}

std::string AssetPathUtility::FindVariantPath(std::string_view relativePathFromGameFolder) {
    const std::string relative(relativePathFromGameFolder);
    const VariantInUse& variant = Variant();
    // The set is searched with folder and extension included: sprite "a" is looked up as
    // "UI/Sprites/a.png", and a hit puts the variant's folder before that same text.
    if (variant.replacedAssets && !relative.empty() && variant.replacedAssets->contains(relative)) {
        return std::string(VariantsFolder) + variant.folder + "/" + relative;
    }
    return GameFolder + relative;
}

std::string AssetPathUtility::GetSceneAssetPath(std::string_view relativePath) {
    return FindVariantPath("Scene/" + std::string(relativePath) + ".scene");
}

std::string AssetPathUtility::GetEntityAssetPath(std::string_view relativePath) {
    return FindVariantPath("Entity/" + std::string(relativePath) + ".prefab");
}

std::string AssetPathUtility::GetUIFormAssetPath(std::string_view relativePath) {
    return FindVariantPath("UI/Form/" + std::string(relativePath) + ".prefab");
}

std::string AssetPathUtility::GetCommonAssetPath(std::string_view relativePath) {
    return FindVariantPath(relativePath);
}

std::string AssetPathUtility::GetSpritePath(std::string_view relativePath) {
    return FindVariantPath("UI/Sprites/" + std::string(relativePath) + ".png");
}

}  // namespace game
