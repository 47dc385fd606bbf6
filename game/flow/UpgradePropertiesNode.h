#pragma once

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Vertex 8: the home screen with the vehicle upgrades.
class UpgradePropertiesNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int UpdateComplete = 0;
    };
};

}  // namespace game
