#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::uitest {

// An overlay canvas laid out for 1080 x 1920 on the default 540 x 960 screen (scale 0.5).
inline Canvas* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    canvas->UpdateLayout();
    return canvas;
}

// A child rectangle centred at `position` (canvas units from the parent's centre).
inline RectTransform* MakeRect(const std::string& name, Transform* parent, const Vector2& position,
                               const Vector2& size) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent, false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Full-screen: anchors stretched over the parent.
inline RectTransform* MakeStretched(const std::string& name, Transform* parent) {
    RectTransform* rect = MakeRect(name, parent, Vector2::zero(), Vector2::zero());
    rect->SetAnchorMin(Vector2(0, 0));
    rect->SetAnchorMax(Vector2(1, 1));
    rect->SetSizeDelta(Vector2::zero());
    rect->SetAnchoredPosition(Vector2::zero());
    return rect;
}

}  // namespace engine::uitest
