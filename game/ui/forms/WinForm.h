#pragma once
// STUB until the form lands.
#include <functional>
#include <cstdint>
#include "game/core/CarType.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"
namespace game {

class WinForm final : public GameUIFormOf<WinForm> {
public:
    static constexpr const char* AssetName = "WinForm";
    static constexpr int Depth = UiDepth::Common;
    struct OpenParameter { std::function<void()> onComplete; std::int32_t gainCoinCount = 0; CarType nextUnlockCarType = CarType::None; float nextUnlockCarProcess = 0; float lastUnlockCarProcess = 0; };
};
}  // namespace game
