#pragma once

#include "engine/math/Rect.h"

namespace engine {

// The display the game draws to, in pixels. Portrait 540 x 960 until the platform says otherwise.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 160.0f;

    static int width();
    static int height();
    // The part of the screen not covered by notches or rounded corners, in pixels from the
    // bottom-left corner. The whole screen unless the platform reports less.
    static Rect safeArea();
    static float dpi();

    // Also resets the safe area to the whole screen: a new resolution invalidates the old insets.
    // Sizes below one pixel are raised to one so aspect ratios stay finite.
    static void SetResolution(int width, int height, bool fullscreen = true);
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi);
    static bool fullScreen();

    // The drawable of the window the platform owns. A reset of the global state goes back to this
    // size rather than to the default: the window outlives the reset, and whatever is set up after
    // it (quality, render size, canvas scale) must see the screen the game really draws to.
    static void SetNativeResolution(int width, int height);
    static void ClearNativeResolution();

    static void Reset();
};

}  // namespace engine
