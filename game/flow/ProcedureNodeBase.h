#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace game {

// One vertex of the game's flow graph. The runner owns the running node; a node leaves by naming
// one of its numbered flow-out ports, and the edge table builds the next node.
//
// Lifetime: an exited node stays alive until the runner's next frame tick, so code that runs on
// after ExitProcedure in the same frame may still touch the node. Async work that resumes in a later
// frame must hold the node through shared_from_this().
class ProcedureNodeBase : public std::enable_shared_from_this<ProcedureNodeBase> {
public:
    ProcedureNodeBase() = default;
    ProcedureNodeBase(const ProcedureNodeBase&) = delete;
    ProcedureNodeBase& operator=(const ProcedureNodeBase&) = delete;
    virtual ~ProcedureNodeBase() = default;

    // The vertex number in the graph; with the node's type it selects the node's edges.
    int ID() const { return id; }
    void SetID(int value) { id = value; }

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    // Asks the current runner to leave this node through `flowOutPortId`; the next node has been
    // entered when this returns. Without a runner the request is ignored.
    void ExitProcedure(int flowOutPortId);

private:
    int id = 0;
};

// Whether `node` is a T. An exact type comparison, a fraction of a dynamic_cast for the node kinds
// checked in every frame; T is final, so the two agree.
template <class T>
bool IsNode(const ProcedureNodeBase* node) {
    static_assert(std::is_final_v<T>, "IsNode compares exact types");
    if (!node) {
        return false;
    }
    const ProcedureNodeBase& running = *node;  // typeid of a plain reference: no side effects to warn about
    return typeid(running) == typeid(T);
}

}  // namespace game
