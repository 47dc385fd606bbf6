#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 6: the loss screen.
class EvaluationFailNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int EvaluationComplete = 0;
    };
};

}  // namespace game
