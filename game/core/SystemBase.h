#pragma once

#include <memory>
#include <utility>

#include "game/core/SystemPriority.h"
#include "game/core/UniqueIdGenerator.h"

namespace game {

class SystemEntry;

// A game system: a plain object, one per system type at a time, registered with the kernel
// (SystemEntry) from its creation until it is removed, and ticked once per frame meanwhile.
// Make one with SystemBase::Create<T>(...); the kernel owns it from then on and frees it when a
// tick walk unlinks it after removal. Concrete systems derive from SystemOf<T> (below).
class SystemBase {
public:
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;
    virtual ~SystemBase() = default;

    // Builds T (members and constructor body), registers it, which runs OnEnable, then calls
    // OnCreated. A system of the same id already registered raises GameLogicException
    // "重复添加System. type " + T's short name; the new one is then freed and nothing changes.
    // SystemEntry must exist.
    template <class T, class... Args>
    static T* Create(Args&&... args) {
        std::unique_ptr<T> system(new T(std::forward<Args>(args)...));
        T* raw = system.get();
        Register(std::move(system));
        static_cast<SystemBase*>(raw)->OnCreated();
        return raw;
    }

    virtual int ID() const = 0;
    virtual int Priority() const { return priority; }
    // True from registration until removal.
    bool Available() const { return available; }

    // Removes this system from the kernel; it is not ticked again and is freed by the next tick.
    void RemoveSelf();

protected:
    SystemBase() = default;
    // Only for the few systems that must tick before the common ones.
    explicit SystemBase(int priority) : priority(priority) {}

    // Every frame while registered: the frame's scaled and unscaled delta, in seconds.
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // On registration. Overrides call the base first.
    virtual void OnEnable() { available = true; }
    // On removal. Overrides call the base first.
    virtual void OnDisable() { available = false; }
    // After registration and OnEnable: the rest of a system's construction (subscriptions...).
    virtual void OnCreated() {}

private:
    friend class SystemEntry;
    static void Register(std::unique_ptr<SystemBase> system);

    int priority = SystemPriority::Common;
    bool available = true;
};

// Gives a concrete system its UniqueId, its ID() and its static Get(), in one line:
//     class LevelTimerSystem final : public SystemOf<LevelTimerSystem> { ... };
// `Base` is an abstract system between SystemBase and the concrete one (for example a car-change
// system base); its constructors are inherited.
template <class Self, class Base = SystemBase>
class SystemOf : public Base {
public:
    using Base::Base;

    // Taken from UniqueIdGenerator the first time the type is used.
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    // The registered system of this type, or nullptr when there is none.
    static Self* Get();

    // Final: a system found under this id is a Self, so Get() needs no checked cast.
    int ID() const final { return UniqueId(); }
};

}  // namespace game

#include "game/core/SystemEntry.h"

namespace game {

template <class Self, class Base>
Self* SystemOf<Self, Base>::Get() {
    return static_cast<Self*>(SystemEntry::GetSystem(UniqueId()));
}

}  // namespace game
