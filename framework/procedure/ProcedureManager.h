#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/procedure/ProcedureBase.h"

namespace framework {

// The procedure state machine: a set of procedures, one per class, of which at most one is
// current. Changing procedure leaves the current one and enters the next before it returns, so a
// procedure may change from any of its hooks.
class ProcedureManager {
public:
    ProcedureManager() = default;
    ProcedureManager(const ProcedureManager&) = delete;
    ProcedureManager& operator=(const ProcedureManager&) = delete;
    ~ProcedureManager();

    // Before Initialize(). A second procedure of one class raises GameFrameworkException.
    void AddProcedure(std::unique_ptr<ProcedureBase> procedure);
    // Calls OnInit on every procedure, in the order they were added. Raises GameFrameworkException
    // when called twice.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    // Enters the first procedure. Raises GameFrameworkException before Initialize(), when a
    // procedure is already current, or for a class that was not added.
    void StartProcedure(std::type_index type);
    template <class T>
    void StartProcedure() {
        StartProcedure(typeid(T));
    }

    // Leaves the current procedure and enters the procedure of class `type`.
    void ChangeProcedure(std::type_index type);
    template <class T>
    void ChangeProcedure() {
        ChangeProcedure(typeid(T));
    }

    bool HasProcedure(std::type_index type) const { return Find(type) != nullptr; }
    template <class T>
    bool HasProcedure() const {
        return HasProcedure(typeid(T));
    }
    template <class T>
    T* GetProcedure() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    int ProcedureCount() const { return static_cast<int>(procedures_.size()); }

    ProcedureBase* CurrentProcedure() const { return current_; }
    // Seconds (scaled) since the current procedure was entered.
    float CurrentProcedureTime() const { return currentTime_; }

    void Update(float elapseSeconds, float realElapseSeconds);
    // Leaves the current procedure (isShutdown true) and destroys every procedure.
    void Shutdown();

private:
    ProcedureBase* Find(std::type_index type) const;
    ProcedureBase& Require(std::type_index type) const;
    void Enter(ProcedureBase& procedure);

    std::vector<std::unique_ptr<ProcedureBase>> procedures_;
    ProcedureBase* current_ = nullptr;
    float currentTime_ = 0.0f;
    bool initialized_ = false;
};

}  // namespace framework
