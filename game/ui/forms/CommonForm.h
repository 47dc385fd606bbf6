#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Vector3.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class BurstItemAnimator;
class OnCoinCountChangedEventArgs;

// The coin counter shown during a level, and the coin burst that pays a reward: coins fly from a
// point to the counter, and the balance rises when the last one lands.
class CommonForm final : public GameUIFormOf<CommonForm> {
public:
    static constexpr const char* AssetName = "CommonForm";
    static constexpr int Depth = UiDepth::Coin;

    CommonForm();
    ~CommonForm() override;

    // `burstPoint` is a world position. No positive count completes at once. There is no diamond
    // balance: a diamond count adds nothing and waits for nothing. A burst is paid exactly once: when
    // its coins land, or at once when a new burst or the form's close cuts it short (the close
    // still calls back, except at shutdown).
    void BurstCoinAndDiamondAnimation(std::int32_t coinCount, std::int32_t diamondCount,
                                      const engine::Vector3& burstPoint, std::function<void()> onComplete);
    BurstItemAnimator* BurstCoinAnimator() const { return burstCoinAnimator.get(); }
    engine::Text* CoinCountText() const { return coinCountText; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void OnCoinCountChanged(void* sender, OnCoinCountChangedEventArgs& e);
    void ShowCoin(std::int32_t coin);
    // Pays the burst in flight, if any, and calls it back when `notify`.
    void SettleBurst(bool notify);

    struct PendingBurst {
        std::int32_t coinCount = 0;
        std::function<void()> onComplete;
    };

    engine::Text* coinCountText = nullptr;
    float coinCountFontSize = 40.0f;  // the template's; long balances are drawn smaller
    float scaleDownWhenCoinCountChanged = 0.5f;
    float scaleDurationWhenCoinCountChanged = 0.4f;  // seconds
    engine::RectTransform* burstCoinTemplate = nullptr;
    engine::RectTransform* burstCoinEndPoint = nullptr;
    std::int32_t burstCoinCount = 10;
    float burstCoinAnimTime = 0.7f;        // seconds
    float burstCoinSpawnInterval = 0.05f;  // seconds
    float burstCoinStartSpawnRange = 1.0f;
    float burstCoinStartControlPointRange = 2.0f;
    float burstCoinEndRange = 1.0f;
    float burstCoinEndControlPointRange = 2.0f;

    std::unique_ptr<BurstItemAnimator> burstCoinAnimator;
    std::optional<PendingBurst> pendingBurst;
    bool subscribed = false;
};

}  // namespace game
