/*
 * Supplies recording components, sample entity logics and a set-up helper. A probe writes its name
 * and the callback's suffix to a journal, so a test can compare the exact order of calls as text.
 * Probes hold the journal by raw pointer and write to it even from their destructor, so it must
 * outlive them. MakeShownLogic brings a logic to the state in which added components really
 * attach.
 */
#pragma once

// Entity logics and components for the entity-layer tests.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/pool/ReferencePool.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game::entitytest {

// What the components did, in order: "name.attach", "name.update", "name.freed"...
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Compares whole lines, so a count for "a.update" does not pick up "aa.update".
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
};

struct ProbeOptions {
    EntityComponentPriority priority = EntityComponentPriority::Common;
    bool late = false;
    bool fixed = false;
};

// Priority and the late and fixed needs are set at construction and stay the same for the probe's
// life. The onUpdate hook is how a test makes a component act in the middle of a pass.
class ProbeComponent : public EntityComponentBase {
public:
    ProbeComponent(Journal* journal, std::string name, ProbeOptions options = {})
        : journal(journal), name(std::move(name)), options(options) {}
    // Detaching and freeing happen at different moments, and this line lets a test tell them
    // apart.
    ~ProbeComponent() override { journal->Add(name + ".freed"); }

    EntityComponentPriority Priority() const override { return options.priority; }
    bool NeedLateUpdate() const override { return options.late; }
    bool NeedFixedUpdate() const override { return options.fixed; }
    void OnComponentAttach() override {
        // The base goes first, so an exception thrown there leaves no attach line in the journal.
        EntityComponentBase::OnComponentAttach();
        journal->Add(name + ".attach");
    }
    void OnComponentDetach() override {
        EntityComponentBase::OnComponentDetach();
        journal->Add(name + ".detach");
    }
    void OnEntityUpdate(float, float) override {
        journal->Add(name + ".update");
        // The hook runs after the line is written, so a probe that removes itself logs update
        // before detach. An empty hook is skipped, since calling an empty std::function throws.
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnEntityLateUpdate(float, float) override { journal->Add(name + ".late"); }
    void OnEntityFixedUpdate(float, float) override { journal->Add(name + ".fixed"); }

    std::function<void(ProbeComponent&)> onUpdate;

private:
    Journal* journal;
    std::string name;
    ProbeOptions options;
};

// Distinct component types (each its own ID).
template <int Tag>
class Probe final : public EntityComponentOf<Probe<Tag>, ProbeComponent> {
public:
    using EntityComponentOf<Probe<Tag>, ProbeComponent>::EntityComponentOf;
};

// Two sibling logics: a component that demands CarLogic is accepted on the first and refused on
// the second.
class CarLogic : public GameEntityLogic {};
class RoadLogic : public GameEntityLogic {};
struct IFloating {
    virtual ~IFloating() = default;
};
// Meets the interface through a second base, so a component can be matched to it without naming
// the logic class.
class BoatLogic : public GameEntityLogic, public IFloating {};

class CarOnlyComponent final : public EntityComponentOf<CarOnlyComponent, SpecificEntityComponentBase<CarLogic>> {};
class FloatingOnlyComponent final
    : public EntityComponentOf<FloatingOnlyComponent, SpecificInterfaceComponentBase<IFloating>> {};

// A component the framework reference pool hands out.
class PooledComponent final : public EntityComponentOf<PooledComponent>, public framework::IReference {
public:
    // Only counts, so state left from an earlier use is not reset here.
    void Clear() override { ++clears; }
    int clears = 0;
};

// A logic on an object of its own, initialised and shown as the entity manager would.
template <class Logic = GameEntityLogic>
Logic* MakeShownLogic(const std::string& name = "Entity") {
    // The order matters: a component added before OnShow is refused. The object's name also
    // appears in the owner type error, which is why callers can choose it.
    auto* logic = engine::GameObject::Create(name)->AddComponent<Logic>();
    logic->OnInit({});
    logic->OnShow({});
    return logic;
}

}  // namespace game::entitytest
