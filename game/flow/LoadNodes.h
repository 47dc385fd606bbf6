#pragma once

#include "engine/tasks/Task.h"
#include "game/flow/ProcedureNodeBase.h"

namespace game {

// The nodes that bring the game up and move it from one level to the next. Each starts its work as
// an async task on entry and leaves through port 0 when it is done; an error ends the task (it goes
// to the unobserved-exception handler) and the node never leaves. Every fade lasts 0.3 s.

// Vertex 0, the entrance: the start-up sequence, then the screen covered.
class GameStartUpInitNode final : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int InitComplete = 0;
    };
    void OnEnter() override;

private:
    engine::Task<void> InitAsync();
};

// Vertex 1: the first level's setting, scene and content, then the screen uncovered.
class FirstLoadNode final : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int LoadComplete = 0;
    };
    void OnEnter() override;
    static engine::Task<void> LoadLevelContentAsync();

private:
    engine::Task<void> LoadAsync();
};

// Vertex 5: after a race's evaluation, covers the screen, closes the race forms and removes the
// level systems.
class UnloadLevelNode final : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int UnloadComplete = 0;
    };
    void OnEnter() override;
    static void CloseCommonForms();
    static void RemoveCommonSystems();

private:
    engine::Task<void> UnloadAsync();
};

// Vertex 7: the content of the level that is now current, then the screen uncovered.
class LoadNextLevelNode final : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int LoadComplete = 0;
    };
    void OnEnter() override;
    static engine::Task<void> LoadLevelContentAsync();

private:
    engine::Task<void> LoadLevelAsync();
};

}  // namespace game
