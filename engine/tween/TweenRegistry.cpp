#include "engine/tween/TweenRegistry.h"

#include <algorithm>
#include <array>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/memory/BlockPool.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

using detail::TweenObject;

// After the behaviours of each stage (hooks with order > 0 run after them).
constexpr int kUpdateHookOrder = 100;
constexpr int kLateUpdateHookOrder = 10;

constexpr std::uint32_t kReservedTweens = 64;

struct Registry {
    std::vector<std::unique_ptr<TweenObject>> slots;
    std::vector<std::uint32_t> freeSlots;
    std::array<std::vector<TweenObject*>, 2> running;  // by UpdateType
    std::vector<TweenObject*> added;                   // waiting for their first step
    std::vector<TweenObject*> killed;                  // freed at the next sweep
    int depth = 0;
    bool hooksAdded = false;
};

// Never destroyed: tween links kill their tweens from component destructors, as late as process exit.
Registry& R() {
    static auto* registry = [] {
        auto* made = new Registry;
        // The tweens of a race's effects find their objects and lists ready.
        made->slots.reserve(kReservedTweens);
        made->freeSlots.reserve(kReservedTweens);
        for (std::uint32_t slot = 0; slot < kReservedTweens; ++slot) {
            made->slots.push_back(std::make_unique<TweenObject>());
            made->slots.back()->slot = slot;
        }
        for (std::uint32_t slot = kReservedTweens; slot-- > 0;) {
            made->freeSlots.push_back(slot);  // slot 0 is handed out first
        }
        for (auto& running : made->running) {
            running.reserve(kReservedTweens);
        }
        made->added.reserve(kReservedTweens);
        made->killed.reserve(kReservedTweens);
        return made;
    }();
    return *registry;
}

GlobalResetRegistrar resetTweens(ResetOrder::SceneObjects, [] { TweenRegistry::Reset(); });

std::vector<TweenObject*>& RunningOf(UpdateType type) {
    return R().running[static_cast<std::size_t>(type)];
}

void EnsureHooks() {
    Registry& r = R();
    if (r.hooksAdded) {
        return;
    }
    r.hooksAdded = true;
    MainLoop::AddHook(LoopStage::Update, kUpdateHookOrder, [] { TweenRegistry::Step(UpdateType::Normal); });
    MainLoop::AddHook(LoopStage::LateUpdate, kLateUpdateHookOrder, [] { TweenRegistry::Step(UpdateType::Late); });
}

TweenObject& Allocate() {
    EnsureHooks();
    Registry& r = R();
    TweenObject* t = nullptr;
    if (!r.freeSlots.empty()) {
        t = r.slots[r.freeSlots.back()].get();
        r.freeSlots.pop_back();
    } else {
        r.slots.push_back(std::make_unique<TweenObject>());
        r.freeSlots.reserve(r.slots.capacity());  // every slot may be free at once
        t = r.slots.back().get();
        t->slot = static_cast<std::uint32_t>(r.slots.size() - 1);
    }
    t->inUse = true;
    r.added.push_back(t);
    return *t;
}

void Free(TweenObject& t) {
    const std::uint32_t slot = t.slot;
    std::uint32_t generation = t.generation + 1;
    if (generation == 0) {
        generation = 1;  // 0 never names a live tween
    }
    // A sequence's item list keeps its room for the next sequence in this slot.
    PooledVector<detail::SequenceItem> items = std::move(t.items);
    items.clear();
    t = TweenObject{};
    t.items = std::move(items);
    t.slot = slot;
    t.generation = generation;
    R().freeSlots.push_back(slot);
}

void Sweep() {
    Registry& r = R();
    if (r.killed.empty()) {
        return;
    }
    auto dead = [](const TweenObject* t) { return t->killed; };
    std::erase_if(r.running[0], dead);
    std::erase_if(r.running[1], dead);
    std::erase_if(r.added, dead);
    // Freeing may drop callbacks whose captures kill further tweens: take the list first.
    std::vector<TweenObject*> killed;
    killed.swap(r.killed);
    for (TweenObject* t : killed) {
        Free(*t);
    }
    if (r.killed.empty()) {
        killed.clear();
        r.killed.swap(killed);  // keep the capacity
    }
}

// Moves new tweens of `type` into its running list. Nested tweens leave: their sequence drives them.
void MergeAdded(UpdateType type) {
    Registry& r = R();
    auto& running = RunningOf(type);
    std::size_t kept = 0;
    for (TweenObject* t : r.added) {
        if (t->killed || t->parent) {
            continue;
        }
        if (t->updateType == type) {
            running.push_back(t);
        } else {
            r.added[kept++] = t;
        }
    }
    r.added.resize(kept);
}

// Drops dead and nested tweens; a tween switched to the other update type waits in `added`.
void Compact(UpdateType type) {
    Registry& r = R();
    auto& running = RunningOf(type);
    std::size_t kept = 0;
    for (TweenObject* t : running) {
        if (t->killed || t->parent) {
            continue;
        }
        if (t->updateType != type) {
            r.added.push_back(t);
            continue;
        }
        running[kept++] = t;
    }
    running.resize(kept);
}

}  // namespace

TweenRegistry::Scope::Scope() {
    ++R().depth;
}

TweenRegistry::Scope::~Scope() {
    if (--R().depth == 0) {
        Sweep();
    }
}

TweenHandle TweenRegistry::CreateValue(std::unique_ptr<detail::TweenValue> value, float duration) {
    TweenObject& t = Allocate();
    t.value = std::move(value);
    t.duration = std::max(0.0f, duration);
    return HandleOf(t);
}

TweenHandle TweenRegistry::CreateSequence() {
    TweenObject& t = Allocate();
    t.isSequence = true;
    t.ease = Ease::Linear;
    return HandleOf(t);
}

detail::TweenObject* TweenRegistry::Find(TweenHandle handle) {
    Registry& r = R();
    if (handle.generation_ == 0 || handle.slot_ >= r.slots.size()) {
        return nullptr;
    }
    TweenObject* t = r.slots[handle.slot_].get();
    if (!t->inUse || t->killed || t->generation != handle.generation_) {
        return nullptr;
    }
    return t;
}

TweenHandle TweenRegistry::HandleOf(const detail::TweenObject& tween) {
    return {tween.slot, tween.generation};
}

void TweenRegistry::Kill(detail::TweenObject& t, bool complete, bool callbacks) {
    if (t.killed) {
        return;
    }
    Scope scope;
    if (complete && callbacks && !t.parent) {
        detail::CompleteTween(t);
        if (t.killed) {
            return;
        }
    }
    t.killed = true;
    t.playing = false;
    if (t.parent && !t.parent->killed) {
        // Killed on its own (by its link): the sequence must never reach the freed slot.
        for (auto& item : t.parent->items) {
            if (item.child == &t) {
                item.child = nullptr;
            }
        }
    }
    for (auto& item : t.items) {
        if (item.child) {
            Kill(*item.child, false, callbacks);
        }
    }
    if (callbacks) {
        detail::InvokeCallback(t.onKill);
    }
    R().killed.push_back(&t);
}

void TweenRegistry::Step(UpdateType type) {
    Scope scope;
    MergeAdded(type);
    auto& running = RunningOf(type);
    const std::size_t count = running.size();  // new tweens wait in `added` for the next step
    for (std::size_t i = 0; i < count; ++i) {
        TweenObject& t = *running[i];
        if (t.killed || t.parent || t.updateType != type) {
            continue;
        }
        if (t.link && t.link->isDestroyed()) {
            Kill(t, false);
            continue;
        }
        if (!t.playing || t.complete) {
            continue;
        }
        t.stepped = true;
        detail::Advance(t, t.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    Compact(type);
}

int TweenRegistry::KillWhere(const std::function<bool(const detail::TweenObject&)>& match, bool complete) {
    Scope scope;
    PooledVector<TweenObject*> matched;  // kills may run callbacks that kill again: one list per call
    for (const auto& t : R().slots) {
        if (t->inUse && !t->killed && !t->parent && match(*t)) {
            matched.push_back(t.get());
        }
    }
    for (TweenObject* t : matched) {
        Kill(*t, complete);
    }
    return static_cast<int>(matched.size());
}

int TweenRegistry::CountWhere(const std::function<bool(const detail::TweenObject&)>& match) {
    int count = 0;
    for (const auto& t : R().slots) {
        if (t->inUse && !t->killed && !t->parent && match(*t)) {
            ++count;
        }
    }
    return count;
}

void TweenRegistry::Reset() {
    Registry& r = R();
    // No user callback runs: what they would touch is being reset too.
    r.running[0].clear();
    r.running[1].clear();
    r.added.clear();
    r.killed.clear();
    r.freeSlots.clear();
    for (auto& t : r.slots) {
        if (t->inUse) {
            t->killed = true;
        }
    }
    const std::size_t count = r.slots.size();  // freeing runs capture destructors: index walk
    for (std::size_t i = 0; i < count; ++i) {
        Free(*r.slots[i]);  // bumps every generation, so old handles stay dead
    }
    r.depth = 0;
}

}  // namespace engine
