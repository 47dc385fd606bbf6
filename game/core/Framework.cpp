/*
 * Keeps one process-wide record of the framework's managers, the current Framework instance, the
 * quit flag and the time source, and drives per-step calls to registered entities. Managers arrive
 * through the setters or are looked up in Start, and their slots are emptied when they unregister.
 * Entities sit in two sets owned by the instance, so adding one needs a live Framework, while the
 * static record outlasts it. Each fixed or late update reads the clock once and walks its set with
 * those values.
 */
#include "game/core/Framework.h"

#include <algorithm>
#include <array>

#include "engine/core/GlobalState.h"
#include "engine/core/Time.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/core/FrameworkComponents.h"
#include "game/core/Exceptions.h"

namespace game {
namespace {

using Kind = framework::FrameworkComponentKind;

// Capacity taken up front, not a limit: a set reallocates only when its list grows past this.
constexpr std::size_t kReservedSetEntities = 256;

// Holds functions rather than values, so every update reads the time of that moment.
constexpr Framework::Clock kEngineClock{&engine::Time::deltaTime, &engine::Time::unscaledDeltaTime,
                                        &engine::Time::fixedDeltaTime, &engine::Time::fixedUnscaledDeltaTime};

struct FrameworkState {
    Framework* instance = nullptr;
    // Indexed by FrameworkComponentKind; each holds the address of that kind's manager class.
    std::array<void*, framework::kFrameworkComponentKindCount> handles{};
    bool isApplicationQuitting = false;
    Framework::Clock clock = kEngineClock;
};

// Built on first call, so static initialisers can use it whatever order they run in.
FrameworkState& State() {
    static FrameworkState state;
    return state;
}

void*& Handle(Kind kind) {
    return State().handles[static_cast<std::size_t>(kind)];
}

// Clears the slot only if it still holds this manager; one that unregisters after being replaced
// must not wipe its successor.
void ForgetManager(Kind kind, void* component) {
    if (Handle(kind) == component) {
        Handle(kind) = nullptr;
    }
}

// Installed once for the process: handles never outlive their managers.
const bool listenerInstalled = [] {
    framework::FrameworkComponents::SetUnregisterListener(&ForgetManager);
    return true;
}();

engine::GlobalResetRegistrar resetFramework(engine::ResetOrder::Game, [] { Framework::Reset(); });

// The cast from void* is unchecked: T must be exactly the class whose address was stored for this
// kind, because a base or derived pointer may have a different address.
template <class T>
T* Get(Kind kind) {
    return static_cast<T*>(Handle(kind));
}

template <class T>
void Set(Kind kind, T* component) {
    Handle(kind) = static_cast<void*>(component);
}

}  // namespace

// The latest Framework built becomes the current one; an earlier instance keeps its own sets but
// the static functions no longer reach them.
Framework::Framework() {
    (void)listenerInstalled;
    State().instance = this;
}

// A newer instance may have taken over, so only the current one clears the pointer.
Framework::~Framework() {
    if (State().instance == this) {
        State().instance = nullptr;
    }
}

int Framework::ExecutionOrder() const {
    return framework::ExecutionOrder::Framework;
}

Framework* Framework::Instance() {
    return State().instance;
}

framework::BaseComponent* Framework::BaseComponent() {
    return Get<framework::BaseComponent>(Kind::Base);
}
void Framework::SetBaseComponent(framework::BaseComponent* c) {
    Set(Kind::Base, c);
}
framework::SceneComponent* Framework::SceneComponent() {
    return Get<framework::SceneComponent>(Kind::Scene);
}
void Framework::SetSceneComponent(framework::SceneComponent* c) {
    Set(Kind::Scene, c);
}
framework::ResourceComponent* Framework::ResourceComponent() {
    return Get<framework::ResourceComponent>(Kind::Resource);
}
void Framework::SetResourceComponent(framework::ResourceComponent* c) {
    Set(Kind::Resource, c);
}
framework::EventComponent* Framework::EventComponent() {
    return Get<framework::EventComponent>(Kind::Event);
}
void Framework::SetEventComponent(framework::EventComponent* c) {
    Set(Kind::Event, c);
}
framework::SoundComponent* Framework::SoundComponent() {
    return Get<framework::SoundComponent>(Kind::Sound);
}
void Framework::SetSoundComponent(framework::SoundComponent* c) {
    Set(Kind::Sound, c);
}
framework::EntityComponent* Framework::EntityComponent() {
    return Get<framework::EntityComponent>(Kind::Entity);
}
void Framework::SetEntityComponent(framework::EntityComponent* c) {
    Set(Kind::Entity, c);
}
framework::UIComponent* Framework::UiComponent() {
    return Get<framework::UIComponent>(Kind::UI);
}
void Framework::SetUiComponent(framework::UIComponent* c) {
    Set(Kind::UI, c);
}
framework::ProcedureComponent* Framework::ProcedureComponent() {
    return Get<framework::ProcedureComponent>(Kind::Procedure);
}
void Framework::SetProcedureComponent(framework::ProcedureComponent* c) {
    Set(Kind::Procedure, c);
}

bool Framework::IsApplicationQuitting() {
    return State().isApplicationQuitting;
}

// The pointer alone is not enough: the behaviour or its game object can already be marked
// destroyed while the instance is still recorded.
bool Framework::FrameworkActiviting() {
    Framework* instance = State().instance;
    return instance && !instance->isDestroyed() && !instance->gameObject()->isDestroyed();
}

// Null is ignored, but a missing Framework or a second add throws. Keeping entries unique means
// one removal is enough to end the calls.
void Framework::AddLateUpdateEntity(FrameworkEntityLogic* entity) {
    if (!entity) {
        return;
    }
    Framework* instance = State().instance;
    if (!instance) {
        throw GameLogicException("Framework does not exist: cannot add entity " + entity->name() +
                                 " to the late update set");
    }
    if (instance->lateUpdateEntities.Contains(entity)) {
        throw GameLogicException("重复添加entity" + entity->name() + " 到late update列表");
    }
    instance->lateUpdateEntities.Add(entity);
}

// Unlike adding, removing without a Framework is silently accepted, so entities torn down after it
// do not throw. The membership check also protects EntitySet::Remove, which expects the entity to
// be present.
void Framework::RemoveLateUpdateEntity(FrameworkEntityLogic* entity) {
    Framework* instance = State().instance;
    if (!entity || !instance) {
        return;
    }
    if (!instance->lateUpdateEntities.Contains(entity)) {
        throw GameLogicException("移除不在late update列表中的entity" + entity->name());
    }
    instance->lateUpdateEntities.Remove(entity);
}

void Framework::AddFixedUpdateEntity(FrameworkEntityLogic* entity) {
    if (!entity) {
        return;
    }
    Framework* instance = State().instance;
    if (!instance) {
        throw GameLogicException("Framework does not exist: cannot add entity " + entity->name() +
                                 " to the fixed update set");
    }
    if (instance->fixedUpdateEntities.Contains(entity)) {
        throw GameLogicException("重复添加entity" + entity->name() + " 到fixed update列表");
    }
    instance->fixedUpdateEntities.Add(entity);
}

void Framework::RemoveFixedUpdateEntity(FrameworkEntityLogic* entity) {
    Framework* instance = State().instance;
    if (!entity || !instance) {
        return;
    }
    if (!instance->fixedUpdateEntities.Contains(entity)) {
        throw GameLogicException("移除不在fixed update列表中的entity" + entity->name());
    }
    instance->fixedUpdateEntities.Remove(entity);
}

std::size_t Framework::LateUpdateEntityCount() {
    Framework* instance = State().instance;
    return instance ? instance->lateUpdateEntities.Size() : 0;
}

std::size_t Framework::FixedUpdateEntityCount() {
    Framework* instance = State().instance;
    return instance ? instance->fixedUpdateEntities.Size() : 0;
}

// The functions are called without a null check, so a replacement clock must supply them all.
void Framework::SetClock(const Clock& clock) {
    State().clock = clock;
}
void Framework::ResetClock() {
    State().clock = kEngineClock;
}

// Leaves the instance and its entity sets alone; the manager slots stay empty until a setter or a
// later Start fills them.
void Framework::Reset() {
    FrameworkState& s = State();
    s.handles.fill(nullptr);
    s.isApplicationQuitting = false;
    s.clock = kEngineClock;
}

// Fills only empty slots, so a manager set beforehand is kept. The index doubles as the kind,
// which relies on the kinds being numbered from zero without gaps.
void Framework::Start() {
    for (std::size_t i = 0; i < framework::kFrameworkComponentKindCount; ++i) {
        void*& handle = State().handles[i];
        if (!handle) {
            handle = framework::FrameworkComponents::Find(static_cast<Kind>(i));
        }
    }
}

void Framework::FixedUpdate() {
    if (fixedUpdateEntities.Empty()) {
        return;
    }
    // Times are read before the walk, so every entity gets the same step even if one of them swaps
    // the clock.
    const Clock& clock = State().clock;
    const float step = clock.fixedDeltaTime();
    const float unscaledStep = clock.fixedUnscaledDeltaTime();
    fixedUpdateEntities.Walk([&](FrameworkEntityLogic& entity) { entity.OnFixedUpdate(step, unscaledStep); });
}

void Framework::LateUpdate() {
    if (lateUpdateEntities.Empty()) {
        return;
    }
    const Clock& clock = State().clock;
    const float delta = clock.deltaTime();
    const float unscaledDelta = clock.unscaledDeltaTime();
    lateUpdateEntities.Walk([&](FrameworkEntityLogic& entity) { entity.OnLateUpdate(delta, unscaledDelta); });
}

void Framework::OnApplicationQuit() {
    State().isApplicationQuitting = true;
}

// From here on adding an entity throws and removing one does nothing; the destructor repeats the
// check for an object deleted without this call.
void Framework::OnDestroy() {
    if (State().instance == this) {
        State().instance = nullptr;
    }
}

// Linear search; holes left by a removal are null and never match a real entity, so one removed
// during a walk can be added again at once.
bool Framework::EntitySet::Contains(const FrameworkEntityLogic* entity) const {
    return std::find(items.begin(), items.end(), entity) != items.end();
}

Framework::EntitySet::EntitySet() {
    items.reserve(kReservedSetEntities);
}

void Framework::EntitySet::Add(FrameworkEntityLogic* entity) {
    items.push_back(entity);
    // Counted apart from the list, whose size also includes holes while a walk is running.
    ++count;
}

// The entity must be in the set, as the search result is used unchecked. Erasing during a walk
// would shift later entries and skip one, so the slot is nulled instead: with A, B, C, removing B
// while A is called leaves A, null, C, and C is still reached.
void Framework::EntitySet::Remove(FrameworkEntityLogic* entity) {
    auto it = std::find(items.begin(), items.end(), entity);
    --count;
    if (walking > 0) {
        *it = nullptr;
        hasHoles = true;
    } else {
        items.erase(it);
    }
}

template <class F>
void Framework::EntitySet::Walk(F&& call) {
    // A depth counter rather than a flag, so a nested walk that ends does not compact the list
    // under the outer one.
    ++walking;
    try {
        // Index loop: an entity added meanwhile is appended and reached in this pass.
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Read by index each time because an add during the call may reallocate the list.
            if (FrameworkEntityLogic* entity = items[i]) {
                call(*entity);
            }
        }
    } catch (...) {
        // Without this the set would count as walking for good and removals would only leave
        // holes. Existing holes wait for the next walk that completes.
        --walking;
        throw;
    }
    --walking;
    if (walking == 0 && hasHoles) {
        // Compacts only once the outermost walk is done, keeping the remaining entities in order.
        std::erase(items, nullptr);
        hasHoles = false;
    }
}

}  // namespace game
