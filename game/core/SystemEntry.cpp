#include "game/core/SystemEntry.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Time.h"
#include "framework/core/ExecutionOrder.h"
#include "game/core/Exceptions.h"
#include "game/core/SystemBase.h"

namespace game {
namespace {

SystemEntry*& Current() {
    static SystemEntry* instance = nullptr;
    return instance;
}

bool& Teardown() {
    static bool tearingDown = false;
    return tearingDown;
}

// The scene reset destroys the kernel; that is not the misuse the kernel's error reports.
engine::GlobalResetRegistrar beginKernelTeardown(engine::ResetOrder::SceneObjects,
                                                 [] { SystemEntry::SetTeardown(true); });
engine::GlobalResetRegistrar endKernelTeardown(engine::ResetOrder::Game, [] { SystemEntry::SetTeardown(false); });

// The kernel unless it is gone or waiting to be freed at the end of the frame.
SystemEntry* LiveKernel() {
    SystemEntry* kernel = Current();
    const bool destroyed = kernel && (kernel->isDestroyed() || kernel->gameObject()->isDestroyed());
    return destroyed ? nullptr : kernel;
}

}  // namespace

SystemEntry::SystemEntry() {
    // The latest kernel built becomes the current one; the destructor and OnDestroy clear the
    // pointer only while it is still their own.
    Current() = this;
}

SystemEntry::~SystemEntry() {
    if (Current() == this) {
        Current() = nullptr;
    }
    // Systems freed now find no kernel: a system that looks itself up while going gets nullptr.
    systemDic.clear();
    systemLinkedList.clear();
}

int SystemEntry::ExecutionOrder() const {
    return framework::ExecutionOrder::SystemEntry;
}

SystemEntry* SystemEntry::Instance() {
    return Current();
}

void SystemEntry::AddSystem(std::unique_ptr<SystemBase> system) {
    if (!system) {
        return;
    }
    SystemEntry* kernel = LiveKernel();
    if (!kernel) {
        const SystemBase& added = *system;
        throw GameLogicException("SystemEntry does not exist: create it before any system. type " +
                                 ShortTypeName(typeid(added)));
    }
    const int id = system->ID();
    if (ContainSystem(id)) {
        const SystemBase& added = *system;
        throw GameLogicException("重复添加System. type " + ShortTypeName(typeid(added)));
    }
    SystemBase* raw = system.get();
    kernel->systemDic[id] = raw;
    auto& list = kernel->systemLinkedList;
    auto at = list.begin();
    while (at != list.end() && (*at)->Priority() <= raw->Priority()) {
        ++at;
    }
    list.insert(at, std::move(system));
    raw->available = true;
    raw->OnEnable();
}

void SystemEntry::RemoveSystem(int systemID) {
    if (!ContainSystem(systemID)) {
        return;
    }
    SystemEntry* kernel = LiveKernel();
    auto it = kernel->systemDic.find(systemID);
    SystemBase* system = it->second;
    // Out of the map before OnDisable runs, so a lookup from there finds nothing, a second removal
    // does nothing, and the id is free for a successor while this object still waits in the list.
    kernel->systemDic.erase(it);
    // Cleared here as well, so an override that forgets the base call still leaves the tick list.
    system->available = false;
    system->OnDisable();
}

void SystemEntry::RemoveSystem(SystemBase* system) {
    if (system) {
        RemoveSystem(system->ID());
    }
}

SystemBase* SystemEntry::GetSystem(int systemID) {
    SystemEntry* kernel = LiveKernel();
    if (!kernel) {
        return nullptr;
    }
    auto it = kernel->systemDic.find(systemID);
    return it != kernel->systemDic.end() && it->second->Available() ? it->second : nullptr;
}

bool SystemEntry::ContainSystem(int systemID) {
    SystemEntry* kernel = LiveKernel();
    if (!kernel) {
        return false;
    }
    auto it = kernel->systemDic.find(systemID);
    return it != kernel->systemDic.end() && it->second->Available();
}

std::size_t SystemEntry::LinkedSystemCount() {
    SystemEntry* kernel = Current();
    return kernel ? kernel->systemLinkedList.size() : 0;
}

void SystemEntry::SetTeardown(bool tearingDown) {
    Teardown() = tearingDown;
}

void SystemEntry::Update() {
    auto& list = systemLinkedList;
    for (auto it = list.begin(); it != list.end();) {
        SystemBase* system = it->get();
        if (!system->Available()) {
            // Records are keyed by address, so this one goes before the object is freed; otherwise
            // a new system at the same address would inherit its counts.
            failures.erase(system);
            it = list.erase(it);
            continue;
        }
        UpdateGuarded(*system);
        // Read after the call: a system created during it and placed behind this one ticks now.
        ++it;
    }
}

void SystemEntry::UpdateGuarded(SystemBase& system) {
    std::string message;
    try {
        system.OnUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        if (!failures.empty()) {
            failures.erase(&system);
        }
        return;
    } catch (...) {
        message = engine::DescribeException(std::current_exception());
    }
    const std::int64_t frame = engine::Time::frameCount();
    const float dt = engine::Time::unscaledDeltaTime();
    Repeats& repeats = failures[&system];
    if (repeats.lastFrame == frame - 1) {
        // Judged by failures in a row, whatever they say: a message that changes every frame (a
        // counter, an address) is as stuck as one that never does.
        ++repeats.failure.frames;
        repeats.failure.seconds += dt;
        repeats.sinceLogged += dt;
        ++repeats.unlogged;
        repeats.failure.message = message;  // the latest, for the log line and the stuck error
        if (repeats.sinceLogged >= RepeatLogSeconds) {
            engine::Debug::Write(engine::LogType::Exception, message + " (again in each of the last " +
                                                                 std::to_string(repeats.unlogged) + " frames, in " +
                                                                 repeats.failure.system + ")");
            repeats.sinceLogged = 0;
            repeats.unlogged = 0;
        }
    } else if (repeats.lastFrame != frame) {
        repeats = Repeats{SystemFailure{ShortTypeName(typeid(system)), message, 1, dt}};
        engine::Debug::Write(engine::LogType::Exception, message);
    }
    repeats.lastFrame = frame;
}

std::optional<SystemFailure> SystemEntry::StuckFailure() {
    SystemEntry* kernel = LiveKernel();
    if (!kernel) {
        return std::nullopt;
    }
    // Only failures recorded in the current frame qualify, so a call made before the kernel has
    // ticked in this frame finds nothing.
    const std::int64_t frame = engine::Time::frameCount();
    std::optional<SystemFailure> stuck;
    for (const auto& [system, repeats] : kernel->failures) {
        // A little slack: sixty frames of 1/60 s add up to just under one second in floats.
        if (repeats.lastFrame == frame && repeats.failure.seconds + 1e-3f >= StuckSeconds &&
            (!stuck || repeats.failure.frames > stuck->frames)) {
            stuck = repeats.failure;
        }
    }
    return stuck;
}

void SystemEntry::OnEnable() {
    shutdownReported = false;
}

void SystemEntry::OnDisable() {
    ReportShutdown();
}

void SystemEntry::OnDestroy() {
    // Cleared before ReportShutdown, because that call may throw.
    if (Current() == this) {
        Current() = nullptr;
    }
    ReportShutdown();
}

void SystemEntry::ReportShutdown() {
    // Comes before the early return, so the time scale goes back to 1 on quit and teardown too.
    engine::Time::SetTimeScale(1.0f);
    if (shutdownReported || Teardown() || engine::Application::isQuitting()) {
        return;
    }
    // Set before the throw, so an OnDestroy that follows OnDisable does not raise the error again;
    // OnEnable rearms it.
    shutdownReported = true;
    throw GameLogicException("非norva editor模式下，SystemEntry实例不应该被disable或者销毁");
}

}  // namespace game
