#include "game/core/AssetPathUtility.h"

#include "game/data/variant/GameVariantSystem.h"

namespace game {

std::string AssetPathUtility::GetSceneAssetPath(std::string_view relativePath) {
    return GameVariantSystem::GetVariantSceneAssetPath(relativePath);
}

std::string AssetPathUtility::GetEntityAssetPath(std::string_view relativePath) {
    return GameVariantSystem::GetVariantEntityAssetPath(relativePath);
}

std::string AssetPathUtility::GetUIFormAssetPath(std::string_view relativePath) {
    return GameVariantSystem::GetVariantUIFormAssetPath(relativePath);
}

std::string AssetPathUtility::GetCommonAssetPath(std::string_view relativePath) {
    return GameVariantSystem::GetVariantCommonAssetPath(relativePath);
}

std::string AssetPathUtility::GetSpritePath(std::string_view relativePath) {
    return GameVariantSystem::GetVariantUISpriteAssetPath(relativePath);
}

}  // namespace game
