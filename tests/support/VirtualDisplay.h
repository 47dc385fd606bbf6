#pragma once

namespace test {

// A display for window tests: the one the session has ($DISPLAY), else a private Xvfb server started
// for this process and stopped when it exits, else SDL's offscreen driver. Returns true when the
// window is on an X server (real input events go through it).
bool EnsureDisplay();

}  // namespace test
