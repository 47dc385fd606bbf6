#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One pointer (touch or mouse) event as the UI delivers it. Positions are in screen pixels from the
// bottom-left corner; times in unscaled seconds since start-up. The objects are what the event
// system found for this pointer (any may be null); they are only valid during the delivery.
struct PointerEventData {
    int pointerId = 0;      // touch index; -1 for the left mouse button
    Vector2 position;       // where the pointer is now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // movement since the previous event
    Vector2 scrollDelta;    // wheel movement, for scroll events
    PointerButton button = PointerButton::Left;
    int clickCount = 0;      // consecutive clicks
    float clickTime = 0.0f;  // time of the last click

    GameObject* pointerCurrentRaycast = nullptr;  // the topmost graphic's object under the pointer
    GameObject* pointerEnter = nullptr;           // the object the pointer is over
    GameObject* pointerPress = nullptr;           // the object that took the press
    GameObject* rawPointerPress = nullptr;        // the object under the pointer when it went down
    GameObject* pointerDrag = nullptr;            // the object that drags with this pointer
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
};

}  // namespace engine
