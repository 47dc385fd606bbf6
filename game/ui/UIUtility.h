#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/UISystem.h"

namespace engine {
class GameObject;
class Graphic;
class Material;
class MaterialAsset;
}  // namespace engine

namespace game {

class GameUIFormLogic;

// What everyone else calls to open, close and query forms, gray out graphics and drive the black
// cover. Every call does nothing (or answers nullptr / false) without a UISystem; the black-mask
// calls also do nothing while BlackForm is not open.
class UIUtility {
public:
    using EventCallback = std::function<void(engine::PointerEventData&)>;

    static void OpenForm(int formType, UISystem::OpenCallback onComplete, std::any userData = {});
    static void OpenForm(int formType, std::any userData = {});
    static void OpenFormInQueue(int formType, UISystem::OpenCallback onComplete, std::any userData = {});
    static void OpenFormInQueue(int formType, std::any userData = {});
    // Finishes with the form once it is open; with nullptr when the open fails or there is no
    // UISystem.
    static engine::Task<GameUIFormLogic*> OpenFormAsync(int formType, std::any userData = {});
    template <class T>
    static engine::Task<T*> OpenFormAsync(int formType, std::any userData = {}) {
        GameUIFormLogic* form = co_await OpenFormAsync(formType, std::move(userData));
        co_return dynamic_cast<T*>(form);
    }
    // Waits for a form that is open or opening, else opens it; nullptr when the open fails.
    static engine::Task<GameUIFormLogic*> OpenFormOrWaitingFormOpen(int formType, std::any userData = {});
    template <class T>
    static engine::Task<T*> OpenFormOrWaitingFormOpen(int formType, std::any userData = {}) {
        GameUIFormLogic* form = co_await OpenFormOrWaitingFormOpen(formType, std::move(userData));
        co_return dynamic_cast<T*>(form);
    }
    // Checks every frame until the form is open.
    template <class T>
    static engine::Task<T*> WaitingFormOpen(int formType) {
        co_await engine::WaitUntil([formType] { return GetForm(formType) != nullptr; });
        co_return dynamic_cast<T*>(GetForm(formType));
    }

    static GameUIFormLogic* GetForm(int formType);
    template <class T>
    static T* GetForm(int formType) {
        return dynamic_cast<T*>(GetForm(formType));
    }
    static void CloseForm(int formType);
    static bool IsFormOpened(int formType);
    static bool IsFormOpenedOrOpening(int formType);

    // Appends one entry to the object's event trigger (added when it has none).
    static void AddEventListener(engine::GameObject* targetUiObject, engine::EventTriggerType eventType,
                                 EventCallback callback);
    // The same on the object's propagating trigger, which passes what it does not take upward.
    static void AddPropagateEventListener(engine::GameObject* targetUiObject, engine::EventTriggerType eventType,
                                          EventCallback callback);
    static void RemoveAllEventListener(engine::GameObject* targetUiObject);

    // Loads "Shader/UIGray.mat" and keeps it for SetGray; start-up calls it once.
    static engine::Task<void> LoadGrayMaterialAsync();
    static const engine::Material* GrayMaterial();
    // The gray material when `isGray`, else the default one; null graphics are skipped.
    static void SetGray(engine::Graphic* graphic, bool isGray);
    static void SetGray(const std::vector<engine::Graphic*>* graphics, bool isGray);

    static void ShowBlackMask(float duration);
    static void HideBlackMask(float duration);
    static engine::Task<void> ShowBlackMaskAsync(float duration);
    static engine::Task<void> HideBlackMaskAsync(float duration);
    static void EnableFullScreenUIBlock(bool isEnable);

    // Forgets the gray material (global reset).
    static void Reset();
};

}  // namespace game
