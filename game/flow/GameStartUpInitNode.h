#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 0, the entrance: the start-up sequence, once per run.
class GameStartUpInitNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int InitComplete = 0;
    };
};

}  // namespace game
