/*
 * Turns pointer input into UI events: it finds the topmost graphic under a point and calls the
 * handlers on its object or on the nearest ancestor that takes the event. Platform pointers arrive
 * through a main loop hook, but the pointer methods can also be called directly; down, move and up
 * together produce hover, press, drag, click and selection. What one call leaves for the next
 * lives in a single shared state, keyed by pointer id. Handlers can destroy objects, so that state
 * holds them as tracked references which read as null once the object is gone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/memory/BlockPool.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// An object held across frames without owning it: read back only while it lives.
struct Tracked {
    GameObject* object = nullptr;
    int id = 0;

    // Asks whether the object is alive before touching it, since the pointer may dangle. The id
    // comparison then catches a new object created at the same address. A failed check clears the
    // pointer for good.
    GameObject* Get() {
        if (object && (!SceneRuntime::IsAlive(object) || object->GetInstanceID() != id)) {
            object = nullptr;
        }
        return object;
    }
    // Reads the id from `o`, so it must be null or a live object.
    void Set(GameObject* o) {
        object = o;
        id = o ? o->GetInstanceID() : 0;
    }
};

// One pointer's memory between events. `enter` is the hovered object, `press` the one that took
// the press, `rawPress` the one actually hit, and `drag` the one that would receive a drag; these
// can be four different objects.
struct PointerState {
    PointerEventData data;
    Tracked enter;
    Tracked press;
    Tracked rawPress;
    Tracked drag;

    // The event data with the objects that still live.
    PointerEventData& Fresh() {
        // Handlers see plain pointers in the data, so these are renewed from the tracked ones; the
        // other fields keep their values from earlier events.
        data.pointerEnter = enter.Get();
        data.pointerPress = press.Get();
        data.rawPointerPress = rawPress.Get();
        data.pointerDrag = drag.Get();
        return data;
    }
};

struct State {
    // Map nodes don't move, so a reference to one pointer's state survives a handler that makes
    // another pointer's entry appear.
    std::map<int, PointerState, std::less<>, PoolAllocator<std::pair<const int, PointerState>>> pointers;
    Tracked selected;
    std::vector<std::pair<int, EventSystem::UnhandledPressListener>> unhandledPressListeners;
    int nextListenerId = 0;
};

State& S() {
    static State state;
    return state;
}

const GlobalResetRegistrar kReset{ResetOrder::Engine, [] { EventSystem::Reset(); }};

// Gives null for a component that is destroyed, inactive, not an event handler, or doesn't take
// this type of event.
IUIEventHandler* HandlerOf(Component& component, EventTriggerType type) {
    if (component.isDestroyed() || !component.isActiveAndEnabled()) {
        return nullptr;
    }
    auto* handler = dynamic_cast<IUIEventHandler*>(&component);
    return handler && handler->HandlesUIEvent(type) ? handler : nullptr;
}

bool HasHandler(const GameObject& object, EventTriggerType type) {
    for (const auto& component : object.components()) {
        if (HandlerOf(*component, type)) {
            return true;
        }
    }
    return false;
}

GameObject* ParentOf(const GameObject* object) {
    const Transform* parent = object->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

bool Hits(const CanvasGraphic& g, const Vector2& canvasPoint) {
    // The cheap flag and clip tests come first, leaving the matrix inversion to graphics that may
    // really be hit.
    if (!g.graphic->raycastTarget() || !g.blocksRaycasts) {
        return false;
    }
    if (g.clipped && !g.clipRect.Contains(canvasPoint)) {
        return false;
    }
    const RectTransform* rect = g.graphic->rectTransform();
    if (!rect) {
        return false;
    }
    // The point is brought into the graphic's own space, so a rotated or scaled rectangle is
    // tested exactly and not by its bounds.
    const Matrix4x4 inverse = g.toCanvas.inverse();
    const Vector3 local = inverse.MultiplyPoint3x4(Vector3(canvasPoint.x, canvasPoint.y, 0.0f));
    const Vector2 point(local.x, local.y);
    return rect->rect().Contains(point) && g.graphic->IsRaycastLocationValid(point);
}

// Exit up the old hover, enter on the new one.
void UpdateHover(PointerState& state, GameObject* hit) {
    // Moving within the same object raises nothing. The comparison is between hit objects, not
    // handlers, so crossing between two children of one handler sends that handler an exit and
    // then an enter.
    GameObject* old = state.enter.Get();
    if (old == hit) {
        return;
    }
    PointerEventData& data = state.Fresh();
    if (old) {
        ExecuteEvents::ExecuteHierarchy(old, EventTriggerType::PointerExit, data);
    }
    // Changed between the two events: the exit still sees the old object in `pointerEnter`, the
    // enter sees the new one. The data is set by hand because it was filled before the change.
    state.enter.Set(hit);
    data.pointerEnter = hit;
    if (hit) {
        ExecuteEvents::ExecuteHierarchy(hit, EventTriggerType::PointerEnter, data);
    }
}

// After the asset loads of the frame, before any behaviour's update.
constexpr int kInputHookOrder = -900;

void DispatchPlatformPointers() {
    // A copy: a handler may inject pointers of its own (the autopilot's taps), which wait a frame.
    const PooledVector<PointerInput> pointers(Input::pointerEvents().begin(), Input::pointerEvents().end());
    for (const PointerInput& p : pointers) {
        switch (p.phase) {
            case PointerPhase::Down:
                EventSystem::PointerDown(p.pointerId, p.position);
                break;
            case PointerPhase::Move:
                EventSystem::PointerMove(p.pointerId, p.position);
                break;
            case PointerPhase::Up:
            case PointerPhase::Cancel:
                EventSystem::PointerUp(p.pointerId, p.position);
                break;
        }
    }
}

}  // namespace

void EventSystem::EnsurePlatformInput() {
    static bool installed = false;
    // The flag makes repeated calls add the hook just once, as root canvases call this on being
    // enabled.
    if (!installed) {
        installed = true;
        MainLoop::AddHook(LoopStage::Update, kInputHookOrder, [] { DispatchPlatformPointers(); });
    }
}

// Delivers to every component of the target that takes the event, and to no other object. True
// means at least one took it.
bool ExecuteEvents::Execute(GameObject* target, EventTriggerType type, PointerEventData& data) {
    if (!target || !SceneRuntime::IsAlive(target)) {
        return false;
    }
    // A snapshot: a handler may add or remove components.
    PooledVector<Component*> components;
    for (const auto& component : target->components()) {
        components.push_back(component.get());
    }
    bool handled = false;
    for (Component* component : components) {
        // Checked again right before the call, so a component that an earlier handler disabled is
        // passed over.
        if (IUIEventHandler* handler = HandlerOf(*component, type)) {
            handled = true;
            SceneRuntime::GuardCall([&] { handler->OnUIEvent(type, data); });
        }
    }
    return handled;
}

// The search includes `root` itself. For a hit on a label inside a button, the label has no click
// handler, so the button's object is returned.
GameObject* ExecuteEvents::GetEventHandler(GameObject* root, EventTriggerType type) {
    for (GameObject* o = root; o; o = ParentOf(o)) {
        if (HasHandler(*o, type)) {
            return o;
        }
    }
    return nullptr;
}

// The event goes to the nearest handling object and climbs no further. That object is returned so
// the caller can remember who took it.
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, EventTriggerType type, PointerEventData& data) {
    GameObject* handler = GetEventHandler(root, type);
    if (handler) {
        Execute(handler, type, data);
    }
    return handler;
}

namespace {

// Calls `hit` with each object under the point, topmost first, until it answers true. Every canvas
// brings its layout up to date all the same.
template <class F>
void VisitHits(const Vector2& screenPosition, F&& hit) {
    const PooledVector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    PooledVector<CanvasGraphic> graphics;
    bool done = false;
    // Backwards through the drawing order, because what is drawn last lies on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        // Must come before the conversion below, which reads the rectangle and scale the layout
        // stores.
        canvas.UpdateLayout();
        if (done || !canvas.PixelRect().Contains(screenPosition)) {
            continue;
        }
        const Vector2 canvasPoint = canvas.PixelToCanvas(screenPosition);
        // The list is shared between canvases and collecting appends to it, so the previous
        // canvas's graphics have to go.
        graphics.clear();
        canvas.CollectGraphics(graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend() && !done; ++g) {
            done = Hits(*g, canvasPoint) && hit(g->graphic->gameObject());
        }
    }
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(const Vector2& screenPosition) {
    std::vector<GameObject*> hits;
    VisitHits(screenPosition, [&hits](GameObject* object) {
        hits.push_back(object);
        // False keeps the search going. An object with two graphics under the point is listed
        // twice.
        return false;
    });
    return hits;
}

GameObject* EventSystem::Raycast(const Vector2& screenPosition) {
    // The topmost hit alone: a tap makes no list.
    GameObject* top = nullptr;
    VisitHits(screenPosition, [&top](GameObject* object) {
        top = object;
        return true;
    });
    return top;
}

namespace {

// Moves the pointer's data to a new position and finds what lies under it.
GameObject* MoveTo(PointerState& state, int pointerId, const Vector2& screenPosition) {
    GameObject* hit = EventSystem::Raycast(screenPosition);
    PointerEventData& data = state.Fresh();
    data.pointerId = pointerId;
    // Worked out before the position is overwritten: going from (100, 100) to (110, 95) gives (10,
    // -5).
    data.delta = screenPosition - data.position;
    data.position = screenPosition;
    data.pointerCurrentRaycast = hit;
    return hit;
}

}  // namespace

namespace {

// A snapshot: a listener may remove itself.
void NotifyUnhandledPress(PointerEventData& data) {
    const auto listeners = S().unhandledPressListeners;
    for (const auto& [id, listener] : listeners) {
        // Calling an empty std::function would throw, so empty listeners are skipped.
        if (listener) {
            listener(data);
        }
    }
}

}  // namespace

void EventSystem::PointerDown(int pointerId, const Vector2& screenPosition) {
    // Creates the state if this pointer is new, as for the first touch with an id.
    PointerState& state = S().pointers[pointerId];
    GameObject* hit = MoveTo(state, pointerId, screenPosition);
    PointerEventData& data = state.data;
    data.pressPosition = screenPosition;
    data.pressed = true;
    data.dragging = false;
    data.eligibleForClick = true;
    // Hover comes before the press, so a touch, which has no earlier move, still sends its enter
    // ahead of the down.
    UpdateHover(state, hit);

    GameObject* press =
        hit ? ExecuteEvents::ExecuteHierarchy(hit, EventTriggerType::PointerDown, state.Fresh()) : nullptr;
    // When nothing takes the down itself, the object that would take the click becomes the pressed
    // one; otherwise an object that handles only clicks could never be clicked.
    if (!press && hit) {
        press = ExecuteEvents::GetEventHandler(hit, EventTriggerType::PointerClick);
    }
    state.press.Set(press);
    state.rawPress.Set(hit);
    // Reached when nothing was hit, and also when the hit object and its ancestors handle neither
    // down nor click.
    if (!press) {
        NotifyUnhandledPress(state.Fresh());
    }
    // Looked up separately from the press, so a button inside a scrolling list can take the press
    // while the list stands ready for the drag.
    GameObject* drag = hit ? ExecuteEvents::GetEventHandler(hit, EventTriggerType::Drag) : nullptr;
    state.drag.Set(drag);
    if (drag) {
        ExecuteEvents::Execute(drag, EventTriggerType::InitializePotentialDrag, state.Fresh());
    }
    // Pressing somewhere else drops the selection; pressing a selectable object takes it.
    GameObject* selectable = hit ? ExecuteEvents::GetEventHandler(hit, EventTriggerType::Select) : nullptr;
    if (selectable != S().selected.Get()) {
        SetSelectedGameObject(selectable);
    }
}

void EventSystem::PointerMove(int pointerId, const Vector2& screenPosition) {
    PointerState& state = S().pointers[pointerId];
    GameObject* hit = MoveTo(state, pointerId, screenPosition);
    PointerEventData& data = state.data;
    UpdateHover(state, hit);
    // Without a press, a move only updates the hover.
    if (!data.pressed) {
        return;
    }
    GameObject* drag = state.drag.Get();
    if (!drag) {
        return;
    }
    // Measured from where the press began, not from the last move, so a slow drag in small steps
    // still reaches the threshold.
    if (!data.dragging && (screenPosition - data.pressPosition).magnitude() >= kDragThreshold) {
        ExecuteEvents::Execute(drag, EventTriggerType::BeginDrag, state.Fresh());
        // Set after the begin event, whose handler therefore still sees `dragging` as false.
        data.dragging = true;
        // A drag takes the pointer: whatever took the press is released without a click.
        if (GameObject* press = state.press.Get(); press && press != drag) {
            ExecuteEvents::Execute(press, EventTriggerType::PointerUp, state.Fresh());
            state.press.Set(nullptr);
        }
        // Needed when one object holds both press and drag: it keeps its press but must not be
        // clicked on release.
        data.eligibleForClick = false;
    }
    // The move that begins a drag also sends its first drag event.
    if (data.dragging) {
        ExecuteEvents::Execute(drag, EventTriggerType::Drag, state.Fresh());
    }
}

void EventSystem::PointerUp(int pointerId, const Vector2& screenPosition) {
    auto found = S().pointers.find(pointerId);
    // An up without a matching down is ignored, and `find` avoids creating an entry for it.
    if (found == S().pointers.end() || !found->second.data.pressed) {
        return;
    }
    PointerState& state = found->second;
    GameObject* hit = MoveTo(state, pointerId, screenPosition);
    PointerEventData& data = state.data;

    GameObject* press = state.press.Get();
    if (press) {
        // Goes to the object that took the press, wherever the pointer is now.
        ExecuteEvents::Execute(press, EventTriggerType::PointerUp, state.Fresh());
    }
    GameObject* clickHandler = hit ? ExecuteEvents::GetEventHandler(hit, EventTriggerType::PointerClick) : nullptr;
    // A click needs the release to resolve to the same handler as the press. Pressing a button's
    // label and releasing on its icon still counts, as both lead to the button.
    if (press && press == clickHandler && data.eligibleForClick) {
        const float now = static_cast<float>(Time::unscaledTime());
        // Clicks less than kMultiClickSeconds apart count 1, 2, 3; a longer pause starts again at
        // 1. Unscaled time keeps this independent of the game's time scale.
        data.clickCount = now - data.clickTime < kMultiClickSeconds ? data.clickCount + 1 : 1;
        data.clickTime = now;
        ExecuteEvents::Execute(press, EventTriggerType::PointerClick, state.Fresh());
    }
    if (data.dragging) {
        if (hit) {
            // The drop goes to what lies under the pointer and comes before the dragged object's
            // end event.
            ExecuteEvents::ExecuteHierarchy(hit, EventTriggerType::Drop, state.Fresh());
        }
        if (GameObject* drag = state.drag.Get()) {
            ExecuteEvents::Execute(drag, EventTriggerType::EndDrag, state.Fresh());
        }
    }
    // Cleared only after the events, so their handlers still see the press and drag. The entry
    // itself stays, because the next click needs its count and time.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    state.press.Set(nullptr);
    state.rawPress.Set(nullptr);
    state.drag.Set(nullptr);
    // A touch ends over nothing; a mouse keeps hovering.
    if (pointerId >= 0) {
        UpdateHover(state, nullptr);
    }
}

void EventSystem::Click(const Vector2& screenPosition, int pointerId) {
    // Both halves run at once with no move between them, so this can't start a drag.
    PointerDown(pointerId, screenPosition);
    PointerUp(pointerId, screenPosition);
}

void EventSystem::Scroll(const Vector2& screenPosition, const Vector2& scrollDelta) {
    GameObject* hit = Raycast(screenPosition);
    if (!hit) {
        return;
    }
    // Uses data of its own, so scrolling doesn't disturb a press or drag in progress.
    PointerEventData data;
    data.position = screenPosition;
    data.scrollDelta = scrollDelta;
    data.pointerCurrentRaycast = hit;
    ExecuteEvents::ExecuteHierarchy(hit, EventTriggerType::Scroll, data);
}

namespace {

// Sends to the selected object alone, without climbing to its parents, and does nothing when there
// is no selection.
void SendToSelected(EventTriggerType type) {
    if (GameObject* selected = S().selected.Get()) {
        PointerEventData data;
        ExecuteEvents::Execute(selected, type, data);
    }
}

}  // namespace

void EventSystem::Submit() {
    SendToSelected(EventTriggerType::Submit);
}
void EventSystem::Cancel() {
    SendToSelected(EventTriggerType::Cancel);
}
void EventSystem::Move() {
    SendToSelected(EventTriggerType::Move);
}

GameObject* EventSystem::currentSelectedGameObject() {
    return S().selected.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    GameObject* old = S().selected.Get();
    // Also ends the recursion when a handler of the select event selects the same object again.
    if (old == selected) {
        return;
    }
    PointerEventData data;
    if (old) {
        ExecuteEvents::Execute(old, EventTriggerType::Deselect, data);
    }
    // Switched between the events: during the deselect the old object is still current, during the
    // select the new one is.
    S().selected.Set(selected);
    if (selected) {
        ExecuteEvents::Execute(selected, EventTriggerType::Select, data);
    }
}

bool EventSystem::isPointerDown(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it != S().pointers.end() && it->second.data.pressed;
}

int EventSystem::AddUnhandledPressListener(UnhandledPressListener listener) {
    // The counter is raised before use, so the first id is 1.
    S().unhandledPressListeners.emplace_back(++S().nextListenerId, std::move(listener));
    return S().nextListenerId;
}

void EventSystem::RemoveUnhandledPressListener(int id) {
    std::erase_if(S().unhandledPressListeners, [id](const auto& entry) { return entry.first == id; });
}

// Forgets pointers, selection and listeners without sending any event. Listener ids start over, so
// those handed out earlier must not be used afterwards.
void EventSystem::Reset() {
    S() = State{};
}

}  // namespace engine
