/*
 * Starts the flow graph when the framework state is entered, inside a coroutine whose task is then
 * let go.
 */
#include "game/flow/ProcedureLaunch.h"

#include "engine/tasks/Task.h"
#include "game/core/Exceptions.h"
#include "game/flow/GameProcedure.h"

namespace game {
namespace {

engine::Task<void> StartProcedureGraph() {
    GameProcedure* runner = GameProcedure::Current();
    if (!runner) {
        throw GameLogicException("ProcedureLaunch: no GameProcedure in the scene to start the flow graph");
    }
    runner->StartProcedure();
    // Makes this function a coroutine; in a plain function the throw above would pass straight
    // into OnEnter.
    co_return;
}

}  // namespace

void ProcedureLaunch::OnEnter(framework::ProcedureManager& owner) {
    GameProcedureBase::OnEnter(owner);
    StartProcedureGraph().Forget();
}

}  // namespace game
