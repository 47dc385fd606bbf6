#pragma once

#include <functional>
#include <string>

namespace game {

enum class AdPlacement { Interstitial, Reward, Banner };
// How a show ended. A rewarded advertisement pays only when Shown (watched to the end).
enum class AdShowResult { Shown, Skipped, Failed };

const char* AdPlacementName(AdPlacement placement);

// The advertising network as the game sees it. Every Load and Show calls its callback exactly
// once, later (from Update), never from inside the call.
class IAdvertisingService {
public:
    using LoadCallback = std::function<void(bool success)>;
    using ShowCallback = std::function<void(AdShowResult)>;

    virtual ~IAdvertisingService() = default;
    virtual void Initialize(const std::string& appKey) = 0;
    virtual void Load(AdPlacement placement, const std::string& placementKey, LoadCallback onLoaded) = 0;
    // A loaded advertisement of the placement is waiting to be shown.
    virtual bool IsReady(AdPlacement placement) const = 0;
    // Shows the loaded advertisement (it is used up); without one it ends Failed.
    virtual void Show(AdPlacement placement, const std::string& placementKey, ShowCallback onComplete) = 0;
    // Unscaled seconds.
    virtual void Update(float realElapseSeconds) = 0;
};

}  // namespace game
