#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace game {

// Full asset paths for the relative paths game code uses, through the active game variant: an asset
// the variant replaces comes from its folder, any other from "Assets/Game/".
class AssetPathUtility {
public:
    static constexpr const char* VariantsFolder = "Assets/Game/Variants/";
    static constexpr const char* GameFolder = "Assets/Game/";

    // "Scene/" + p + ".scene"
    static std::string GetSceneAssetPath(std::string_view relativePath);
    // "Entity/" + p + ".prefab"
    static std::string GetEntityAssetPath(std::string_view relativePath);
    // "UI/Form/" + p + ".prefab"
    static std::string GetUIFormAssetPath(std::string_view relativePath);
    // p unchanged
    static std::string GetCommonAssetPath(std::string_view relativePath);
    // "UI/Sprites/" + p + ".png"
    static std::string GetSpritePath(std::string_view relativePath);
    // The full path of a path relative to "Assets/Game/".
    static std::string FindVariantPath(std::string_view relativePathFromGameFolder);

    // The variant in use: its folder under VariantsFolder and the relative paths of the assets it
    // replaces. Set by the game variant system once the list has loaded and cleared (null) when the
    // system goes; the set is the system's and must outlive the use.
    static void UseVariant(std::string folder, const std::unordered_set<std::string>* replacedAssets);
    // True while `replacedAssets` is the set in use.
    static bool UsesVariant(const std::unordered_set<std::string>* replacedAssets);
};

}  // namespace game
