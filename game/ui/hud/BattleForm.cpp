/*
 * Makes the race HUD known to the type registry, with its two child elements as named fields and
 * GameUIFormLogic as base.
 */
#include "game/ui/hud/BattleForm.h"

#include "engine/assets/TypeRegistry.h"
#include "game/ui/hud/CarTransformController.h"
#include "game/ui/hud/CurrentLevelProcessUpdater.h"

namespace game {

void BattleForm::RegisterType() {
    engine::TypeRegistry::Register<BattleForm>("BattleForm")
        .Base<GameUIFormLogic>()
        .Field("carTransformMenu", &BattleForm::carTransformMenu)
        .Field("progress", &BattleForm::progress);
}

}  // namespace game
