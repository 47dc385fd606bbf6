#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

// Stages of one frame that engine services hook into. Stages that also walk behaviours (FixedUpdate,
// Update, LateUpdate) run hooks with a negative order before the behaviours and the rest after them.
enum class LoopStage {
    FixedUpdate,  // once per fixed step: behaviours' physics-step callbacks
    PhysicsStep,  // once per fixed step, after FixedUpdate: world step, then contact callbacks
    Update,
    Tasks,       // task continuations polled once per frame
    LateUpdate,  // tweens, camera brain
    Render,
    EndOfFrame,  // after the destroyed objects are freed
};

// What the platform reports for one frame.
struct PlatformFrame {
    double deltaSeconds = 0.0;  // raw seconds since the previous frame
    bool quitRequested = false;
    std::optional<bool> focusChanged;  // set when focus was gained or lost
    std::optional<bool> pauseChanged;
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // Pumps the platform's events (input, focus, quit) and measures the frame.
    virtual PlatformFrame BeginFrame() = 0;
    virtual void EndFrame() {}
    virtual bool isHeadless() const = 0;
};

// The engine's player loop. Per frame, in this order:
//   platform events (input, focus, quit)
//   → time (delta clamped to the maximum delta, times the time scale; unscaled kept)
//   → fixed steps (0.02 s each while the accumulator allows: behaviours' FixedUpdate, then the
//     PhysicsStep hooks: world step, then trigger and collision callbacks)
//   → update (framework managers first by execution order, then the game's behaviours)
//   → task continuations
//   → late update (behaviours' LateUpdate, tweens, camera brain)
//   → render
//   → destroyed objects freed, EndOfFrame hooks.
class MainLoop {
public:
    using HookId = int;

    static HookId AddHook(LoopStage stage, int order, std::function<void()> hook);
    static void RemoveHook(HookId id);

    // Runs one frame with `frame` as the platform's report.
    static void RunFrame(const PlatformFrame& frame);
    // Runs frames until the application quits or `maxFrames` frames ran (0: no limit). Returns the
    // number of frames run. Calls OnApplicationQuit and destroys every object before returning.
    static int64_t Run(PlatformBackend& backend, int64_t maxFrames = 0);
    // One frame of Run: the backend's frame (with a termination signal as a quit), then its end.
    static void RunOneFrame(PlatformBackend& backend);
    // What Run does when its loop ends: the quit announced to every behaviour, then every object
    // destroyed (so systems save and let go as a quitting game does).
    static void Shutdown();
    // Convenience for tests and tools: `frames` frames of `deltaSeconds` each, no platform.
    static void Step(int frames = 1, double deltaSeconds = 1.0 / 60.0);

    static int fixedStepsLastFrame();
    static void Reset();
};

}  // namespace engine
