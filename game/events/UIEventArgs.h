#pragma once

#include <optional>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "game/events/GameEventArgs.h"

namespace game {

class GameUIFormLogic;

// Bus: a touch on the control form. The touch is copied, so the event stays valid however long it
// waits in the queue; Clear() drops it and keeps the panel size.
class OnPlayerTouchDownEventArgs final : public GameEventArgsOf<OnPlayerTouchDownEventArgs> {
public:
    static OnPlayerTouchDownEventArgs* Create(const engine::PointerEventData& pointerEventData,
                                              const engine::Vector2& controlPanelSize) {
        auto* e = Acquire();
        e->pointerEventData = pointerEventData;
        e->controlPanelSize = controlPanelSize;
        return e;
    }
    // The touch, or nullptr once dropped.
    const engine::PointerEventData* PointerEventData() const { return pointerEventData ? &*pointerEventData : nullptr; }
    const engine::Vector2& ControlPanelSize() const { return controlPanelSize; }
    void Clear() override { pointerEventData.reset(); }

private:
    std::optional<engine::PointerEventData> pointerEventData;
    engine::Vector2 controlPanelSize;
};

// Bus: a form has opened. Clear() resets both fields. The form is not owned.
class OnFormOpenedEventArgs final : public GameEventArgsOf<OnFormOpenedEventArgs> {
public:
    static OnFormOpenedEventArgs* Create(GameUIFormLogic* openedForm, int openedFormType) {
        auto* e = Acquire();
        e->openedForm = openedForm;
        e->openedFormType = openedFormType;
        return e;
    }
    GameUIFormLogic* OpenedForm() const { return openedForm; }
    int OpenedFormType() const { return openedFormType; }
    void Clear() override {
        openedForm = nullptr;
        openedFormType = 0;
    }

private:
    GameUIFormLogic* openedForm = nullptr;
    int openedFormType = 0;
};

// Bus: an open form has closed. Clear() sets the form type to 0.
class OnFormClosedEventArgs final : public GameEventArgsOf<OnFormClosedEventArgs> {
public:
    static OnFormClosedEventArgs* Create(int closedFormType) {
        auto* e = Acquire();
        e->closedFormType = closedFormType;
        return e;
    }
    int ClosedFormType() const { return closedFormType; }
    void Clear() override { closedFormType = 0; }

private:
    int closedFormType = 0;
};

}  // namespace game
