#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 1: loads the current level the first time.
class FirstLoadNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int LoadComplete = 0;
    };
};

}  // namespace game
