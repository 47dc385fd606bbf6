#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One pointer (touch or mouse) event as the UI delivers it. Positions are in screen pixels from the
// bottom-left corner; times in unscaled seconds since start-up.
struct PointerEventData {
    int pointerId = 0;      // touch index; -1 for the left mouse button
    Vector2 position;       // where the pointer is now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // movement since the previous event
    PointerButton button = PointerButton::Left;
    int clickCount = 0;      // consecutive clicks
    float clickTime = 0.0f;  // time of the last click
};

}  // namespace engine
