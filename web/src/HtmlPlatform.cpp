/*
 * Turns browser events on a canvas into input the engine reads once per frame, and installs a
 * WebGL 2 render device on that canvas. The constructor registers the callbacks with `this` as
 * their user data; they translate each mouse, touch or key event and append it to one queue.
 * BeginFrame refits the canvas, then hands the queue to engine::Input in arrival order and empties
 * it. Visibility takes a separate path: it sets a single pending focus value, and hiding the page
 * also runs the handler at once instead of waiting for a frame.
 */
#include "web/src/HtmlPlatform.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlDevice.h"

namespace web {
namespace {

HtmlPlatform& Of(void* user) {
    return *static_cast<HtmlPlatform*>(user);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    const engine::PointerPhase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? engine::PointerPhase::Down
                                       : type == EMSCRIPTEN_EVENT_MOUSEUP ? engine::PointerPhase::Up
                                                                          : engine::PointerPhase::Move;
    // Mouse ids are negative, -1 for left, -2 for right and -3 for middle, so they never meet a
    // touch id, which is zero or more. A plain move carries button 0 and so goes under -1.
    const int id = e->button == 2 ? -2 : e->button == 1 ? -3 : -1;
    Of(user).QueuePointer(id, phase, e->targetX, e->targetY);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    const engine::PointerPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? engine::PointerPhase::Down
                                       : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? engine::PointerPhase::Move
                                                                            : engine::PointerPhase::Up;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = e->touches[i];
        // The list also holds fingers that did not cause this event; reporting them would repeat
        // their phase.
        if (touch.isChanged) {
            // The mask clears the sign bit, keeping touch ids out of the mouse's negative range.
            Of(user).QueuePointer(static_cast<int>(touch.identifier & 0x7fffffff), phase, touch.targetX, touch.targetY);
        }
    }
    return EM_TRUE;  // no emulated mouse events after the touch
}

engine::KeyCode KeyOf(const char* code) {
    const std::string name(code);
    if (name.size() == 6 && name.rfind("Digit", 0) == 0 && name[5] >= '0' && name[5] <= '9') {
        // Relies on Alpha1 to Alpha9 being consecutive: "Digit3" gives Alpha1 + 2. Zero is mapped
        // by itself.
        return name[5] == '0'
                   ? engine::KeyCode::Alpha0
                   : static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + (name[5] - '1'));
    }
    return name == "Escape"  ? engine::KeyCode::Escape
           : name == "Space" ? engine::KeyCode::Space
                             : engine::KeyCode::None;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    const engine::KeyCode key = KeyOf(e->code);
    if (key == engine::KeyCode::None || e->repeat) {
        // Returning false leaves the browser's own action for the key in place.
        return EM_FALSE;
    }
    Of(user).QueueKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

// WebGL clears depth with a float only.
void ClearDepth(double depth) {
    glClearDepthf(static_cast<GLfloat>(depth));
}

// Looks up GL entry points for GlDevice, swapping in the wrapper above for the double-precision
// glClearDepth.
void* GlFunction(const char* name) {
    if (std::strcmp(name, "glClearDepth") == 0) {
        return reinterpret_cast<void*>(&ClearDepth);
    }
    return emscripten_webgl_get_proc_address(name);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    if (e->hidden) {
        Of(user).PageHidden();
    } else {
        Of(user).QueueFocus(true);
    }
    return EM_FALSE;
}

}  // namespace

HtmlPlatform::HtmlPlatform(const char* canvas) : canvas(canvas) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // pictures of the page read what was drawn
    context = emscripten_webgl_create_context(canvas, &attributes);
    if (context <= 0) {
        throw std::runtime_error("the browser gives no WebGL 2 context");
    }
    // The context must be current before GlDevice is built, since GL calls act on the current
    // context.
    emscripten_webgl_make_context_current(context);
    FitCanvas();
    engine::RenderDevice::SetCurrent(std::make_unique<engine::gl::GlDevice>(GlFunction));
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

HtmlPlatform::~HtmlPlatform() {
    // The callbacks hold a raw `this`, so they go first. The device is dropped while its context
    // still exists.
    emscripten_html5_remove_all_event_listeners();
    engine::RenderDevice::SetCurrent(nullptr);
    engine::Screen::ClearNativeResolution();
    emscripten_webgl_destroy_context(context);
}

void HtmlPlatform::FitCanvas() {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(canvas, &width, &height);
    layout = {width, height, emscripten_get_device_pixel_ratio()};
    const engine::PixelSize size = engine::CanvasPixels(layout);
    // Setting a canvas's size clears its drawing buffer, even to the same size, so this runs only
    // on a change.
    if (size.width != pixels.width || size.height != pixels.height || engine::Screen::width() != size.width) {
        pixels = size;
        emscripten_set_canvas_element_size(canvas, size.width, size.height);
        engine::Screen::SetNativeResolution(size.width, size.height);
    }
}

void HtmlPlatform::QueuePointer(int id, engine::PointerPhase phase, double cssX, double cssY) {
    Event event;
    event.pointer = {id, phase, engine::CanvasToScreen(cssX, cssY, layout, pixels)};
    events.push_back(event);
}

void HtmlPlatform::PageHidden() {
    // Set before the handler runs, so that a frame run inside it already reports the focus loss.
    focus = false;
    if (onHidden) {
        onHidden();
    }
}

void HtmlPlatform::QueueKey(engine::KeyCode key, bool down) {
    Event event;
    event.key = true;
    event.code = key;
    event.down = down;
    events.push_back(event);
}

engine::PlatformFrame HtmlPlatform::BeginFrame() {
    engine::PlatformFrame frame;
    const double now = emscripten_get_now();
    // The first frame has no earlier time and counts as 1/60 s; later, 1000 ms to 1020 ms gives
    // 0.02.
    frame.deltaSeconds = lastMilliseconds > 0.0 ? (now - lastMilliseconds) / 1000.0 : 1.0 / 60.0;
    lastMilliseconds = now;
    frame.focusChanged = focus;
    // Each change is reported once; of several between two frames, the last one wins.
    focus.reset();
    engine::Input::BeginFrame();
    FitCanvas();
    for (const Event& event : events) {
        if (event.key) {
            engine::Input::InjectKey(event.code, event.down);
        } else {
            engine::Input::InjectPointer(event.pointer);
        }
    }
    events.clear();
    return frame;
}

}  // namespace web
