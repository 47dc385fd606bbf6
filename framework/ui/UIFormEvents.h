/*
 * Declares the records that tell listeners the outcome of an open or a close. Success hands over
 * the form itself, while failure and close completion carry the serial id and names, which can be
 * read without a form. Each type has an id built from its event name, and Id() returns the same
 * value for a record held through the base class. Records are pooled, so a listener that needs a
 * value later takes its own copy.
 */
#pragma once

#include <any>
#include <string>

#include "framework/events/BaseEventArgs.h"
#include "framework/scene/SceneEvents.h"

namespace framework {

class UIForm;
class UIGroup;

// Arguments of the form manager's events on the framework event bus; pooled like every event.
// `userData` is what the caller gave OpenUIForm / CloseUIForm.
class OpenUIFormSuccessEventArgs final : public BaseEventArgs {
public:
    // Worked out at compile time from this text, so subscribers and the record's Id() agree
    // without a registration step.
    static constexpr int EventId = FrameworkEventId("framework.OpenUIFormSuccess");
    int Id() const override { return EventId; }

    UIForm* GetUIForm() const { return uiForm; }
    float Duration() const { return duration; }
    const std::any& UserData() const { return userData; }

    static OpenUIFormSuccessEventArgs* Create(UIForm* uiForm, float duration, std::any userData);
    void Clear() override;

private:
    // Not owned: Clear drops the pointer and leaves the form alone.
    UIForm* uiForm = nullptr;
    float duration = 0.0f;
    std::any userData;
};

class OpenUIFormFailureEventArgs final : public BaseEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.OpenUIFormFailure");
    int Id() const override { return EventId; }

    int SerialId() const { return serialId; }
    const std::string& UIFormAssetName() const { return uiFormAssetName; }
    const std::string& UIGroupName() const { return uiGroupName; }
    const std::string& ErrorMessage() const { return errorMessage; }
    const std::any& UserData() const { return userData; }

    static OpenUIFormFailureEventArgs* Create(int serialId, std::string assetName, std::string groupName,
                                              std::string errorMessage, std::any userData);
    void Clear() override;

private:
    // Identifies the failed open; there is no form pointer here to ask for it.
    int serialId = 0;
    std::string uiFormAssetName;
    std::string uiGroupName;
    std::string errorMessage;
    std::any userData;
};

class CloseUIFormCompleteEventArgs final : public BaseEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.CloseUIFormComplete");
    int Id() const override { return EventId; }

    int SerialId() const { return serialId; }
    const std::string& UIFormAssetName() const { return uiFormAssetName; }
    UIGroup* GetUIGroup() const { return uiGroup; }
    const std::any& UserData() const { return userData; }

    // The name is copied into the pooled record's own text, which keeps its room.
    static CloseUIFormCompleteEventArgs* Create(int serialId, const std::string& assetName, UIGroup* group,
                                                std::any userData);
    CloseUIFormCompleteEventArgs();
    void Clear() override;

private:
    int serialId = 0;
    std::string uiFormAssetName;
    // Not owned, like the form pointer of the success record.
    UIGroup* uiGroup = nullptr;
    std::any userData;
};

}  // namespace framework
