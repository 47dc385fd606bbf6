/*
 * Fills and empties the records that announce how opening or closing a form ended. Each Create
 * takes a record from ReferencePool and sets every field declared here, so no value from an
 * earlier use shows through. Clear drops the pointers, text and user data, so a record at rest
 * holds on to nothing of the caller's.
 */
#include "framework/ui/UIFormEvents.h"

#include "framework/pool/ReferencePool.h"

namespace framework {
namespace {
// In characters: a path of 90 fits the reserved room, while one of 200 makes the string grow.
constexpr std::size_t kReservedNameLength = 128;
}  // namespace

OpenUIFormSuccessEventArgs* OpenUIFormSuccessEventArgs::Create(UIForm* uiForm, float duration, std::any userData) {
    auto* e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    e->uiForm = uiForm;
    e->duration = duration;
    e->userData = std::move(userData);
    return e;
}

void OpenUIFormSuccessEventArgs::Clear() {
    uiForm = nullptr;
    duration = 0.0f;
    userData.reset();
}

OpenUIFormFailureEventArgs* OpenUIFormFailureEventArgs::Create(int serialId, std::string assetName,
                                                               std::string groupName, std::string errorMessage,
                                                               std::any userData) {
    auto* e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
    e->serialId = serialId;
    e->uiFormAssetName = std::move(assetName);
    e->uiGroupName = std::move(groupName);
    e->errorMessage = std::move(errorMessage);
    e->userData = std::move(userData);
    return e;
}

void OpenUIFormFailureEventArgs::Clear() {
    serialId = 0;
    uiFormAssetName.clear();
    uiGroupName.clear();
    errorMessage.clear();
    userData.reset();
}

// Room for any form's path from the start: a record made at a load takes a race's longer names.
CloseUIFormCompleteEventArgs::CloseUIFormCompleteEventArgs() {
    uiFormAssetName.reserve(kReservedNameLength);
}

CloseUIFormCompleteEventArgs* CloseUIFormCompleteEventArgs::Create(int serialId, const std::string& assetName,
                                                                   UIGroup* group, std::any userData) {
    auto* e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
    e->serialId = serialId;
    // Copies into the text this record already has; moving a string in would swap the reserved
    // buffer for another.
    e->uiFormAssetName.assign(assetName);
    e->uiGroup = group;
    e->userData = std::move(userData);
    return e;
}

void CloseUIFormCompleteEventArgs::Clear() {
    serialId = 0;
    // Empties the text but leaves its capacity for the next Create.
    uiFormAssetName.clear();
    uiGroup = nullptr;
    userData.reset();
}

}  // namespace framework
