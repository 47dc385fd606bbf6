#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/MainLoop.h"

namespace engine {

// Window options.
struct WindowOptions {
    std::string title = "Racer";
    int width = 540;  // portrait by default
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    int targetFrameRate = 60;  // the frame limiter's rate when vsync is off or unavailable; 0: unlimited
    bool hidden = false;       // no visible window (pictures and benchmarks)
};

// The SDL2 window with its OpenGL 3.3 core context, installed as the render device. Each frame it
// pumps the window's events into Input (mouse and touch as pointer reports, keys), reports focus
// changes and quit, keeps Screen's size in step with the drawable, and presents at EndFrame, paced by
// vsync or, without it, by a frame limiter.
class SdlPlatform final : public PlatformBackend {
public:
    // Opens the window; throws std::runtime_error with SDL's reason when there is no display or no
    // OpenGL 3.3 context.
    explicit SdlPlatform(const WindowOptions& options);
    ~SdlPlatform() override;

    // Whether a window can be opened here ($DISPLAY, $WAYLAND_DISPLAY, or an SDL video driver set).
    static bool DisplayAvailable();

    PlatformFrame BeginFrame() override;
    void EndFrame() override;
    bool isHeadless() const override { return false; }

    bool vsync() const { return vsync_; }
    // Fixed frame time instead of the wall clock (pictures at exact game times, benchmarks).
    void SetFixedDelta(double seconds) { fixedDelta_ = seconds; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }

private:
    using Clock = std::chrono::steady_clock;
    void UpdateScreenSize();

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int targetFrameRate_ = 60;
    double fixedDelta_ = 0.0;
    bool started_ = false;
    Clock::time_point last_;
    Clock::time_point frameStart_;
};

}  // namespace engine
