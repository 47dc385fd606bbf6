#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/scene/Behaviour.h"

namespace game {

class SystemBase;

// A system whose update keeps raising the same error.
struct SystemFailure {
    std::string system;   // short class name
    std::string message;  // the exception's text
    int frames = 0;       // consecutive frames it was raised in
    float seconds = 0;    // unscaled seconds those frames took
};

// The system kernel: the registry of game systems and their per-frame tick. One instance, in the
// start scene, created before any system and kept for the whole run.
//
// Tick order is priority, then creation. A removed system leaves the id map at once but stays in
// the tick list, unavailable, until the next walk reaches it; the walk unlinks and frees it. So the
// walk never sees its list change under it and removal allocates and frees nothing.
class SystemEntry : public engine::Behaviour {
public:
    SystemEntry();
    ~SystemEntry() override;

    int ExecutionOrder() const override;

    // The kernel, or nullptr; set when the object is created.
    static SystemEntry* Instance();

    // Registers `system` (made by SystemBase::Create): raises GameLogicException
    // "重复添加System. type " + short class name when an available system has its id; else inserts
    // it before the first system of strictly greater priority and calls its OnEnable. Without a
    // kernel raises GameLogicException as well.
    static void AddSystem(std::unique_ptr<SystemBase> system);
    // OnDisable, then out of the id map. Nothing for an id that is not registered.
    static void RemoveSystem(int systemID);
    static void RemoveSystem(SystemBase* system);
    // nullptr when the kernel is gone or being destroyed, or when ContainSystem is false.
    static SystemBase* GetSystem(int systemID);
    static bool ContainSystem(int systemID);
    static void RefreshSystemNames() {}

    // Nodes of the tick list, removed-but-not-yet-unlinked ones included.
    static std::size_t LinkedSystemCount();

    // Each system's update is guarded as the main loop guards a behaviour: an exception is logged
    // and the next system ticks. The same error again in the next frame is not logged again; a
    // reminder with the count goes out once per RepeatLogSeconds, so a broken system cannot flood
    // the log. This is the failure raised in every frame for at least StuckSeconds (the oldest,
    // when several are), or nothing.
    static constexpr float RepeatLogSeconds = 1.0f;
    static constexpr float StuckSeconds = 1.0f;
    static std::optional<SystemFailure> StuckFailure();

    // While set, disabling or destroying the kernel raises no error: the application or a global
    // reset is tearing the scene down. Global resets set and clear it themselves.
    static void SetTeardown(bool tearingDown);

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReportShutdown();
    void UpdateGuarded(SystemBase& system);

    struct Repeats {
        SystemFailure failure;
        std::int64_t lastFrame = -1;
        float sinceLogged = 0;  // unscaled seconds since the error was last written
        int unlogged = 0;       // repeats since then
    };

    std::unordered_map<int, SystemBase*> systemDic;
    std::list<std::unique_ptr<SystemBase>> systemLinkedList;
    std::unordered_map<const SystemBase*, Repeats> failures;
    bool shutdownReported = false;
};

}  // namespace game
