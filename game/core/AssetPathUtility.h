#pragma once

#include <string>
#include <string_view>

namespace game {

// Full asset paths for the relative paths game code uses, through the active game variant: an asset
// the variant replaces comes from its folder, any other from "Assets/Game/".
class AssetPathUtility {
public:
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
};

}  // namespace game
