#pragma once

#include <functional>

namespace engine {

// Process-wide state (scene objects, time, registries, pools, the kernel...) registers a function that
// puts it back to its start value, so every test can begin from a clean process.
enum class ResetOrder {
    SceneObjects = 0,  // first: destroying objects runs their callbacks against still-valid state
    Game = 1,
    Framework = 2,
    Engine = 3,
};

// Registration is usually done by a namespace-scope GlobalResetRegistrar in the .cpp that owns the state.
void RegisterGlobalReset(ResetOrder order, std::function<void()> reset);

// Runs every registered reset, grouped by order and in registration order within a group.
void ResetGlobalState();

struct GlobalResetRegistrar {
    GlobalResetRegistrar(ResetOrder order, std::function<void()> reset) {
        RegisterGlobalReset(order, std::move(reset));
    }
};

}  // namespace engine
