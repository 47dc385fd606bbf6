#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "game/entity/EntityComponentBase.h"

namespace game {

class GameEntityLogic;

// Attaches components to an entity one after another: each when the previous one has detached
// itself, with optional waits in between. The owner drives it with Update.
//
// Queued components belong to the executor until they are attached, then to the entity; the
// executor then knows the current one only by its ID and attach serial, and asks the entity for
// it, so it never reads a component the entity has let go.
class SequenceComponentExecutor {
public:
    explicit SequenceComponentExecutor(GameEntityLogic* ownerEntity) : ownerEntity(ownerEntity) {}
    SequenceComponentExecutor(const SequenceComponentExecutor&) = delete;
    SequenceComponentExecutor& operator=(const SequenceComponentExecutor&) = delete;
    ~SequenceComponentExecutor();

    // Makes a T and appends it as a component step; when it is the only step, attaches it at once.
    // Answers the T (not owned by the caller; it may be freed once attached and let go).
    template <class T, class... Args>
    T* EnqueueComponent(Args&&... args) {
        auto* component = new T(std::forward<Args>(args)...);
        EnqueueComponent(EntityComponentPtr(component));
        return component;
    }
    void EnqueueComponent(EntityComponentPtr component);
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
        EntityComponentPtr queued;  // until attached
        float delayTime = 0.0f;
        // Once attached: which component of the entity it became (serial 0: none).
        int componentId = 0;
        std::uint64_t attachSerial = 0;
    };

    void Attach(Step& step);
    // The step's component while the entity still holds it, else nullptr.
    EntityComponentBase* Attached(const Step& step) const;

    GameEntityLogic* ownerEntity;
    std::list<Step> sequenceSteps;
    std::list<Step>::iterator runningNode = sequenceSteps.end();
    bool waitLastComponentBeenRemoved = false;
};

}  // namespace game
