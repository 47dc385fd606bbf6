/*
 * Drives a procedure manager from the engine's frame callbacks, with the `entered` flag keeping
 * Update idle until LateUpdate has entered the entrance.
 */
#include "framework/procedure/ProcedureComponent.h"

#include "engine/core/Time.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/core/GameFrameworkException.h"

namespace framework {

ProcedureComponent::ProcedureComponent() : registration(FrameworkComponentKind::Procedure, static_cast<void*>(this)) {}

ProcedureComponent::~ProcedureComponent() = default;

int ProcedureComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::ProcedureStateMachine;
}

void ProcedureComponent::Start() {
    if (!entrance || !manager.HasProcedure(*entrance)) {
        throw GameFrameworkException("Entrance procedure is invalid.");
    }
    manager.Initialize();
}

void ProcedureComponent::Update() {
    if (entered) {
        manager.Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    }
}

void ProcedureComponent::LateUpdate() {
    // If Start rejected the entrance, the manager is still uninitialized, and this check keeps the
    // possibly empty `entrance` from being read.
    if (entered || !manager.IsInitialized()) {
        return;
    }
    // Set before OnEnter runs, so an exception thrown there does not make the next LateUpdate
    // enter again.
    entered = true;
    manager.StartProcedure(*entrance);
}

void ProcedureComponent::OnDestroy() {
    manager.Shutdown();
}

}  // namespace framework
