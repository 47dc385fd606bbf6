/*
 * Carries the outcome of a show or hide request from the entity manager to subscribers of the
 * event bus. Create fills an object, handlers read it through const accessors, and Clear empties
 * it for reuse. Text and user data are held by value, while entities, groups and type information
 * are borrowed pointers.
 */
#pragma once

#include <any>
#include <string>
#include <typeinfo>

#include "framework/events/BaseEventArgs.h"
#include "framework/scene/SceneEvents.h"

namespace framework {

class Entity;
class EntityGroup;

// Arguments of the entity manager's events on the framework event bus. Each comes from the
// ReferencePool through Create and goes back after dispatch. `userData` is what the caller gave
// ShowEntity / HideEntity (std::any_cast<Record*>(&e.UserData()) to read it).
class ShowEntitySuccessEventArgs final : public BaseEventArgs {
public:
    // Computed at compile time from the text, so changing the text changes the id. Subscribers can
    // use the constant without an object, and Id() gives the same value through the base class.
    static constexpr int EventId = FrameworkEventId("framework.ShowEntitySuccess");
    int Id() const override { return EventId; }

    const std::type_info* EntityLogicType() const { return logicType; }
    Entity* GetEntity() const { return entity; }
    // Seconds from the request to the entity being shown (0 for a pooled instance).
    float Duration() const { return duration; }
    // The pointer form of std::any_cast gives nullptr when the value is empty or of another type;
    // the reference form throws instead.
    const std::any& UserData() const { return userData; }

    static ShowEntitySuccessEventArgs* Create(const std::type_info* logicType, Entity* entity, float duration,
                                              std::any userData);
    void Clear() override;

private:
    // A type_info lives until the program ends, so keeping its address is enough. The value may be
    // nullptr.
    const std::type_info* logicType = nullptr;
    // Borrowed. The default announcement is queued, so the entity can be hidden again before a
    // handler reads this.
    Entity* entity = nullptr;
    float duration = 0.0f;
    std::any userData;
};

class ShowEntityFailureEventArgs final : public BaseEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.ShowEntityFailure");
    int Id() const override { return EventId; }

    int EntityId() const { return entityId; }
    const std::type_info* EntityLogicType() const { return logicType; }
    const std::string& EntityAssetName() const { return entityAssetName; }
    const std::string& EntityGroupName() const { return entityGroupName; }
    const std::string& ErrorMessage() const { return errorMessage; }
    const std::any& UserData() const { return userData; }

    static ShowEntityFailureEventArgs* Create(int entityId, const std::type_info* logicType, std::string assetName,
                                              std::string groupName, std::string errorMessage, std::any userData);
    void Clear() override;

private:
    int entityId = 0;
    const std::type_info* logicType = nullptr;
    std::string entityAssetName;
    std::string entityGroupName;
    std::string errorMessage;
    std::any userData;
};

// Identifies the entity by id and asset name, held by value, because its pooled instance may
// already have been released when the queued event is delivered.
class HideEntityCompleteEventArgs final : public BaseEventArgs {
public:
    static constexpr int EventId = FrameworkEventId("framework.HideEntityComplete");
    int Id() const override { return EventId; }

    int EntityId() const { return entityId; }
    const std::string& EntityAssetName() const { return entityAssetName; }
    EntityGroup* GetEntityGroup() const { return entityGroup; }
    const std::any& UserData() const { return userData; }

    static HideEntityCompleteEventArgs* Create(int entityId, std::string assetName, EntityGroup* group,
                                               std::any userData);
    void Clear() override;

private:
    int entityId = 0;
    std::string entityAssetName;
    EntityGroup* entityGroup = nullptr;
    std::any userData;
};

}  // namespace framework
