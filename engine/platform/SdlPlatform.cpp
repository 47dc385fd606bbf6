/*
 * Opens an OpenGL window through SDL, installs the render device on its context and handles the
 * start and end of a frame. BeginFrame measures the frame time, clears Input's last frame and then
 * turns queued SDL events into Input calls, with positions scaled to drawable pixels and y
 * pointing up. EndFrame presents and, where neither vsync nor a fixed step rules the pace, sleeps
 * for what is left of the frame. The window and context are owned here and released in the
 * destructor.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Backends.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
namespace {

KeyCode KeyOf(SDL_Keycode key) {
    if (key >= SDLK_1 && key <= SDLK_9) {
        // SDL's digit keycodes and Alpha1 to Alpha9 both run in sequence, so SDLK_3 gives Alpha1 +
        // 2, which is Alpha3. Zero comes before 1 in SDL but after Alpha9 in KeyCode, hence its
        // own case.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (key - SDLK_1));
    }
    switch (key) {
        case SDLK_0:
            return KeyCode::Alpha0;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_m:
            return KeyCode::M;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while Input expects -2 for right and -3 for
// middle, so negating the number would swap them.
int MouseId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return -1;
    }
}

}  // namespace

bool SdlPlatform::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A driver named outright is taken at its word, even one that needs no display; an empty
    // variable counts as unset.
    if (driver && *driver) {
        return true;
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

SdlPlatform::SdlPlatform(const WindowOptions& options) : targetFrameRate_(options.targetFrameRate) {
    // SDL would turn SIGTERM and SIGINT into a quit event that only a polled frame sees, so a long
    // load ignored them: the signals keep their own handling (QuitSignals, or the default).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    }
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, options.width), std::max(1, options.height), flags);
    if (!window) {
        // Copied before the clean-up, as further SDL calls can overwrite the error text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + reason);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no OpenGL 3.3 core context: " + reason);
    }
    window_ = window;
    context_ = context;
    // Stays false when the driver refuses the interval, which leaves the pacing to EndFrame's
    // limiter.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    try {
        RenderDevice::SetCurrent(std::make_unique<gl::GlDevice>(
            [](const char* name) { return reinterpret_cast<void*>(SDL_GL_GetProcAddress(name)); }));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so context, window and
        // subsystems are released by hand here, in reverse order of creation.
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    Screen::SetNativeResolution(w, h);
}

SdlPlatform::~SdlPlatform() {
    // GPU objects go with the context.
    RenderDevice::SetCurrent(nullptr);
    Screen::ClearNativeResolution();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    if (w != Screen::width() || h != Screen::height()) {
        Screen::SetNativeResolution(w, h);
    }
}

PlatformFrame SdlPlatform::BeginFrame() {
    PlatformFrame frame;
    const auto now = Clock::now();
    if (fixedDelta_ > 0.0) {
        frame.deltaSeconds = fixedDelta_;
    } else {
        // No earlier time exists on the first frame, so it gets a nominal 1/60 s.
        frame.deltaSeconds = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
    }
    started_ = true;
    // Kept current under a fixed step as well, so going back to the wall clock does not yield one
    // huge delta.
    last_ = now;
    frameStart_ = now;

    // Has to come before the polling below, or the edges and reports gathered there would be wiped
    // before the game reads them.
    Input::BeginFrame();
    auto* window = static_cast<SDL_Window*>(window_);
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    UpdateScreenSize();
    // Mouse positions come in window units, which on high-DPI displays can be larger than pixels:
    // a 540x960 window with a 1080x1920 drawable gives a factor of 2, and (100, 100) becomes (200,
    // 1720).
    const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, windowW));
    const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, windowH));
    auto toScreen = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                frame.quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) frame.focusChanged = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) frame.focusChanged = false;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!event.key.repeat) {
                    Input::InjectKey(KeyOf(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also makes mouse events out of touches; these are skipped because the finger
                // events below already report them.
                if (event.button.which != SDL_TOUCH_MOUSEID) {
                    Input::InjectPointer({MouseId(event.button.button),
                                          event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                          toScreen(event.button.x, event.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    Input::InjectPointer({-1, PointerPhase::Move, toScreen(event.motion.x, event.motion.y)});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                        : PointerPhase::Move;
                // Finger positions are fractions of the window from the top-left corner: y 0.25 at
                // height 960 becomes 720.
                const Vector2 position(event.tfinger.x * static_cast<float>(Screen::width()),
                                       (1.0f - event.tfinger.y) * static_cast<float>(Screen::height()));
                // SDL's finger ids are 64-bit and negative ids mean mouse buttons in Input, so the
                // low 31 bits are kept to give a non-negative int.
                Input::InjectPointer({static_cast<int>(event.tfinger.fingerId & 0x7fffffff), phase, position});
                break;
            }
            default:
                break;
        }
    }
    return frame;
}

void SdlPlatform::EndFrame() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    // With vsync the swap itself paces the frame, and under a fixed step frames run as fast as
    // they can.
    if (vsync_ || fixedDelta_ > 0.0) {
        return;
    }
    SleepRestOfFrame(frameStart_, targetFrameRate_);
}

}  // namespace engine
