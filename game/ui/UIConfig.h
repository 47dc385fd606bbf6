#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace game {

struct UIAssetInfo {
    std::string assetName;
    std::int32_t uiDepth = 1;
};

// Form type id -> the form's asset name and depth. Forms register when their class is first used;
// like the ids themselves, the registrations last for the whole process (a reset keeps them).
class UIConfig {
public:
    // A second registration of the same id raises GameLogicException.
    static void RegisterForm(int uniqueId, const std::string& formAssetName, int depth);
    // False, with "ErrorForm" and depth 1, for an id nobody registered.
    static bool GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth);
    // The asset name, or "ErrorForm".
    static std::string AssetNameOf(int formType);

private:
    static std::unordered_map<int, UIAssetInfo>& Map();
};

}  // namespace game
