#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Selects a node's edges: its type and its vertex number.
struct FlowMapKey {
    std::type_index type;
    int id;
};

// Equal when both the type and the ID are equal; hash (hash of the type * 397) ^ ID.
struct FlowMapKeyComparer {
    std::size_t operator()(const FlowMapKey& key) const;
    bool operator()(const FlowMapKey& a, const FlowMapKey& b) const;
};

// The fixed edge table of the flow graph.
class ProcedureFlowMap {
public:
    // Port ID -> a new node with its vertex number set, or nullptr when the port is not connected.
    using NodeFactory = std::function<std::shared_ptr<ProcedureNodeBase>(int flowOutPortId)>;
    using Map = std::unordered_map<FlowMapKey, NodeFactory, FlowMapKeyComparer, FlowMapKeyComparer>;

    static const Map& FlowMap();
    // A new GameStartUpInitNode with ID 0.
    static std::shared_ptr<ProcedureNodeBase> GetEntranceNode();
};

}  // namespace game
