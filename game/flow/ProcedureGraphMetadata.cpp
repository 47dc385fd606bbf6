/*
 * Keeps one descriptive record per concrete node class: its type, its display names and its named
 * exits. The table is built on first use and does not change afterwards, so the references and
 * pointers handed out stay good until static objects are destroyed at exit. Port numbers come from
 * the nodes' own FlowOutPort constants, which keeps them in step with the edges of the graph.
 */
#include "game/flow/ProcedureGraphMetadata.h"

#include <utility>

#include "game/flow/LoadNodes.h"
#include "game/flow/RaceNodes.h"

namespace game {
namespace {

// Every node: menu path = name, empty description, has flow-in, not the entrance by declaration.
template <class TNode>
ProcedureNodeMetadata Node(std::string name, std::vector<NodeFlowOutPortAttribute> ports) {
    return ProcedureNodeMetadata{typeid(TNode), ProcedureGraphNodeAttribute(name, name, "", true, false),
                                 std::move(ports)};
}

// A new node class needs a row here as well as its edges in the flow map; nothing ties the two
// tables together, and a class without a row is simply not found.
std::vector<ProcedureNodeMetadata> Build() {
    return {
        Node<GameStartUpInitNode>("游戏启动初始化", {{GameStartUpInitNode::FlowOutPort::InitComplete, "载入完成", ""}}),
        Node<FirstLoadNode>("第一次载入关卡", {{FirstLoadNode::FlowOutPort::LoadComplete, "完成", ""}}),
        Node<UpgradePropertiesNode>("属性升级",
                                    {{UpgradePropertiesNode::FlowOutPort::UpdateComplete, "属性升级完成", ""}}),
        Node<ChooseCarTypeNode>("随机关卡车辆", {{ChooseCarTypeNode::FlowOutPort::UpdateComplete, "随机关卡车辆", ""}}),
        Node<LevelWaitingStartNode>("等待关卡开始", {{LevelWaitingStartNode::FlowOutPort::LevelStart, "关卡开始", ""}}),
        Node<LevelRacingNode>("关卡进行中", {{LevelRacingNode::FlowOutPort::PlayerReachFinishLine, "玩家抵达终点", ""},
                                             {LevelRacingNode::FlowOutPort::NpcReachFinishLine, "Npc抵达终点", ""}}),
        Node<EvaluationSuccessNode>("关卡成功结算",
                                    {{EvaluationSuccessNode::FlowOutPort::EvaluationComplete, "结算完成", ""}}),
        Node<EvaluationFailNode>("关卡失败结算",
                                 {{EvaluationFailNode::FlowOutPort::EvaluationComplete, "结算完成", ""}}),
        Node<UnloadLevelNode>("关卡卸载", {{UnloadLevelNode::FlowOutPort::UnloadComplete, "卸载完成", ""}}),
        Node<LoadNextLevelNode>("之后的载入关卡", {{LoadNextLevelNode::FlowOutPort::LoadComplete, "完成", ""}}),
    };
}

}  // namespace

// The two flags are unnamed because nothing stores them; the values passed have no effect.
ProcedureGraphNodeAttribute::ProcedureGraphNodeAttribute(std::string name, std::string menuPath,
                                                         std::string description, bool /*hasFlowIn*/,
                                                         bool /*isEntrance*/)
    : nodeName(std::move(name)), nodeMenuPath(std::move(menuPath)), nodeDescription(std::move(description)) {}

const std::vector<ProcedureNodeMetadata>& ProcedureGraphMetadata() {
    static const std::vector<ProcedureNodeMetadata> table = Build();
    return table;
}

const ProcedureNodeMetadata* FindProcedureNodeMetadata(std::type_index type) {
    for (const ProcedureNodeMetadata& entry : ProcedureGraphMetadata()) {
        // Compares exact types, so a base such as EvaluationBaseNode or a class derived from a
        // listed one gives nullptr.
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace game
