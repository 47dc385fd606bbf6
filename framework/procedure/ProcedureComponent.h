#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"
#include "framework/procedure/ProcedureManager.h"

namespace framework {

// The procedure state machine as a manager behaviour. The start scene gives it its procedures and
// names the entrance; on its first frame it initialises them (Start) and enters the entrance at
// the end of that frame (its first LateUpdate), after every behaviour's first-frame set-up, such
// as the game's manager handles. From the next frame on the current procedure is updated in Update.
class ProcedureComponent : public engine::Behaviour {
public:
    ProcedureComponent();
    ~ProcedureComponent() override;

    int ExecutionOrder() const override;

    void AddProcedure(std::unique_ptr<ProcedureBase> procedure) { manager.AddProcedure(std::move(procedure)); }
    template <class T, class... Args>
    T* AddProcedure(Args&&... args) {
        auto procedure = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = procedure.get();
        AddProcedure(std::move(procedure));
        return raw;
    }

    // The procedure entered first; it must have been added. Start raises GameFrameworkException
    // "Entrance procedure is invalid." when none is set.
    void SetEntranceProcedure(std::type_index type) { entrance = type; }
    template <class T>
    void SetEntranceProcedure() {
        SetEntranceProcedure(typeid(T));
    }

    ProcedureManager& Manager() { return manager; }
    ProcedureBase* CurrentProcedure() const { return manager.CurrentProcedure(); }
    float CurrentProcedureTime() const { return manager.CurrentProcedureTime(); }
    template <class T>
    void ChangeProcedure() {
        manager.ChangeProcedure<T>();
    }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    ProcedureManager manager;
    std::optional<std::type_index> entrance;
    bool entered = false;
    FrameworkComponentRegistration registration;
};

}  // namespace framework
