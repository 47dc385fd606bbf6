#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/platform/CanvasFit.h"
#include "engine/platform/Input.h"

namespace web {

// The page's canvas as the game's window, over emscripten's html5 API: a WebGL 2 context installed
// as the render device, mouse and touch as pointer reports, keys 1-8, the page's visibility as focus.
// Each frame the drawing buffer follows the canvas's CSS size times the device pixel ratio.
class HtmlPlatform final : public engine::PlatformBackend {
public:
    // Throws std::runtime_error when the browser gives no WebGL 2 context.
    explicit HtmlPlatform(const char* canvas);
    ~HtmlPlatform() override;
    HtmlPlatform(const HtmlPlatform&) = delete;
    HtmlPlatform& operator=(const HtmlPlatform&) = delete;

    engine::PlatformFrame BeginFrame() override;
    bool isHeadless() const override { return false; }

    // Called by the browser's event callbacks.
    void QueuePointer(int id, engine::PointerPhase phase, double cssX, double cssY);
    void QueueKey(engine::KeyCode key, bool down);
    void QueueFocus(bool focused) { focus = focused; }
    // The page went out of sight: a phone's browser may end it without another frame.
    void PageHidden();
    // Runs when the page is hidden, after the focus loss was queued (the host runs a frame at once,
    // so the game saves, and flushes the save to the browser's storage).
    void SetHiddenHandler(std::function<void()> handler) { onHidden = std::move(handler); }

private:
    struct Event {
        bool key = false;
        engine::KeyCode code = engine::KeyCode::None;
        bool down = false;
        engine::PointerInput pointer;
    };
    void FitCanvas();

    const char* canvas;
    int context = 0;
    engine::CanvasLayout layout;
    engine::PixelSize pixels;
    std::vector<Event> events;
    std::optional<bool> focus;
    std::function<void()> onHidden;
    double lastMilliseconds = 0.0;
};

}  // namespace web
