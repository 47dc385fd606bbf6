#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 4: the win screen.
class EvaluationSuccessNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int EvaluationComplete = 0;
    };
};

}  // namespace game
