#pragma once

namespace framework {

// Update order of the application's behaviours within each stage (lower first; equal values keep
// creation order). The framework managers run before the game's kernel and procedure runner, so
// queued events, entities and forms are up to date when game code ticks.
struct ExecutionOrder {
    // game::Framework: its first frame fills the manager handles before any manager or game code
    // reads them, and its passes run first in their stages.
    static constexpr int Framework = -600;
    static constexpr int EventBus = -500;
    static constexpr int EntityManager = -400;
    static constexpr int UIFormManager = -300;
    static constexpr int ProcedureStateMachine = -200;
    static constexpr int SystemEntry = -100;
    static constexpr int GameProcedure = -90;
    static constexpr int Default = 0;
};

}  // namespace framework
