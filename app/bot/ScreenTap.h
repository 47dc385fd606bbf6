#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace app::bot {

// Where a UI rectangle's centre is on the screen, in pixels from the bottom-left corner, as the
// canvas drawing it lays it out; nothing when it is not on an enabled canvas.
std::optional<engine::Vector2> ScreenCentreOf(const engine::RectTransform* rect);

// A finger's tap at `rect`'s centre, as the platform reports one: a press and a release at that
// point, delivered with the next pointer dispatch. Only when the topmost thing under the point is
// `rect` or inside it, as a person only taps what they can see; false otherwise.
bool TapAt(const engine::RectTransform* rect);
// A tap at a screen point, whatever lies there.
void TapAt(const engine::Vector2& screenPoint);

// True when `object` is `ancestor` or lies below it.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor);

}  // namespace app::bot
