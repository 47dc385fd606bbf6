/*
 * Gives UI objects small behaviours: graying out, counting clicks, swapping a button's icon,
 * playing a click sound, forwarding events and fitting a notched screen. The components do not
 * call one another, and each keeps its state in its own fields. Two of them depend on order:
 * graying texts needs the colours saved in Awake, and OnDisable undoes the subscription made in
 * OnEnable.
 */
#include "game/ui/widgets/InputWidgets.h"

#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtility.h"
#include "game/services/sound/SoundUtility.h"
#include "game/ui/UIUtility.h"

namespace game {

void UIGrayHandler::Awake() {
    originTextColors.clear();
    // A null text still gets a placeholder colour, so that index i means the same text in both
    // vectors.
    for (const engine::Text* text : tmpTexts) {
        originTextColors.push_back(text ? text->color() : engine::Color::white());
    }
}

void UIGrayHandler::SetGray(bool isGray) {
    // The helper takes base-class pointers, so the images are copied into a vector of that type.
    std::vector<engine::Graphic*> graphics(images.begin(), images.end());
    UIUtility::SetGray(&graphics, isGray);
    // Bounded by both sizes: a text added after Awake has no saved colour and is left as it is.
    for (std::size_t i = 0; i < tmpTexts.size() && i < originTextColors.size(); ++i) {
        if (!tmpTexts[i]) {
            continue;
        }
        const engine::Color& c = originTextColors[i];
        if (isGray) {
            // Weighted brightness of the saved colour, not the current one, so graying twice gives
            // the same result. Pure red (1, 0, 0) becomes 0.299 in all three channels; alpha is
            // kept.
            const float gray = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            tmpTexts[i]->SetColor(engine::Color(gray, gray, gray, c.a));
        } else {
            tmpTexts[i]->SetColor(c);
        }
    }
}

// With validClickTimes 3 and an interval of 1 s, clicks at 0.0, 0.5 and 0.9 raise the event on the
// third. Clicks at 0.0 and 1.5 drop the count to 0, and the next click starts again at 1. A gap of
// exactly the interval still counts.
void MultiClickInvoker::Click(double t) {
    if (clickCount == 0) {
        clickCount = 1;
    } else if (t - lastClickTime > validClickInterval) {
        clickCount = 0;
    } else if (++clickCount >= validClickTimes) {
        // Cleared before the listeners run, so a click made from inside one starts a new series.
        clickCount = 0;
        onClick.Invoke();
    }
    lastClickTime = t;
}

void MultiClickInvoker::OnUIEvent(engine::EventTriggerType type, engine::PointerEventData& /*data*/) {
    if (type == engine::EventTriggerType::PointerClick) {
        Click(engine::Time::unscaledTime());
    }
}

void ImageWithUV2::PopulateMesh(engine::UIMesh& mesh, float pixelsPerUnit) {
    // The base class must build the vertices first, since the loop only adds to those that exist.
    engine::Image::PopulateMesh(mesh, pixelsPerUnit);
    static const engine::Vector2 kUv1[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // The corners run from (0, 1) down, across and up again. A mesh with fewer than four vertices
    // is filled as far as it goes; later vertices keep what the base gave them.
    for (std::size_t i = 0; i < 4 && i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].uv1 = kUv1[i];
    }
}

void ToggleButton::On() {
    if (toggleIconImage) {
        toggleIconImage->SetSprite(onSprite);
    }
}

void ToggleButton::Off() {
    if (toggleIconImage) {
        toggleIconImage->SetSprite(offSprite);
    }
}

engine::Image* ToggleButton::ButtonImage() const {
    if (!button) {
        return nullptr;
    }
    // The button's target graphic wins if it is an image; otherwise the image on the button's own
    // object is used, which covers a null or different graphic.
    if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic())) {
        return image;
    }
    return button->GetComponent<engine::Image>();
}

engine::ClickEvent* ToggleButton::OnClick() const {
    return button ? &button->onClick() : nullptr;
}

void PropagateEventTrigger::OnUIEvent(engine::EventTriggerType type, engine::PointerEventData& data) {
    // An entry here ends the event's journey, whatever the stop flag says; the flag only matters
    // for events without an entry.
    if (HasEntry(type)) {
        Invoke(type, data);
        return;
    }
    const engine::Transform* parent = transform()->parent();
    if (isStopAllEventPropagate || !parent) {
        return;
    }
    // The search starts at the parent, because starting at this object would bring the event
    // straight back here.
    engine::ExecuteEvents::ExecuteHierarchy(parent->gameObject(), type, data);
}

void RectTransformNotchAdapter::Adapt() {
    if (!CommonUtility::ScreenHaveNotch()) {
        return;
    }
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) {
        return;
    }
    // Stretches the rectangle over its whole parent first, so the height read below is the
    // parent's and not that of the old layout.
    rect->SetAnchorMin(engine::Vector2(0, 0));
    rect->SetAnchorMax(engine::Vector2(1, 1));
    rect->SetSizeDelta(engine::Vector2::zero());
    rect->SetAnchoredPosition(engine::Vector2::zero());
    const engine::Rect safe = engine::Screen::safeArea();
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Turns screen pixels into the rectangle's units. For a 2400 pixel screen and a height of 1200
    // the scale is 0.5; a safe area with y 60 and height 2220 then gives a bottom offset of 30 and
    // a top offset of -60. The sides get no inset.
    const float scale = rect->rect().height / screenHeight;
    rect->SetOffsetMin(engine::Vector2(0.0f, safe.y * scale));
    rect->SetOffsetMax(engine::Vector2(0.0f, -(screenHeight - safe.height - safe.y) * scale));
}

void UIGrayHandler::RegisterType() {
    // The saved colours are not registered, as Awake rebuilds them from the texts.
    engine::TypeRegistry::Register<UIGrayHandler>("UIGrayHandler")
        .Field("images", &UIGrayHandler::images)
        .Field("tmpTexts", &UIGrayHandler::tmpTexts);
}

void MultiClickInvoker::RegisterType() {
    engine::TypeRegistry::Register<MultiClickInvoker>("MultiClickInvoker")
        .Field("validClickTimes", &MultiClickInvoker::validClickTimes)
        .Field("validClickInterval", &MultiClickInvoker::validClickInterval);
    // These two classes have no registration method of their own, so they are registered along
    // with the click counter.
    engine::TypeRegistry::Register<ImageWithUV2>("ImageWithUV2").Base<engine::Image>();
    engine::TypeRegistry::Register<EmptyButton>("EmptyButton").Base<engine::Graphic>();
}

void ToggleButton::RegisterType() {
    engine::TypeRegistry::Register<ToggleButton>("ToggleButton")
        .Field("button", &ToggleButton::button)
        .Field("toggleIconImage", &ToggleButton::toggleIconImage)
        .Field("onSprite", &ToggleButton::onSprite)
        .Field("offSprite", &ToggleButton::offSprite);
}

void ClickAudioPlayer::OnClick() {
    SoundUtility::PlayClick(soundId);
}

void ClickAudioPlayer::OnEnable() {
    listenedButton = gameObject()->GetComponent<engine::Button>();
    if (listenedButton) {
        // The listener captures this object, so the id is kept for OnDisable to remove it.
        listenerId = listenedButton->onClick().AddListener([this] { OnClick(); });
    }
}

void ClickAudioPlayer::OnDisable() {
    if (listenedButton) {
        listenedButton->onClick().RemoveListener(listenerId);
    }
    // Forgetting the button makes a second disable do nothing; the next enable looks it up again.
    listenedButton = nullptr;
}

void ClickAudioPlayer::RegisterType() {
    engine::TypeRegistry::Register<ClickAudioPlayer>("ClickAudioPlayer").Field("soundId", &ClickAudioPlayer::soundId);
}

void PropagateEventTrigger::RegisterType() {
    engine::TypeRegistry::Register<PropagateEventTrigger>("PropagateEventTrigger")
        .Field("isStopAllEventPropagate", &PropagateEventTrigger::isStopAllEventPropagate);
}

void RectTransformNotchAdapter::RegisterType() {
    engine::TypeRegistry::Register<RectTransformNotchAdapter>("RectTransformNotchAdapter");
}

}  // namespace game
