#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 2: waits for the race to start.
class LevelWaitingStartNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int LevelStart = 0;
    };
};

}  // namespace game
