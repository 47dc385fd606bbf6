#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 7: loads the next level after a race.
class LoadNextLevelNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int LoadComplete = 0;
    };
};

}  // namespace game
