/*
 * Stores the screen's size, safe area, dpi and full-screen flag in one process-wide state that the
 * getters read and the setters overwrite. A global reset restores the defaults, then reapplies the
 * native size if one is recorded. SetResolution replaces the safe area, so a narrower one has to
 * be set after it.
 */
#include "engine/core/Screen.h"

#include <algorithm>

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    Rect safeArea{0.0f, 0.0f, static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
    float dpi = Screen::kDefaultDpi;
    bool fullScreen = true;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

// Kept apart from ScreenState so that Reset, which overwrites that whole struct, does not lose it.
struct NativeSize {
    bool known = false;
    int width = 0;
    int height = 0;
};

NativeSize& Native() {
    static NativeSize native;
    return native;
}

GlobalResetRegistrar resetScreen(ResetOrder::Engine, [] { Screen::Reset(); });

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
Rect Screen::safeArea() {
    return State().safeArea;
}
float Screen::dpi() {
    return State().dpi;
}
bool Screen::fullScreen() {
    return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
    ScreenState& s = State();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.fullScreen = fullscreen;
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& area) {
    State().safeArea = area;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}

void Screen::SetNativeResolution(int width, int height) {
    Native() = {true, width, height};
    SetResolution(width, height, false);
}

void Screen::ClearNativeResolution() {
    // Only later resets are affected: the current resolution stays until the next SetResolution or
    // Reset.
    Native() = {};
}

void Screen::Reset() {
    State() = ScreenState{};
    if (const NativeSize& native = Native(); native.known) {
        SetResolution(native.width, native.height, false);
    }
}

}  // namespace engine
