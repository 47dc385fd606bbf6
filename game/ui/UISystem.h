#pragma once

#include <any>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/tasks/Task.h"
#include "game/core/SystemBase.h"

namespace framework {
class OpenUIFormFailureEventArgs;
class OpenUIFormSuccessEventArgs;
}  // namespace framework

namespace game {

class GameUIFormLogic;

// Which forms are opening and open, by form type; opens and closes them through the framework form
// manager, keeps a queue of forms shown one after another, places the open forms in depth and
// announces opens (OnFormOpenedEventArgs) and closes (OnFormClosedEventArgs) on the bus.
class UISystem final : public SystemOf<UISystem> {
public:
    using OpenCallback = std::function<void(GameUIFormLogic*)>;
    struct WaitingOpenFormInfo {
        int formType = 0;
        OpenCallback onOpenCallback;
        std::any userData;
    };

    // Raises GameLogicException "重复打开UI界面： " + asset name for a form open or opening, and
    // "无法打开UI: {0}" for an unregistered form type. `onFailure` runs when the template fails to
    // load or to open (onOpenComplete then never runs).
    void OpenForm(int formType, OpenCallback onOpenComplete = nullptr, std::any userData = {},
                  std::function<void()> onFailure = nullptr);
    // Appends to the queue; the first entry opens at once, each later one when the one before it is
    // closed.
    void OpenFormInQueue(int formType, OpenCallback onOpenComplete = nullptr, std::any userData = {});
    // Ignored while the form is still opening.
    void CloseForm(int formType);
    // Makes the form's instance ahead of its first open (see UIComponent::PreloadUIForm): for a form
    // that opens in a race, at the level's start.
    void PreloadForm(int formType);
    bool IsFormOpened(int formType) const { return openedUiFormDic.contains(formType); }
    bool IsFormOpenedOrOpening(int formType) const {
        return IsFormOpened(formType) || openingFormTypeSet.contains(formType);
    }
    GameUIFormLogic* GetForm(int formType) const;
    template <class T>
    T* GetForm(int formType) const {
        return dynamic_cast<T*>(GetForm(formType));
    }
    std::size_t WaitingCount() const { return waitingOpenFormInfoQueue.size(); }
    // Spreads the open forms' canvases between the UI camera's far clip and the camera, the lowest
    // sorting order farthest; runs after every open and close.
    void SortOpenedFormZPosition();

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void OnOpenFormSuccess(void* sender, framework::OpenUIFormSuccessEventArgs& e);
    void OnOpenFormFailure(void* sender, framework::OpenUIFormFailureEventArgs& e);
    void OpenHeadOfQueue();
    // Once the form has fully closed and one frame more has passed, opens the queue's head.
    static engine::Task<void> OpenHeadWhenClosed(int formType);

    std::unordered_set<int> openingFormTypeSet;
    std::unordered_map<int, GameUIFormLogic*> openedUiFormDic;
    std::deque<WaitingOpenFormInfo> waitingOpenFormInfoQueue;
    std::vector<GameUIFormLogic*> cacheFormList;
    bool subscribed = false;
};

}  // namespace game
