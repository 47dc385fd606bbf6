#pragma once

namespace framework {

class ProcedureManager;

// One state of the framework's procedure state machine. The manager owns its procedures and calls
// these hooks; overrides call the base first.
class ProcedureBase {
public:
    ProcedureBase() = default;
    ProcedureBase(const ProcedureBase&) = delete;
    ProcedureBase& operator=(const ProcedureBase&) = delete;
    virtual ~ProcedureBase() = default;

    // Once, when the state machine starts, before any procedure is entered.
    virtual void OnInit(ProcedureManager& /*owner*/) {}
    virtual void OnEnter(ProcedureManager& /*owner*/) {}
    // Every frame while this is the current procedure.
    virtual void OnUpdate(ProcedureManager& /*owner*/, float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // When the machine changes to another procedure, or shuts down (`isShutdown`).
    virtual void OnLeave(ProcedureManager& /*owner*/, bool /*isShutdown*/) {}
    // Once, when the state machine shuts down.
    virtual void OnDestroy(ProcedureManager& /*owner*/) {}
};

}  // namespace framework
