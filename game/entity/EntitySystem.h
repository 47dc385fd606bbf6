#pragma once

#include <any>
#include <functional>
#include <string>
#include <unordered_map>

#include "framework/pool/ReferencePool.h"
#include "game/core/SystemBase.h"

namespace framework {
class ShowEntityFailureEventArgs;
class ShowEntitySuccessEventArgs;
}  // namespace framework

namespace game {

class GameEntityLogic;

// Shows and hides the game's entities through the entity manager (Framework::EntityComponent(), the
// game's CustomEntityComponent). Entity ids only grow; the first entity of a run gets 1.
class EntitySystem final : public SystemOf<EntitySystem> {
public:
    // The request's record, passed to the manager as user data and back with its events. Pooled.
    struct ShowEntityCallbacks final : framework::IReference {
        int entityId = -1;
        std::function<void(GameEntityLogic*)> onShowComplete;
        std::function<void()> onShowFailure;

        static ShowEntityCallbacks* Create();
        void Clear() override;
    };

    // Shows the template at GetEntityAssetPath(entityAssetPath) in the group with load priority 1 and
    // returns its new id; `onShowComplete` gets the shown logic within the frame of the success
    // (nullptr when the object has no GameEntityLogic). A failed show never calls back. Without an
    // entity manager nothing is shown and -1 is returned.
    int ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                   std::function<void(GameEntityLogic*)> onShowComplete);
    bool IsEntityLoading(int id) const;
    // Null is ignored.
    void HideEntity(GameEntityLogic* entityLogic);
    // Ignored unless id > 0. Hiding a loading entity cancels its show, which then never calls back.
    void HideEntity(int id);

    // The last id handed out (0 before the first show).
    int LastEntityId() const { return entityId; }
    // Shows asked for and not yet shown, failed or cancelled.
    int PendingShowCount() const { return static_cast<int>(pendingShows.size()); }

    ~EntitySystem() override;

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void OnShowEntitySuccess(void* sender, framework::ShowEntitySuccessEventArgs& e);
    void OnShowEntityFailure(void* sender, framework::ShowEntityFailureEventArgs& e);
    // Takes the record of a finished show out of the pending set; nullptr when it is not ours.
    ShowEntityCallbacks* TakePending(const std::any& userData);
    void ForgetPendingShow(int id);
    void Unsubscribe();

    int entityId = 0;
    bool subscribed = false;
    // Records of shows in flight by entity id: a cancelled or abandoned show never announces
    // anything, so its record is returned to the pool from here.
    std::unordered_map<int, ShowEntityCallbacks*> pendingShows;
};

}  // namespace game
