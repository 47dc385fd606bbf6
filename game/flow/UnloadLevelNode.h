#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 5: unloads the finished level.
class UnloadLevelNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int UnloadComplete = 0;
    };
};

}  // namespace game
