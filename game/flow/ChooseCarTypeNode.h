#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 9: the vehicle choice before the race.
class ChooseCarTypeNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int UpdateComplete = 0;
    };
};

}  // namespace game
