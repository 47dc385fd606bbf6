#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/flow/ProcedureNodeBase.h"

namespace game {

// Runs the flow graph: exactly one node is running from StartProcedure() on, and every frame it gets
// the frame's scaled and unscaled delta. One instance, in the start scene, for the whole run.
class GameProcedure : public engine::Behaviour {
public:
    GameProcedure();
    ~GameProcedure() override;

    // The runner, or nullptr; set when the object is created, cleared when it is destroyed.
    static GameProcedure* Current();
    // The running node of the current runner, or nullptr.
    static ProcedureNodeBase* RunningNode();

    int ExecutionOrder() const override;

    // Enters the entrance node. Called again, it leaves the running node and starts over.
    void StartProcedure();
    // The same from any node: tests and tools start the graph part-way with it.
    void StartProcedureFrom(std::shared_ptr<ProcedureNodeBase> entrance);
    // Leaves through `flowOutPortId` of `node`: a (type, ID) pair without edges is ignored; a port
    // without an edge raises GameLogicException "流程{0}的{1}号流程切换口,没有连接任何流程" (full type
    // name, port) and keeps the running node; otherwise the running node exits and the new one
    // is entered, all before this returns.
    void ChangeProcedure(ProcedureNodeBase& node, int flowOutPortId);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Enter(std::shared_ptr<ProcedureNodeBase> node);

    std::shared_ptr<ProcedureNodeBase> runningNode;
    // Nodes that exited since the last tick: freed at the next one (see ProcedureNodeBase).
    std::vector<std::shared_ptr<ProcedureNodeBase>> exitedNodes;
};

}  // namespace game
