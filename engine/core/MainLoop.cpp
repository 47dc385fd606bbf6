#include "engine/core/MainLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GlobalState.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {
namespace {

constexpr std::size_t kStageCount = static_cast<std::size_t>(LoopStage::EndOfFrame) + 1;

// Kept sorted by order, then id: an added hook goes after those of its order, and ids only grow.
struct Hook {
    MainLoop::HookId id;
    int order;
    std::shared_ptr<const std::function<void()>> call;  // shared: a running hook may remove itself
};

struct LoopState {
    std::array<std::vector<Hook>, kStageCount> hooks;
    MainLoop::HookId nextId = 1;
    double accumulator = 0.0;
    int fixedStepsLastFrame = 0;
};

LoopState& State() {
    static LoopState state;
    return state;
}

GlobalResetRegistrar resetLoop(ResetOrder::Engine, [] { MainLoop::Reset(); });

std::vector<Hook>& HooksOf(LoopStage stage) {
    return State().hooks[static_cast<std::size_t>(stage)];
}

// Hooks may add or remove hooks. The walk calls the hooks that were there when it began, in list
// order: after each call it finds its place again by (order, id), so a hook removed meanwhile is not
// called and skips nobody, and a hook added meanwhile (a newer id) starts with the next run.
void RunHooks(LoopStage stage, bool beforeBehaviours, bool all) {
    auto& list = HooksOf(stage);
    const MainLoop::HookId firstAdded = State().nextId;
    std::size_t i = 0;
    while (i < list.size()) {
        const Hook& hook = list[i];
        if (hook.id >= firstAdded || !(all || (hook.order < 0) == beforeBehaviours)) {
            ++i;
            continue;
        }
        const MainLoop::HookId id = hook.id;
        const int order = hook.order;
        const auto call = hook.call;
        SceneRuntime::GuardCall(*call);
        if (i < list.size() && list[i].id == id) {
            ++i;
            continue;
        }
        i = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), std::pair{order, id},
                                                      [](const std::pair<int, MainLoop::HookId>& key, const Hook& h) {
                                                          return key.first < h.order ||
                                                                 (key.first == h.order && key.second < h.id);
                                                      }) -
                                     list.begin());
    }
}

void RunStage(LoopStage stage, void (*behaviours)()) {
    RunHooks(stage, true, false);
    behaviours();
    RunHooks(stage, false, false);
}

void RunFixedSteps(float scaledDelta) {
    LoopState& s = State();
    s.accumulator += scaledDelta;
    const float step = Time::fixedDeltaTime();
    // Never run more steps than the maximum delta allows, even after a time-scale jump.
    const int maxSteps = std::max(1, static_cast<int>(std::lround(Time::maximumDeltaTime() / step)) + 1);
    int steps = 0;
    while (s.accumulator + 1e-6 >= step && steps < maxSteps) {
        s.accumulator -= step;
        ++steps;
        TimeControl::BeginFixedStep();
        RunStage(LoopStage::FixedUpdate, &SceneRuntime::RunFixedUpdate);
        RunHooks(LoopStage::PhysicsStep, false, true);
        TimeControl::EndFixedStep();
    }
    if (steps == maxSteps) {
        s.accumulator = std::min<double>(s.accumulator, step);
    }
    s.fixedStepsLastFrame = steps;
}

}  // namespace

MainLoop::HookId MainLoop::AddHook(LoopStage stage, int order, std::function<void()> hook) {
    LoopState& s = State();
    auto& list = HooksOf(stage);
    const HookId id = s.nextId++;
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.order; });
    list.insert(at, Hook{id, order, std::make_shared<const std::function<void()>>(std::move(hook))});
    return id;
}

void MainLoop::RemoveHook(HookId id) {
    for (auto& list : State().hooks) {
        std::erase_if(list, [id](const Hook& h) { return h.id == id; });
    }
}

void MainLoop::RunFrame(const PlatformFrame& frame) {
    if (frame.focusChanged) {
        Application::SetFocused(*frame.focusChanged);
        SceneRuntime::BroadcastApplicationFocus(*frame.focusChanged);
    }
    if (frame.pauseChanged) {
        SceneRuntime::BroadcastApplicationPause(*frame.pauseChanged);
    }
    if (frame.quitRequested) {
        Application::Quit();
    }
    const float scaledDelta = TimeControl::BeginFrame(frame.deltaSeconds);
    RunFixedSteps(scaledDelta);
    RunStage(LoopStage::Update, &SceneRuntime::RunUpdate);
    RunHooks(LoopStage::Tasks, false, true);
    RunStage(LoopStage::LateUpdate, &SceneRuntime::RunLateUpdate);
    RunHooks(LoopStage::Render, false, true);
    SceneRuntime::FlushDestroyed();
    RunHooks(LoopStage::EndOfFrame, false, true);
}

int64_t MainLoop::Run(PlatformBackend& backend, int64_t maxFrames) {
    int64_t frames = 0;
    while (!Application::quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        RunOneFrame(backend);
        ++frames;
    }
    Shutdown();
    return frames;
}

void MainLoop::RunOneFrame(PlatformBackend& backend) {
    PlatformFrame frame = backend.BeginFrame();
    frame.quitRequested = frame.quitRequested || QuitSignals::Received();
    RunFrame(frame);
    backend.EndFrame();
}

void MainLoop::Shutdown() {
    Application::SetQuitting();
    SceneRuntime::BroadcastApplicationQuit();
    SceneRuntime::DestroyAll();
}

void MainLoop::Step(int frames, double deltaSeconds) {
    for (int i = 0; i < frames; ++i) {
        PlatformFrame frame;
        frame.deltaSeconds = deltaSeconds;
        RunFrame(frame);
    }
}

int MainLoop::fixedStepsLastFrame() {
    return State().fixedStepsLastFrame;
}

void MainLoop::Reset() {
    LoopState& s = State();
    s.accumulator = 0.0;
    s.fixedStepsLastFrame = 0;
    // Hooks belong to engine services that live for the process; they are kept.
}

}  // namespace engine
