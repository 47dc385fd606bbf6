#pragma once

#include <cstdint>

#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class Text;
}

namespace game {

// A loading percentage, "05%" to "100%".
class LoadingForm final : public GameUIFormOf<LoadingForm> {
public:
    static constexpr const char* AssetName = "LoadingForm";
    static constexpr int Depth = UiDepth::Loading;

    // `p` is clamped to 0..100 percent; with a positive duration (seconds) the number counts there.
    void UpdateProgress(std::int32_t p, float duration);
    std::int32_t CurrentProgress() const { return currentProgress; }
    engine::Text* ProgressText() const { return progressText; }

    void OnOpen(const std::any& userData) override;

    static void RegisterType();

private:
    void Show(std::int32_t p);

    engine::Text* progressText = nullptr;
    std::int32_t currentProgress = 0;
};

}  // namespace game
