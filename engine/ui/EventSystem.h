#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

// The UI events a component can answer; the values are the engine's.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};
inline constexpr int kEventTriggerTypeCount = 17;

// Implemented by components that take UI events (buttons, triggers, scroll views). Only enabled
// components on active objects are asked.
class IUIEventHandler {
public:
    virtual ~IUIEventHandler() = default;
    virtual bool HandlesUIEvent(EventTriggerType type) const = 0;
    virtual void OnUIEvent(EventTriggerType type, PointerEventData& data) = 0;
};

// Delivery of one event to an object or to the nearest object above it that takes it.
class ExecuteEvents {
public:
    // Every handler of the type on `target` gets the event; false when it has none.
    static bool Execute(GameObject* target, EventTriggerType type, PointerEventData& data);
    // The object that would take the event: `root` or the nearest ancestor with a handler.
    static GameObject* GetEventHandler(GameObject* root, EventTriggerType type);
    // Delivers to GetEventHandler(root); returns that object, or nullptr when none took it.
    static GameObject* ExecuteHierarchy(GameObject* root, EventTriggerType type, PointerEventData& data);
};

// Pointer input to UI events. The platform reports touches and the mouse here (tests do the same);
// each call raycasts the enabled canvases from the topmost down and delivers at once:
//   down: enter/exit, InitializePotentialDrag, PointerDown, selection;
//   move: enter/exit, BeginDrag once the pointer moved past the drag threshold, then Drag;
//   up:   PointerUp, PointerClick when released over the object that took the press (and no drag
//         started), Drop and EndDrag after a drag.
// The topmost graphic that catches rays wins, whether or not anything handles the event: a blocker
// is a graphic over everything.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // pixels
    static constexpr float kMultiClickSeconds = 0.3f;

    // The topmost raycast target's object under a screen point; nullptr over nothing.
    static GameObject* Raycast(const Vector2& screenPosition);
    // Every raycast target under the point, topmost first.
    static std::vector<GameObject*> RaycastAll(const Vector2& screenPosition);

    static void PointerDown(int pointerId, const Vector2& screenPosition);
    static void PointerMove(int pointerId, const Vector2& screenPosition);
    static void PointerUp(int pointerId, const Vector2& screenPosition);
    // Down and up at one point.
    static void Click(const Vector2& screenPosition, int pointerId = -1);
    static void Scroll(const Vector2& screenPosition, const Vector2& scrollDelta);
    // Navigation events for the selected object.
    static void Submit();
    static void Cancel();
    static void Move();

    // Called with every press that nothing under the pointer takes (no PointerDown or PointerClick
    // handler, or nothing there at all); `pointerCurrentRaycast` tells what, if anything, was hit.
    // A screen-wide "tap to go on" area listens here, so that a picture above it cannot swallow
    // the tap.
    using UnhandledPressListener = std::function<void(PointerEventData&)>;
    static int AddUnhandledPressListener(UnhandledPressListener listener);
    static void RemoveUnhandledPressListener(int id);

    static GameObject* currentSelectedGameObject();
    // Deselect to the old, Select to the new.
    static void SetSelectedGameObject(GameObject* selected);
    static bool isPointerDown(int pointerId);
    // From then on the platform's pointer reports of each frame (Input) are delivered at the start
    // of the update stage. Canvases call it when they are enabled.
    static void EnsurePlatformInput();
    static void Reset();
};

}  // namespace engine
