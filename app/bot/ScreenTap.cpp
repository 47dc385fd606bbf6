/*
 * Finds where a UI rectangle lies on the screen and injects a finger's press and release there. A
 * tap on a rectangle is checked by a raycast first, so one covered by something else is refused; a
 * tap on a bare point is sent unchecked.
 */
#include "app/bot/ScreenTap.h"

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app::bot {
namespace {

// The outermost canvas above `object`: the one that lays out the screen.
const engine::Canvas* RootCanvasOf(const engine::GameObject* object) {
    const engine::Canvas* root = nullptr;
    // Goes on to the top instead of stopping at the first canvas, so the last enabled one found is
    // the outermost; disabled ones are passed over.
    for (const engine::Transform* t = object->transform(); t; t = t->parent()) {
        if (const auto* canvas = t->gameObject()->GetComponent<engine::Canvas>();
            canvas && canvas->isActiveAndEnabled()) {
            root = canvas;
        }
    }
    return root;
}

// A finger no person uses, so a tap never mixes with the mouse of a windowed game.
constexpr int kBotFinger = 9;

}  // namespace

bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    // A null object is within no ancestor, so a raycast result can be passed in untested.
    for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == ancestor) {
            return true;
        }
    }
    return false;
}

std::optional<engine::Vector2> ScreenCentreOf(const engine::RectTransform* rect) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) {
        return std::nullopt;
    }
    const engine::Canvas* canvas = RootCanvasOf(rect->gameObject());
    if (!canvas) {
        return std::nullopt;
    }
    const engine::Vector2 centre = rect->rect().center();
    // From the rectangle's space to the world, then into the root canvas's space, the one
    // CanvasToPixel is given.
    const engine::Vector3 world = rect->transform()->TransformPoint(engine::Vector3(centre.x, centre.y, 0.0f));
    const engine::Vector3 local = canvas->transform()->InverseTransformPoint(world);
    return canvas->CanvasToPixel(engine::Vector2(local.x, local.y));
}

void TapAt(const engine::Vector2& screenPoint) {
    engine::Input::InjectPointer({kBotFinger, engine::PointerPhase::Down, screenPoint});
    engine::Input::InjectPointer({kBotFinger, engine::PointerPhase::Up, screenPoint});
}

bool TapAt(const engine::RectTransform* rect) {
    const std::optional<engine::Vector2> point = ScreenCentreOf(rect);
    // The point test comes first: it also rules out a null rect, which the second test goes
    // through.
    if (!point || !IsWithin(engine::EventSystem::Raycast(*point), rect->gameObject())) {
        return false;
    }
    TapAt(*point);
    return true;
}

}  // namespace app::bot
