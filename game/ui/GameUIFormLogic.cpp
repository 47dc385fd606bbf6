/*
 * Passes each lifecycle call of a form on to the static elements listed in its template. OnInit
 * must come first, since it finds the canvas that OnDepthChanged and SortingOrder work on. The
 * order set by OnDepthChanged is what UISystem later reads back to place the open forms in depth.
 * Empty slots in the element list are skipped throughout.
 */
#include "game/ui/GameUIFormLogic.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIForm.h"
#include "game/core/CommonUtility.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UIUtility.h"

namespace game {

int GameUIFormLogic::SortingOrder() const {
    // A form without a canvas counts as 0 in UISystem's depth sort.
    return canvas ? canvas->sortingOrder() : 0;
}

void GameUIFormLogic::OnInit(const std::any& userData) {
    framework::UIFormLogic::OnInit(userData);
    canvas = GetComponent<engine::Canvas>();
    // A canvas on the form's own object wins over one further down.
    if (!canvas) {
        canvas = gameObject()->GetComponentInChildren<engine::Canvas>(true);
    }
    if (canvas) {
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(CameraLocator::UICamera());
    }
    cacheUIForm = GetUIForm();
    for (StaticUIElement* element : allStaticElements) {
        if (element) {
            // The owner is set before OnInit so that an element can already reach its form while
            // initialising.
            element->SetOwnerForm(this);
            element->OnInit(userData);
        }
    }
}

void GameUIFormLogic::OnOpen(const std::any& userData) {
    framework::UIFormLogic::OnOpen(userData);
    for (StaticUIElement* element : allStaticElements) {
        if (element) {
            element->OnOpen(userData);
        }
    }
}

void GameUIFormLogic::OnClose(bool isShutdown, const std::any& userData) {
    framework::UIFormLogic::OnClose(isShutdown, userData);
    for (StaticUIElement* element : allStaticElements) {
        if (element) {
            element->OnClose();
        }
    }
}

void GameUIFormLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    for (StaticUIElement* element : allStaticElements) {
        if (element) {
            element->OnUpdate(elapseSeconds, realElapseSeconds);
        }
    }
}

void GameUIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Group depth 2 with depth 3 inside it gives 2 * 1000 + 3 * 100 = 2300. Steps of 100 leave
    // room for elements to sort between two forms. Depth 10 in a group would equal depth 0 of the
    // next group.
    const int order = uiGroupDepth * 1000 + depthInUIGroup * 100;
    if (canvas) {
        canvas->SetSortingOrder(order);
    }
    for (StaticUIElement* element : allStaticElements) {
        if (element) {
            element->OnDepthChanged(order);
        }
    }
}

void GameUIFormLogic::OnCustomOpen(const std::any& userData) {
    OnOpen(userData);
}

void GameUIFormLogic::CloseSelf() {
    // Goes through UISystem by form type rather than closing directly, so its tables, the queue
    // and the close event stay in step.
    UIUtility::CloseForm(FormType());
}

void GameUIFormLogic::RegisterType() {
    engine::TypeRegistry::Register<GameUIFormLogic>("GameUIFormLogic")
        .Field("allStaticElements", &GameUIFormLogic::allStaticElements);
}

}  // namespace game
