#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// Keys the game and its tools read.
enum class KeyCode {
    None,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Alpha0,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    M,
    P,
    R,
    S,
    W,
    F1,
    F12,
    Count,
};

enum class PointerPhase { Down, Move, Up, Cancel };

// One raw pointer report of the platform: a touch or the mouse. Positions are screen pixels from the
// bottom-left corner.
struct PointerInput {
    int pointerId = -1;  // touch finger index; -1 the left mouse button, -2 right, -3 middle
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
};

// Input as the game reads it per frame. The platform (or a test, or a bot) feeds it; BeginFrame
// starts a new frame: the down and up edges and the pointer reports of the previous frame are dropped.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // pressed this frame
    static bool GetKeyUp(KeyCode key);    // released this frame
    static bool anyKeyDown();

    // The mouse or the last touch, screen pixels from the bottom-left corner.
    static Vector2 mousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();

    // This frame's pointer reports in arrival order.
    static const std::vector<PointerInput>& pointerEvents();

    // Feeding.
    static void BeginFrame();
    static void InjectKey(KeyCode key, bool down);
    static void InjectPointer(const PointerInput& pointer);

    static void Reset();
};

}  // namespace engine
