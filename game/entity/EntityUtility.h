#pragma once

#include <functional>
#include <string>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace game {

class GameEntityLogic;

// Entity shows and hides for game code, through EntitySystem; each does nothing when it is absent.
class EntityUtility {
public:
    // The new entity id, or -1 (nothing shown) without EntitySystem.
    static int ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                          std::function<void(GameEntityLogic*)> onShowComplete);
    // Resolves to the shown logic, then calls `onComplete` when given. Without EntitySystem, or
    // when the show fails, the task never completes.
    static engine::Task<GameEntityLogic*> ShowEntityAsync(const std::string& entityAssetPath,
                                                          const std::string& groupName,
                                                          std::function<void(GameEntityLogic*)> onComplete = {});
    // The same, resolving to the logic as a T (nullptr when it is none).
    template <class T>
    static engine::Task<T*> ShowEntityAsync(const std::string& entityAssetPath, const std::string& groupName,
                                            std::function<void(T*)> onComplete = {}) {
        engine::TaskCompletionSource<T*> source;
        if (HasEntitySystem()) {
            ShowEntity(entityAssetPath, groupName, [source, onComplete](GameEntityLogic* logic) mutable {
                T* typed = dynamic_cast<T*>(logic);
                source.TrySetResult(typed);
                if (onComplete) {
                    onComplete(typed);
                }
            });
        }
        return source.Task();
    }
    static void HideEntity(int entityId);
    static void HideEntity(GameEntityLogic* entity);
    // Hides the entity (which cancels its load) while EntitySystem reports it as loading.
    static void TryStopEntityLoading(int id);

private:
    static bool HasEntitySystem();
};

}  // namespace game
