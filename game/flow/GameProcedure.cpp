/*
 * Runs the game's flow as one current node: a change exits the running node, then enters the one
 * the flow map gives for the node and port. Exited nodes are parked in exitedNodes until the next
 * Update, because a node may ask for the change from inside its own method. A static pointer names
 * the current runner, the one constructed last.
 */
#include "game/flow/GameProcedure.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "framework/core/ExecutionOrder.h"
#include "game/core/Exceptions.h"
#include "game/flow/ProcedureFlowMap.h"

namespace game {
namespace {

GameProcedure*& CurrentRunner() {
    static GameProcedure* current = nullptr;
    return current;
}

}  // namespace

GameProcedure::GameProcedure() {
    CurrentRunner() = this;
}

GameProcedure::~GameProcedure() {
    // Clears the pointer only if it is still this runner, so a newer one stays current.
    if (CurrentRunner() == this) {
        CurrentRunner() = nullptr;
    }
}

GameProcedure* GameProcedure::Current() {
    return CurrentRunner();
}

ProcedureNodeBase* GameProcedure::RunningNode() {
    GameProcedure* runner = CurrentRunner();
    return runner ? runner->runningNode.get() : nullptr;
}

int GameProcedure::ExecutionOrder() const {
    return framework::ExecutionOrder::GameProcedure;
}

void GameProcedure::StartProcedure() {
    StartProcedureFrom(ProcedureFlowMap::GetEntranceNode());
}

void GameProcedure::StartProcedureFrom(std::shared_ptr<ProcedureNodeBase> entrance) {
    if (!entrance) {
        return;
    }
    if (runningNode) {
        runningNode->OnExit();
        exitedNodes.push_back(std::move(runningNode));
    }
    Enter(std::move(entrance));
}

void GameProcedure::ChangeProcedure(ProcedureNodeBase& node, int flowOutPortId) {
    const auto& map = ProcedureFlowMap::FlowMap();
    const auto edges = map.find(FlowMapKey{typeid(node), node.ID()});
    // A node without a map entry is ignored and the running node stays.
    if (edges == map.end()) {
        return;
    }
    // Resolved before OnExit, so an unconnected port throws while the running node is still in
    // place.
    std::shared_ptr<ProcedureNodeBase> next = edges->second(flowOutPortId);
    if (!next) {
        throw GameLogicException(
            fmt::format("流程{0}的{1}号流程切换口,没有连接任何流程", FullTypeName(typeid(node)), flowOutPortId));
    }
    if (runningNode) {
        runningNode->OnExit();
        exitedNodes.push_back(std::move(runningNode));
    }
    Enter(std::move(next));
}

void GameProcedure::Enter(std::shared_ptr<ProcedureNodeBase> node) {
    runningNode = std::move(node);
    // Hold the node: its OnEnter may already leave it.
    const std::shared_ptr<ProcedureNodeBase> entered = runningNode;
    entered->OnEnter();
}

void GameProcedure::Update() {
    exitedNodes.clear();
    // A node entered during this OnUpdate gets its own first OnUpdate in the next Update.
    if (const std::shared_ptr<ProcedureNodeBase> node = runningNode) {
        node->OnUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    }
}

void GameProcedure::OnDestroy() {
    if (CurrentRunner() == this) {
        CurrentRunner() = nullptr;
    }
}

}  // namespace game
