#pragma once

#include <array>
#include <functional>
#include <vector>

#include "game/services/advertising/AdvertisingService.h"

namespace game {

// Stands in for the advertising network: it logs what it would load and show ("ADVERTISEMENT: "
// lines) and answers after a short pause, every load succeeding and every show watched to the end.
class LocalAdvertisingService final : public IAdvertisingService {
public:
    static constexpr float DefaultPauseSeconds = 0.5f;

    explicit LocalAdvertisingService(float pauseSeconds = DefaultPauseSeconds);

    void Initialize(const std::string& appKey) override;
    void Load(AdPlacement placement, const std::string& placementKey, LoadCallback onLoaded) override;
    bool IsReady(AdPlacement placement) const override;
    void Show(AdPlacement placement, const std::string& placementKey, ShowCallback onComplete) override;
    void Update(float realElapseSeconds) override;

private:
    struct Pending {
        float remaining;  // seconds
        std::function<void()> complete;
    };
    void After(std::function<void()> complete);

    float pauseSeconds;
    std::array<bool, 3> ready{};
    std::vector<Pending> pending;
};

}  // namespace game
