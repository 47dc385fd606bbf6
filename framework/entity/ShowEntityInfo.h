#pragma once

#include <any>
#include <typeinfo>

#include "framework/pool/ReferencePool.h"

namespace framework {

class EntityGroup;

// The framework's record of one show request, from ShowEntity until the entity is shown or the show
// failed: the caller's user data wrapped together with the logic type hint. Pooled.
class ShowEntityInfo final : public IReference {
public:
    static ShowEntityInfo* Create(int serialId, int entityId, EntityGroup* group, const std::type_info* logicType,
                                  std::any userData);

    int SerialId() const { return serialId; }
    int EntityId() const { return entityId; }
    EntityGroup* Group() const { return group; }
    // The logic type the caller asked for; nullptr when the template's own logic is used.
    const std::type_info* EntityLogicType() const { return logicType; }
    const std::any& UserData() const { return userData; }

    void Clear() override;

private:
    int serialId = 0;
    int entityId = 0;
    EntityGroup* group = nullptr;
    const std::type_info* logicType = nullptr;
    std::any userData;
};

}  // namespace framework
