#pragma once

#include "framework/entity/EntityHelper.h"

namespace game {

// The game's entity factory: instances of object templates become GameEntity shells under their
// group's transform.
class CustomEntityHelper : public framework::DefaultEntityHelper {
public:
    // Parents the instance under the group's transform and returns its GameEntity, adding one when
    // the object has none; nullptr for no instance.
    framework::Entity* CreateEntity(engine::GameObject* entityInstance, framework::EntityGroup& group,
                                    const framework::ShowEntityInfo& showInfo) override;
};

}  // namespace game
