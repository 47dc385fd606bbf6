#pragma once

#include <list>

namespace game {

class EntityComponentBase;
class GameEntityLogic;

// Attaches components to an entity one after another: each when the previous one has detached
// itself, with optional waits in between. The owner drives it with Update.
//
// Queued components belong to the executor until they are attached, then to the entity; the
// executor keeps watching the current one (see EntityComponentBase's holds), so reading it is
// safe even after the entity let it go.
class SequenceComponentExecutor {
public:
    explicit SequenceComponentExecutor(GameEntityLogic* ownerEntity) : ownerEntity(ownerEntity) {}
    SequenceComponentExecutor(const SequenceComponentExecutor&) = delete;
    SequenceComponentExecutor& operator=(const SequenceComponentExecutor&) = delete;
    ~SequenceComponentExecutor();

    // Appends a component step; when it is the only step, attaches the component at once.
    void EnqueueComponent(EntityComponentBase* component);
    // Appends a wait of `time` seconds of Update time.
    void EnqueueDelay(float time);
    // Detaches the attached components still running, drops the queued ones and empties the list.
    void RemoveAllSequenceComponents();
    // Advances the current step: a component step waits while its component is available, a delay
    // step counts down. `isComplete` is set when no step is left.
    void Update(float elapseSeconds, bool& isComplete);
    // Makes the next step current (attaching its component); false when there is none.
    bool MoveToNextStep();

    // Stored for the caller; the executor does not read it.
    bool WaitLastComponentBeenRemoved() const { return waitLastComponentBeenRemoved; }
    void SetWaitLastComponentBeenRemoved(bool value) { waitLastComponentBeenRemoved = value; }

    int StepCount() const { return static_cast<int>(sequenceSteps.size()); }

private:
    enum class StepKind { Component, Delay };
    struct Step {
        StepKind kind;
        EntityComponentBase* component = nullptr;  // null once the executor let go of it
        float delayTime = 0.0f;
        bool attached = false;
    };

    void Attach(Step& step);
    // Ends the executor's interest in a step's component.
    void LetGo(Step& step);

    GameEntityLogic* ownerEntity;
    std::list<Step> sequenceSteps;
    std::list<Step>::iterator runningNode = sequenceSteps.end();
    bool waitLastComponentBeenRemoved = false;
};

}  // namespace game
