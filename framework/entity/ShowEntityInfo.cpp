/*
 * Fills a pooled record with the details of one show request and empties it again for reuse.
 */
#include "framework/entity/ShowEntityInfo.h"

#include <utility>

namespace framework {

ShowEntityInfo* ShowEntityInfo::Create(int serialId, int entityId, EntityGroup* group, const std::type_info* logicType,
                                       std::any userData) {
    auto* info = ReferencePool::Acquire<ShowEntityInfo>();
    info->serialId = serialId;
    info->entityId = entityId;
    info->group = group;
    info->logicType = logicType;
    info->userData = std::move(userData);
    return info;
}

// Run by ReferencePool::Release; resetting userData keeps a waiting record from holding on to the
// caller's data.
void ShowEntityInfo::Clear() {
    serialId = 0;
    entityId = 0;
    group = nullptr;
    logicType = nullptr;
    userData.reset();
}

}  // namespace framework
