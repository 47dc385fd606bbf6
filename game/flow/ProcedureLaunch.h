#pragma once

#include "game/flow/GameProcedureBase.h"

namespace game {

// The entrance procedure of the framework state machine: hands the game over to the flow graph.
class ProcedureLaunch : public GameProcedureBase {
public:
    // Starts the graph on the current GameProcedure in a task nobody awaits, so an error of the
    // start-up (or a missing runner) goes to the task library's unobserved-exception handler.
    void OnEnter(framework::ProcedureManager& owner) override;
};

}  // namespace game
