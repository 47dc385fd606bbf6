/*
 * Holds the flow graph as a table of edges and turns it, once, into a map from source node to
 * factory. Asked for a port, a factory builds a fresh node of the connected kind with its vertex
 * number already set, and that type and number form the key for the following lookup. After
 * start-up and the first load the graph is a loop: 8, 9, 2, 3, then 4 or 6, then 5, 7 and back to
 * 8.
 */
#include "game/flow/ProcedureFlowMap.h"

#include <vector>

#include "game/flow/LoadNodes.h"
#include "game/flow/RaceNodes.h"

namespace game {
namespace {

using NodePtr = std::shared_ptr<ProcedureNodeBase>;
using Create = NodePtr (*)();

// Vertex must be the number used in the node's own Key rows; with another one the node's edges
// would not be found.
template <class TNode, int Vertex>
NodePtr Make() {
    auto node = std::make_shared<TNode>();
    node->SetID(Vertex);
    return node;
}

template <class TNode, int Vertex>
FlowMapKey Key() {
    return FlowMapKey{typeid(TNode), Vertex};
}

struct Edge {
    FlowMapKey from;
    int port;
    Create to;
};

// One row per edge of the graph.
std::vector<Edge> Edges() {
    return {
        {Key<GameStartUpInitNode, 0>(), GameStartUpInitNode::FlowOutPort::InitComplete, &Make<FirstLoadNode, 1>},
        {Key<FirstLoadNode, 1>(), FirstLoadNode::FlowOutPort::LoadComplete, &Make<UpgradePropertiesNode, 8>},
        {Key<UpgradePropertiesNode, 8>(), UpgradePropertiesNode::FlowOutPort::UpdateComplete,
         &Make<ChooseCarTypeNode, 9>},
        {Key<ChooseCarTypeNode, 9>(), ChooseCarTypeNode::FlowOutPort::UpdateComplete, &Make<LevelWaitingStartNode, 2>},
        {Key<LevelWaitingStartNode, 2>(), LevelWaitingStartNode::FlowOutPort::LevelStart, &Make<LevelRacingNode, 3>},
        {Key<LevelRacingNode, 3>(), LevelRacingNode::FlowOutPort::PlayerReachFinishLine,
         &Make<EvaluationSuccessNode, 4>},
        {Key<LevelRacingNode, 3>(), LevelRacingNode::FlowOutPort::NpcReachFinishLine, &Make<EvaluationFailNode, 6>},
        {Key<EvaluationSuccessNode, 4>(), EvaluationSuccessNode::FlowOutPort::EvaluationComplete,
         &Make<UnloadLevelNode, 5>},
        {Key<EvaluationFailNode, 6>(), EvaluationFailNode::FlowOutPort::EvaluationComplete, &Make<UnloadLevelNode, 5>},
        {Key<UnloadLevelNode, 5>(), UnloadLevelNode::FlowOutPort::UnloadComplete, &Make<LoadNextLevelNode, 7>},
        {Key<LoadNextLevelNode, 7>(), LoadNextLevelNode::FlowOutPort::LoadComplete, &Make<UpgradePropertiesNode, 8>},
    };
}

ProcedureFlowMap::Map BuildMap() {
    // Group the rows by source: each source's factory answers its connected ports.
    std::unordered_map<FlowMapKey, std::vector<std::pair<int, Create>>, FlowMapKeyComparer, FlowMapKeyComparer> ports;
    for (const Edge& edge : Edges()) {
        // LevelRacingNode has two rows, so its entry collects ports 0 and 1 and leads to vertex 4
        // or 6.
        ports[edge.from].emplace_back(edge.port, edge.to);
    }
    ProcedureFlowMap::Map map;
    for (auto& [from, targets] : ports) {
        // Takes over the target list, since `ports` dies with this function while the factory
        // lives on in the map.
        map.emplace(from, [targets = std::move(targets)](int port) -> NodePtr {
            for (const auto& [connected, create] : targets) {
                if (connected == port) {
                    return create();
                }
            }
            return nullptr;
        });
    }
    return map;
}

}  // namespace

std::size_t FlowMapKeyComparer::operator()(const FlowMapKey& key) const {
    // The ID goes through unsigned so that a negative one is not sign-extended: -1 mixes in as
    // 0xFFFFFFFF even where size_t has 64 bits.
    return (std::hash<std::type_index>{}(key.type) * 397u) ^ static_cast<std::size_t>(static_cast<unsigned>(key.id));
}

bool FlowMapKeyComparer::operator()(const FlowMapKey& a, const FlowMapKey& b) const {
    return a.type == b.type && a.id == b.id;
}

const ProcedureFlowMap::Map& ProcedureFlowMap::FlowMap() {
    // Built on the first call; later calls return the same map.
    static const Map map = BuildMap();
    return map;
}

std::shared_ptr<ProcedureNodeBase> ProcedureFlowMap::GetEntranceNode() {
    return Make<GameStartUpInitNode, 0>();
}

}  // namespace game
