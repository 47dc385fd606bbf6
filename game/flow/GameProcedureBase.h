#pragma once

#include "framework/procedure/ProcedureBase.h"
#include "framework/procedure/ProcedureManager.h"

namespace game {

// Base of the game's own framework procedures: keeps the state machine that owns it.
class GameProcedureBase : public framework::ProcedureBase {
public:
    void OnInit(framework::ProcedureManager& owner) override {
        framework::ProcedureBase::OnInit(owner);
        this->owner = &owner;
    }

    // The owning state machine; nullptr before OnInit.
    framework::ProcedureManager* Owner() const { return owner; }

protected:
    framework::ProcedureManager* owner = nullptr;
};

}  // namespace game
