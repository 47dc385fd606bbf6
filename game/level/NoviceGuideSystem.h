#pragma once
// STUB until the guide lands.
#include "game/core/SystemBase.h"
namespace game {
class NoviceGuideSystem : public SystemOf<NoviceGuideSystem> {
public:
    static void TryOpenNoviceGuideSystem() {}
};
}  // namespace game
