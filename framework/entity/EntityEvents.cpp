/*
 * Fills and empties the pooled argument objects that announce entity shows and hides. Create takes
 * an object from the ReferencePool and overwrites every field, and Clear puts the same fields back
 * to their defaults, so a reused object carries nothing over from its previous event. A field
 * added to one of these classes has to be handled in both.
 */
#include "framework/entity/EntityEvents.h"

#include <utility>

#include "framework/pool/ReferencePool.h"

namespace framework {

ShowEntitySuccessEventArgs* ShowEntitySuccessEventArgs::Create(const std::type_info* logicType, Entity* entity,
                                                               float duration, std::any userData) {
    auto* e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->logicType = logicType;
    e->entity = entity;
    e->duration = duration;
    e->userData = std::move(userData);
    return e;
}

void ShowEntitySuccessEventArgs::Clear() {
    logicType = nullptr;
    entity = nullptr;
    duration = 0.0f;
    // Destroys the held value here, so an idle object doesn't keep alive what the caller's data
    // owns.
    userData.reset();
}

ShowEntityFailureEventArgs* ShowEntityFailureEventArgs::Create(int entityId, const std::type_info* logicType,
                                                               std::string assetName, std::string groupName,
                                                               std::string errorMessage, std::any userData) {
    auto* e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    e->entityId = entityId;
    e->logicType = logicType;
    // The strings arrive by value and are moved in, so the event owns its text however long it
    // waits in the queue.
    e->entityAssetName = std::move(assetName);
    e->entityGroupName = std::move(groupName);
    e->errorMessage = std::move(errorMessage);
    e->userData = std::move(userData);
    return e;
}

void ShowEntityFailureEventArgs::Clear() {
    entityId = 0;
    logicType = nullptr;
    entityAssetName.clear();
    entityGroupName.clear();
    errorMessage.clear();
    userData.reset();
}

HideEntityCompleteEventArgs* HideEntityCompleteEventArgs::Create(int entityId, std::string assetName,
                                                                 EntityGroup* group, std::any userData) {
    auto* e = ReferencePool::Acquire<HideEntityCompleteEventArgs>();
    e->entityId = entityId;
    e->entityAssetName = std::move(assetName);
    // Stored as a bare pointer, so the group has to outlive the handling of the event.
    e->entityGroup = group;
    e->userData = std::move(userData);
    return e;
}

void HideEntityCompleteEventArgs::Clear() {
    entityId = 0;
    entityAssetName.clear();
    entityGroup = nullptr;
    userData.reset();
}

}  // namespace framework
