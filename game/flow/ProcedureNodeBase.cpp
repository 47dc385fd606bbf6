/*
 * Passes a node's exit request to the current runner, with the node itself as the source.
 */
#include "game/flow/ProcedureNodeBase.h"

#include "game/flow/GameProcedure.h"

namespace game {

void ProcedureNodeBase::ExitProcedure(int flowOutPortId) {
    if (GameProcedure* runner = GameProcedure::Current()) {
        runner->ChangeProcedure(*this, flowOutPortId);
    }
}

}  // namespace game
