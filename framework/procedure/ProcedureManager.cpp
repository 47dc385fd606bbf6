/*
 * Runs a state machine over owned procedures, keyed by their exact class. Procedures are added
 * first, then Initialize gives each its OnInit, StartProcedure enters one, and ChangeProcedure
 * swaps it for another. The raw current_ pointer refers into procedures_ and stays null outside a
 * running procedure, which is how Update and the guards tell whether the machine has started.
 */
#include "framework/procedure/ProcedureManager.h"

#include "framework/core/GameFrameworkException.h"
#include "framework/core/TypeName.h"

namespace framework {

ProcedureManager::~ProcedureManager() {
    Shutdown();
}

void ProcedureManager::AddProcedure(std::unique_ptr<ProcedureBase> procedure) {
    if (!procedure) {
        throw GameFrameworkException("Procedure is invalid.");
    }
    if (initialized_) {
        throw GameFrameworkException("Procedures are added before the procedure manager is initialized.");
    }
    const ProcedureBase& added = *procedure;
    // Dereferencing gives the dynamic class, so lookups by a base class don't find a derived
    // procedure.
    const std::type_info& type = typeid(added);
    if (Find(type)) {
        throw GameFrameworkException("Procedure '" + TypeName(type) + "' is already added.");
    }
    procedures_.push_back(std::move(procedure));
}

void ProcedureManager::Initialize() {
    if (initialized_) {
        throw GameFrameworkException("Procedure manager is already initialized.");
    }
    // Set before the hooks run, so an OnInit that calls AddProcedure throws instead of growing the
    // list mid-loop.
    initialized_ = true;
    for (std::size_t i = 0; i < procedures_.size(); ++i) {
        procedures_[i]->OnInit(*this);
    }
}

void ProcedureManager::StartProcedure(std::type_index type) {
    if (!initialized_) {
        throw GameFrameworkException("Procedure manager is not initialized.");
    }
    if (current_) {
        throw GameFrameworkException("Procedure manager is already started.");
    }
    Enter(Require(type));
}

void ProcedureManager::ChangeProcedure(std::type_index type) {
    // Resolved first: an unknown class throws while the current procedure is still in place.
    ProcedureBase& next = Require(type);
    if (!current_) {
        throw GameFrameworkException("Procedure manager is not started.");
    }
    ProcedureBase* leaving = current_;
    current_ = nullptr;
    leaving->OnLeave(*this, false);
    Enter(next);
}

void ProcedureManager::Update(float elapseSeconds, float realElapseSeconds) {
    if (!current_) {
        return;
    }
    // Added before the hook, so the first OnUpdate already sees one frame's time.
    currentTime_ += elapseSeconds;
    current_->OnUpdate(*this, elapseSeconds, realElapseSeconds);
}

// A repeated call finds nothing left to do, so the destructor may follow an explicit shutdown.
void ProcedureManager::Shutdown() {
    if (ProcedureBase* leaving = current_) {
        current_ = nullptr;
        leaving->OnLeave(*this, true);
    }
    if (initialized_) {
        for (auto& procedure : procedures_) {
            procedure->OnDestroy(*this);
        }
    }
    procedures_.clear();
    initialized_ = false;
    currentTime_ = 0.0f;
}

ProcedureBase* ProcedureManager::Find(std::type_index type) const {
    for (const auto& procedure : procedures_) {
        const ProcedureBase& candidate = *procedure;
        if (std::type_index(typeid(candidate)) == type) {
            return procedure.get();
        }
    }
    return nullptr;
}

ProcedureBase& ProcedureManager::Require(std::type_index type) const {
    ProcedureBase* procedure = Find(type);
    if (!procedure) {
        throw GameFrameworkException("Can not find procedure '" + TypeName(type.name()) + "'.");
    }
    return *procedure;
}

void ProcedureManager::Enter(ProcedureBase& procedure) {
    // Current before OnEnter runs, so that hook can itself call ChangeProcedure.
    current_ = &procedure;
    currentTime_ = 0.0f;
    procedure.OnEnter(*this);
}

}  // namespace framework
