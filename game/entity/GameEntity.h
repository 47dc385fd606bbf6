#pragma once

#include "framework/entity/Entity.h"

namespace game {

class GameEntityLogic;

// The entity shell of every game entity. A new instance takes the GameEntityLogic that sits on its
// own object (the template carries it; no logic type is given when showing).
class GameEntity : public framework::Entity {
public:
    GameEntityLogic* GameLogic() const;

    // Stores the id and the asset; for a new instance also the group and the logic, whose OnInit
    // gets the show request's user data. An error raised by the logic's init is logged, not passed on.
    void OnInit(int entityId, const std::string& assetName, framework::EntityGroup* group, bool isNewInstance,
                const framework::ShowEntityInfo& showInfo) override;
    // The logic's recycle (an error raised there is logged, not passed on), then id 0.
    void OnRecycle() override;
};

}  // namespace game
