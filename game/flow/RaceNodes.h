#pragma once

#include <vector>

#include "engine/tasks/Task.h"
#include "game/flow/ProcedureNodeBase.h"

namespace game {

class CarEntity;
class OnCarReachFinishLineEventArgs;
class OnPlayerTouchDownEventArgs;

// The chain of one race, from the home screen to the evaluation: each node does its work on entry
// and leaves through a numbered port.

// Vertex 8: the home screen with the upgrades from LevelToShowUpgrade on, until the player's first
// touch outside it; before that level it leaves at once.
class UpgradePropertiesNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int UpdateComplete = 0;
    };
    void OnEnter() override;
    void OnExit() override;

private:
    engine::Task<void> ShowHomeAsync();
    engine::Task<void> LeaveHomeAsync();
    void OnPlayerTouchDown(void* sender, OnPlayerTouchDownEventArgs& e);
    void Unsubscribe();

    bool subscribed = false;
    bool leaving = false;
};

// Vertex 9: the vehicle-choice reveal from LevelToShowChooseCarTypeForm on, until it closes itself.
class ChooseCarTypeNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int UpdateComplete = 0;
    };
    void OnEnter() override;

private:
    engine::Task<void> ChooseAsync();
};

// Vertex 2: starts the race at once (report, sky, timer, guide, HUD, camera, engines, frame rate).
class LevelWaitingStartNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int LevelStart = 0;
    };
    void OnEnter() override;
};

// Vertex 3: the race, until a car crosses the finish line. Both cars in one update is a win that
// reports nothing; one car reports the result and chooses the port of the side that arrived.
class LevelRacingNode final : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int PlayerReachFinishLine = 0;
        static constexpr int NpcReachFinishLine = 1;
    };
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    const std::vector<CarEntity*>& CarsFinishInCurrentFrame() const { return carsFinishInCurrentFrame; }

private:
    void OnCarReachFinishLine(void* sender, OnCarReachFinishLineEventArgs& e);
    int ReportFinish(const CarEntity& finished);
    void SetRacing(bool racing);

    std::vector<CarEntity*> carsFinishInCurrentFrame;
    bool subscribed = false;
};

// The common base of the two evaluation nodes.
class EvaluationBaseNode : public ProcedureNodeBase {
public:
    struct FlowOutPort {
        static constexpr int EvaluationComplete = 0;
    };

protected:
    // Until the player's car has run out and stopped after the line.
    static engine::Task<void> WaitPlayerRunOutAsync();
};

// Vertex 4, after a win: the finish shot, the run-out, the win form and its reward, then the next
// level made current.
class EvaluationSuccessNode : public EvaluationBaseNode {
public:
    void OnEnter() override;

private:
    engine::Task<void> EvaluateAsync();
};

// Vertex 6, after a loss: the run-out and the lose form; the level stays the same.
class EvaluationFailNode : public EvaluationBaseNode {
public:
    void OnEnter() override;

private:
    engine::Task<void> EvaluateAsync();
};

}  // namespace game
