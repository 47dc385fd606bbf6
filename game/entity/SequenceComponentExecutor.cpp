/*
 * Runs a list of steps one at a time; runningNode marks the current one, and end() means nothing
 * is left to run. A step queued into an empty list becomes current at once, and after that Update
 * decides when a step is over and MoveToNextStep advances. An attach serial of 0 marks a step with
 * no component to wait for, which both Update and RemoveAllSequenceComponents rely on.
 */
#include "game/entity/SequenceComponentExecutor.h"

#include "game/core/Exceptions.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

SequenceComponentExecutor::~SequenceComponentExecutor() = default;

void SequenceComponentExecutor::EnqueueComponent(EntityComponentPtr component) {
    if (!component) {
        return;
    }
    sequenceSteps.push_back(Step{StepKind::Component, std::move(component)});
    if (sequenceSteps.size() == 1) {
        runningNode = sequenceSteps.begin();
        Attach(*runningNode);
    }
}

void SequenceComponentExecutor::EnqueueDelay(float time) {
    sequenceSteps.push_back(Step{StepKind::Delay, nullptr, time});
    if (sequenceSteps.size() == 1) {
        runningNode = sequenceSteps.begin();
    }
}

void SequenceComponentExecutor::RemoveAllSequenceComponents() {
    for (Step& step : sequenceSteps) {
        EntityComponentBase* component = Attached(step);
        // GetComponent answers only available components, so one that has detached itself but is
        // still linked is not detached a second time.
        if (component && ownerEntity->GetComponent(step.componentId) == component) {
            ownerEntity->RemoveComponent(component);
        }
    }
    sequenceSteps.clear();  // the queued components are freed with their steps
    // clear() invalidated the old iterator.
    runningNode = sequenceSteps.end();
}

void SequenceComponentExecutor::Update(float elapseSeconds, bool& isComplete) {
    isComplete = false;
    if (runningNode == sequenceSteps.end()) {
        isComplete = true;
        return;
    }
    Step& step = *runningNode;
    switch (step.kind) {
        case StepKind::Component:
            if (EntityComponentBase* component = Attached(step)) {
                if (component->Available()) {
                    return;
                }
                ownerEntity->RemoveComponent(component);  // one that never became available
            }
            step.attachSerial = 0;
            isComplete = !MoveToNextStep();
            return;
        case StepKind::Delay:
            // A delay of 1.0 with updates of 0.4 goes to 0.6, 0.2 and -0.2, so the third Update
            // moves on; the overshoot of 0.2 is not taken off the next step.
            step.delayTime -= elapseSeconds;
            if (step.delayTime <= 0.0f) {
                isComplete = !MoveToNextStep();
            }
            return;
    }
    throw GameLogicException("The method or operation is not implemented.");
}

bool SequenceComponentExecutor::MoveToNextStep() {
    if (runningNode == sequenceSteps.end()) {
        return false;
    }
    // Advances before attaching, so if Attach throws, the failed step is already current and the
    // next Update deals with it.
    ++runningNode;
    if (runningNode == sequenceSteps.end()) {
        return false;
    }
    if (runningNode->kind == StepKind::Component) {
        Attach(*runningNode);
    }
    return true;
}

void SequenceComponentExecutor::Attach(Step& step) {
    EntityComponentPtr component = std::move(step.queued);
    if (!component || !ownerEntity) {
        return;  // nobody to own it: freed here
    }
    EntityComponentBase* raw = component.get();
    // The ID is read before the hand-over, since AddComponent may free the component.
    step.componentId = raw->ID();
    EntityComponentBase* attached = nullptr;
    try {
        attached = ownerEntity->AddComponent(std::move(component));
    } catch (...) {
        // Every error of AddComponent comes after the entity took the component in, so it is still
        // there to be removed by the next Update.
        step.attachSerial = raw->AttachSerial();
        throw;
    }
    // With no component the serial is 0, so the next Update passes over this step.
    step.attachSerial = attached ? attached->AttachSerial() : 0;
}

EntityComponentBase* SequenceComponentExecutor::Attached(const Step& step) const {
    return step.attachSerial != 0 && ownerEntity ? ownerEntity->FindAttached(step.componentId, step.attachSerial)
                                                 : nullptr;
}

}  // namespace game
