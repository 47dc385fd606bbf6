/*
 * Keeps one process-wide snapshot of keys, mouse buttons and touches that the injectors write and
 * the getters read. A frame runs in a fixed order: BeginFrame drops the previous edges and
 * reports, the platform injects new ones, then game code reads. Held keys, held buttons and
 * touches carry over between frames until they are released or Reset runs.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/GlobalState.h"
#include "engine/memory/BlockPool.h"

namespace engine {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

struct InputState {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::array<bool, 3> mouseHeld{};
    std::array<bool, 3> mouseDown{};
    std::array<bool, 3> mouseUp{};
    std::set<int, std::less<>, PoolAllocator<int>> touches;  // a tap comes and goes in frames
    Vector2 mouse;
    std::vector<PointerInput> events;
};

// Room for a frame's pointer reports, so that a tap does not grow the list in a race.
constexpr std::size_t kReservedEvents = 16;

InputState& State() {
    static InputState state;
    return state;
}

const GlobalResetRegistrar kResetInput(ResetOrder::Engine, [] { Input::Reset(); });

std::size_t Index(KeyCode key) {
    // The cast makes a negative value huge, so clamping to the last slot keeps both ends of a bad
    // key inside the arrays.
    return std::min(static_cast<std::size_t>(key), kKeys - 1);
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return State().held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return State().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().up[Index(key)];
}
bool Input::anyKeyDown() {
    const auto& down = State().down;
    return std::any_of(down.begin(), down.end(), [](bool d) { return d; });
}
Vector2 Input::mousePosition() {
    return State().mouse;
}
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 3 && State().mouseHeld[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && State().mouseDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && State().mouseUp[static_cast<std::size_t>(button)];
}
int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}
const std::vector<PointerInput>& Input::pointerEvents() {
    // The reference is to the live list: BeginFrame empties it and a later InjectPointer may
    // reallocate it, so iterators do not outlast either.
    return State().events;
}

void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.events.clear();
    s.events.reserve(kReservedEvents);
}

void Input::InjectKey(KeyCode key, bool down) {
    InputState& s = State();
    const std::size_t i = Index(key);
    if (key == KeyCode::None || i >= kKeys - 1) {
        return;
    }
    // Edges come from a change against held, so a repeated press sets nothing. A press and release
    // within one frame leave down and up both set and held false.
    if (down && !s.held[i]) {
        s.down[i] = true;
    } else if (!down && s.held[i]) {
        s.up[i] = true;
    }
    s.held[i] = down;
}

void Input::InjectPointer(const PointerInput& pointer) {
    InputState& s = State();
    s.mouse = pointer.position;
    if (pointer.pointerId < 0 && pointer.pointerId >= -3) {
        // Ids -1, -2 and -3 become indices 0, 1 and 2, the order the button getters use.
        const auto button = static_cast<std::size_t>(-pointer.pointerId - 1);
        if (pointer.phase == PointerPhase::Down) {
            s.mouseDown[button] = !s.mouseHeld[button];
            s.mouseHeld[button] = true;
        } else if (pointer.phase == PointerPhase::Up || pointer.phase == PointerPhase::Cancel) {
            s.mouseUp[button] = s.mouseHeld[button];
            s.mouseHeld[button] = false;
        }
    } else if (pointer.pointerId >= 0) {
        if (pointer.phase == PointerPhase::Down) {
            // A set, so a second Down for the same finger does not raise touchCount.
            s.touches.insert(pointer.pointerId);
        } else if (pointer.phase == PointerPhase::Up || pointer.phase == PointerPhase::Cancel) {
            s.touches.erase(pointer.pointerId);
        }
    }
    // Queued whatever the id or phase, so moves reach pointerEvents too.
    s.events.push_back(pointer);
}

void Input::Reset() {
    State() = InputState();
}

}  // namespace engine
