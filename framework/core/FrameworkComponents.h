#pragma once

#include <cstddef>

namespace framework {

// The framework managers of the running application. Game code holds typed handles to them
// (game::Framework) but sits in a layer whose headers may not see every manager type, so each
// manager registers the address of its own most-derived manager class under its kind and the
// handle owner converts that address back to the same class.
enum class FrameworkComponentKind {
    Base,
    Scene,
    Resource,
    Event,
    Sound,
    Entity,
    UI,
    Procedure,
};

inline constexpr std::size_t kFrameworkComponentKindCount = 8;

class FrameworkComponents {
public:
    // Called for every manager that unregisters; handle owners drop copies of the address.
    using UnregisterListener = void (*)(FrameworkComponentKind kind, void* component);

    // `component` is the manager's `this` converted from its own manager class (for example
    // `static_cast<void*>(static_cast<EventComponent*>(this))`). A second manager of a kind that is
    // registered raises GameFrameworkException "Game framework component '<kind>' already exists.".
    static void Register(FrameworkComponentKind kind, void* component);
    // Does nothing unless `component` is the registered one.
    static void Unregister(FrameworkComponentKind kind, void* component);
    // The registered manager's address, or nullptr.
    static void* Find(FrameworkComponentKind kind);
    template <class T>
    static T* Find(FrameworkComponentKind kind) {
        return static_cast<T*>(Find(kind));
    }

    static void SetUnregisterListener(UnregisterListener listener);
    static const char* KindName(FrameworkComponentKind kind);
    static void Reset();
};

// Registers a manager for its lifetime; a manager holds one as a member.
class FrameworkComponentRegistration {
public:
    FrameworkComponentRegistration(FrameworkComponentKind kind, void* component);
    ~FrameworkComponentRegistration();
    FrameworkComponentRegistration(const FrameworkComponentRegistration&) = delete;
    FrameworkComponentRegistration& operator=(const FrameworkComponentRegistration&) = delete;

private:
    FrameworkComponentKind kind_;
    void* component_;
};

}  // namespace framework
