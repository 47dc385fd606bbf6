/*
 * Holds one untyped address per manager kind in a single process-wide registry. A manager's
 * FrameworkComponentRegistration member fills the slot when it is built and empties it when it is
 * destroyed; Find reads the slot in between. A single listener hears of each slot that Unregister
 * empties.
 */
#include "framework/core/FrameworkComponents.h"

#include <array>
#include <string>

#include "engine/core/GlobalState.h"
#include "framework/core/GameFrameworkException.h"

namespace framework {
namespace {

struct Registry {
    std::array<void*, kFrameworkComponentKindCount> components{};
    FrameworkComponents::UnregisterListener listener = nullptr;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
Registry& State() {
    static Registry registry;
    return registry;
}

// The managers unregister when their scene objects go; this only forgets what a test left behind.
engine::GlobalResetRegistrar resetComponents(engine::ResetOrder::Framework, [] { FrameworkComponents::Reset(); });

// Enum values are array positions: Procedure is 7, the last of the 8 slots. A new kind needs a
// larger kFrameworkComponentKindCount.
std::size_t Index(FrameworkComponentKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

void FrameworkComponents::Register(FrameworkComponentKind kind, void* component) {
    void*& slot = State().components[Index(kind)];
    // Registering the same address again changes nothing; only a different one is refused.
    if (slot && slot != component) {
        throw GameFrameworkException(std::string("Game framework component '") + KindName(kind) + "' already exists.");
    }
    slot = component;
}

void FrameworkComponents::Unregister(FrameworkComponentKind kind, void* component) {
    Registry& r = State();
    void*& slot = r.components[Index(kind)];
    // After a Reset the slot is empty or holds a successor, so an older manager destroyed later
    // changes nothing and the listener is not called.
    if (!component || slot != component) {
        return;
    }
    // Emptied before the listener runs, so a Find from inside it already gives nullptr.
    slot = nullptr;
    if (r.listener) {
        r.listener(kind, component);
    }
}

void* FrameworkComponents::Find(FrameworkComponentKind kind) {
    return State().components[Index(kind)];
}

void FrameworkComponents::SetUnregisterListener(UnregisterListener listener) {
    State().listener = listener;
}

const char* FrameworkComponents::KindName(FrameworkComponentKind kind) {
    switch (kind) {
        case FrameworkComponentKind::Base:
            return "Base";
        case FrameworkComponentKind::Scene:
            return "Scene";
        case FrameworkComponentKind::Resource:
            return "Resource";
        case FrameworkComponentKind::Event:
            return "Event";
        case FrameworkComponentKind::Sound:
            return "Sound";
        case FrameworkComponentKind::Entity:
            return "Entity";
        case FrameworkComponentKind::UI:
            return "UI";
        case FrameworkComponentKind::Procedure:
            return "Procedure";
    }
    return "?";
}

void FrameworkComponents::Reset() {
    // The listener belongs to code that lives for the process; it is kept.
    State().components.fill(nullptr);
}

FrameworkComponentRegistration::FrameworkComponentRegistration(FrameworkComponentKind kind, void* component)
    : kind_(kind), component_(component) {
    // If this throws, the destructor never runs, and the manager that holds the slot keeps it.
    FrameworkComponents::Register(kind, component);
}

FrameworkComponentRegistration::~FrameworkComponentRegistration() {
    FrameworkComponents::Unregister(kind_, component_);
}

}  // namespace framework
