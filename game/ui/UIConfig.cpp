/*
 * Holds the process-wide table from form type to asset name and depth, which UISystem consults on
 * each open.
 */
#include "game/ui/UIConfig.h"

#include "game/core/Exceptions.h"

namespace game {

std::unordered_map<int, UIAssetInfo>& UIConfig::Map() {
    static std::unordered_map<int, UIAssetInfo> map;
    return map;
}

void UIConfig::RegisterForm(int uniqueId, const std::string& formAssetName, int depth) {
    // emplace leaves an existing entry untouched, so the first registration survives the
    // exception.
    if (!Map().emplace(uniqueId, UIAssetInfo{formAssetName, depth}).second) {
        throw GameLogicException("重复注册UI界面： " + formAssetName);
    }
}

bool UIConfig::GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth) {
    auto it = Map().find(formType);
    if (it == Map().end()) {
        // The outputs are filled even on a miss, which lets AssetNameOf ignore the result.
        assetName = "ErrorForm";
        depth = 1;
        return false;
    }
    assetName = it->second.assetName;
    depth = it->second.uiDepth;
    return true;
}

std::string UIConfig::AssetNameOf(int formType) {
    std::string name;
    int depth = 0;
    GetUiAssetNameAndDepth(formType, name, depth);
    return name;
}

}  // namespace game
