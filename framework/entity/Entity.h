#pragma once

#include <any>
#include <string>

#include "engine/scene/Component.h"

namespace framework {

class EntityGroup;
class EntityLogic;
class ShowEntityInfo;

// The entity shell the entity manager keeps for every shown instance: a component on the instance's
// root object that knows the entity's id, asset and group and forwards the life-cycle hooks to the
// entity's logic. Errors raised by the logic's hooks are logged, not passed on.
class Entity : public engine::Component {
public:
    // 0 while the instance waits in its group's pool.
    int Id() const { return id; }
    const std::string& EntityAssetName() const { return entityAssetName; }
    engine::GameObject* Handle() const { return gameObject(); }
    EntityGroup* Group() const { return entityGroup; }
    EntityLogic* Logic() const { return entityLogic; }

    // A new instance gets its logic: the EntityLogic on the object when there is one, else one of
    // the hinted type when the type registry can make it. A reused instance keeps its logic.
    virtual void OnInit(int entityId, const std::string& assetName, EntityGroup* group, bool isNewInstance,
                        const ShowEntityInfo& showInfo);
    virtual void OnRecycle();
    virtual void OnShow(const std::any& userData);
    virtual void OnHide(bool isShutdown, const std::any& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);

protected:
    void SetId(int value) { id = value; }
    void SetEntityAssetName(const std::string& value) { entityAssetName = value; }
    void SetGroup(EntityGroup* value) { entityGroup = value; }
    void SetLogic(EntityLogic* value) { entityLogic = value; }

private:
    int id = 0;
    std::string entityAssetName;
    EntityGroup* entityGroup = nullptr;
    EntityLogic* entityLogic = nullptr;
};

}  // namespace framework
