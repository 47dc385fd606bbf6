/*
 * Supplies small systems whose lifecycle hooks leave a trace, so that a kernel test can compare
 * the order of calls with an expected list. The hooks append to one vector shared by the whole
 * program, which nothing here empties, so a test that compares the full list has to clear it
 * first.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/SystemBase.h"

namespace game::testing {

// What the test systems did, in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A system that journals its hooks and runs an optional action on update.
template <class Self>
class JournalingSystem : public SystemOf<Self> {
public:
    using SystemOf<Self>::SystemOf;

    std::function<void()> onUpdate;
    float lastElapse = -1.0f;
    float lastRealElapse = -1.0f;

protected:
    void OnEnable() override {
        SystemOf<Self>::OnEnable();
        Write("enable");
    }
    void OnDisable() override {
        SystemOf<Self>::OnDisable();
        Write("disable");
    }
    void OnCreated() override { Write("created"); }
    void OnUpdate(float elapse, float realElapse) override {
        lastElapse = elapse;
        lastRealElapse = realElapse;
        // Written before the action runs, so anything the action journals comes after this entry.
        Write("update");
        if (onUpdate) {
            onUpdate();
        }
    }

private:
    // The tag is a member of Self, so this may run only once the derived object is built, not from
    // this base's constructor. Enabling AlphaSystem adds "alpha.enable".
    void Write(const char* what) { Journal().push_back(static_cast<Self*>(this)->tag + "." + what); }
};

struct AlphaSystem final : JournalingSystem<AlphaSystem> {
    std::string tag = "alpha";
};
struct BetaSystem final : JournalingSystem<BetaSystem> {
    std::string tag = "beta";
};
struct GammaSystem final : JournalingSystem<GammaSystem> {
    std::string tag = "gamma";
};
// Ticks before every Common system.
struct EarlySystem final : JournalingSystem<EarlySystem> {
    EarlySystem() : JournalingSystem(SystemPriority::MotorcycleRespawnSystem) {}
    std::string tag = "early";
};

}  // namespace game::testing
