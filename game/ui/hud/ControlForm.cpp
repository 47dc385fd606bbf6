/*
 * Turns presses into OnPlayerTouchDownEventArgs on the event bus. Two routes lead to OnTouchDown:
 * a PointerDown trigger put on the touch area at init, and a listener for presses nothing else
 * handled, added on opening. That listener sits in the global event system and captures the form,
 * so closing, OnDestroy and the destructor each release it.
 */
#include "game/ui/hud/ControlForm.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventComponent.h"
#include "game/core/Framework.h"
#include "game/events/UIEventArgs.h"
#include "game/ui/UIUtility.h"
#include "game/ui/widgets/InputWidgets.h"

namespace game {
namespace {

// The whole screen, whatever the template says.
void StretchOverTheScreen(engine::RectTransform* rect) {
    // Anchors in the parent's opposite corners with zero offsets make the rectangle equal to its
    // parent's, so it fills the screen when the parent does.
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetOffsetMin(engine::Vector2(0.0f, 0.0f));
    rect->SetOffsetMax(engine::Vector2(0.0f, 0.0f));
}

}  // namespace

ControlForm::ControlForm() = default;

ControlForm::~ControlForm() {
    StopListeningToUnhandledPresses();
}

void ControlForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (!touchRectTransform) {
        touchRectTransform = GetComponent<engine::RectTransform>();
    }
    if (!touchRectTransform) {
        return;
    }
    // Only a separate touch area is stretched; when the form's own rectangle serves as the area,
    // its layout stays as it is.
    if (touchRectTransform != GetComponent<engine::RectTransform>()) {
        StretchOverTheScreen(touchRectTransform);
    }
    // Something there to catch the rays.
    engine::GameObject* area = touchRectTransform->gameObject();
    if (!area->GetComponent<engine::Graphic>()) {
        // A press on this button comes in through the trigger below. OnUnhandledPress turns away
        // presses that hit an EmptyButton, so the same press cannot fire the event twice.
        area->AddComponent<EmptyButton>();
    }
    UIUtility::AddEventListener(area, engine::EventTriggerType::PointerDown,
                                [this](engine::PointerEventData& data) { OnTouchDown(&data); });
}

void ControlForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    // Without this, opening twice in a row would overwrite the first listener's id and leave that
    // listener registered for good.
    StopListeningToUnhandledPresses();
    unhandledPressListener = engine::EventSystem::AddUnhandledPressListener(
        [this](engine::PointerEventData& data) { OnUnhandledPress(data); });
}

void ControlForm::OnClose(bool isShutdown, const std::any& userData) {
    StopListeningToUnhandledPresses();
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void ControlForm::OnDestroy() {
    StopListeningToUnhandledPresses();
}

void ControlForm::StopListeningToUnhandledPresses() {
    // Zero stands for no listener. Resetting the id lets close, OnDestroy and the destructor all
    // call this in turn, with just the first one removing anything.
    if (unhandledPressListener != 0) {
        engine::EventSystem::RemoveUnhandledPressListener(unhandledPressListener);
        unhandledPressListener = 0;
    }
}

void ControlForm::OnUnhandledPress(engine::PointerEventData& data) {
    const engine::GameObject* hit = data.pointerCurrentRaycast;
    if (hit && hit->GetComponent<EmptyButton>()) {
        return;  // a blocker over the screen means "not now"
    }
    OnTouchDown(&data);
}

void ControlForm::OnTouchDown(const engine::PointerEventData* pointerEventData) {
    framework::EventComponent* bus = Framework::EventComponent();
    if (!bus) {
        return;
    }
    // Without pointer data the event still goes out, carrying a default PointerEventData and the
    // panel size.
    bus->Fire(this, pointerEventData
                        ? OnPlayerTouchDownEventArgs::Create(*pointerEventData, controlPanelSize)
                        : OnPlayerTouchDownEventArgs::Create(engine::PointerEventData{}, controlPanelSize));
}

void ControlForm::RegisterType() {
    engine::TypeRegistry::Register<ControlForm>("ControlForm")
        .Base<GameUIFormLogic>()
        .Field("touchRectTransform", &ControlForm::touchRectTransform)
        .Field("controlPanelSize", &ControlForm::controlPanelSize);
}

}  // namespace game
