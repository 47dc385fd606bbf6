#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 3: the race, until one car crosses the finish line.
class LevelRacingNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int PlayerReachFinishLine = 0;
        static constexpr int NpcReachFinishLine = 1;
    };
};

}  // namespace game
