/*
 * Passes an entity's init and recycle on to the logic component on the same object, which a new
 * instance looks up once and then keeps.
 */
#include "game/entity/GameEntity.h"

#include <exception>

#include "framework/entity/ShowEntityInfo.h"
#include "game/core/Log.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

GameEntityLogic* GameEntity::GameLogic() const {
    return dynamic_cast<GameEntityLogic*>(Logic());
}

void GameEntity::OnInit(int entityId, const std::string& assetName, framework::EntityGroup* group, bool isNewInstance,
                        const framework::ShowEntityInfo& showInfo) {
    SetEntityAssetName(assetName);
    SetId(entityId);
    // A reused instance stops here with its earlier group and logic, and the logic's OnInit is not
    // run again.
    if (!isNewInstance) {
        return;
    }
    SetGroup(group);
    GameEntityLogic* logic = GetComponent<GameEntityLogic>();
    SetLogic(logic);
    if (!logic) {
        return;
    }
    try {
        logic->OnInit(showInfo.UserData());
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void GameEntity::OnRecycle() {
    if (Logic()) {
        try {
            Logic()->OnRecycle();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
    // Reached even after the logic threw a standard exception.
    SetId(0);
}

}  // namespace game
