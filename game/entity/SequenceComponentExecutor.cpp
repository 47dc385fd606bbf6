#include "game/entity/SequenceComponentExecutor.h"

#include "game/core/Exceptions.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

SequenceComponentExecutor::~SequenceComponentExecutor() {
    for (Step& step : sequenceSteps) {
        LetGo(step);
    }
}

void SequenceComponentExecutor::EnqueueComponent(EntityComponentBase* component) {
    if (!component) {
        return;
    }
    sequenceSteps.push_back(Step{StepKind::Component, component});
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
        if (step.component && step.attached && ownerEntity &&
            ownerEntity->GetComponent(step.component->ID()) == step.component) {
            ownerEntity->RemoveComponent(step.component);
        }
        LetGo(step);
    }
    sequenceSteps.clear();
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
            if (step.component && step.component->Available()) {
                return;
            }
            if (step.component && ownerEntity && ownerEntity->GetComponent(step.component->ID()) == step.component) {
                ownerEntity->RemoveComponent(step.component);
            }
            LetGo(step);
            isComplete = !MoveToNextStep();
            return;
        case StepKind::Delay:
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
    ++step.component->holds;
    step.attached = true;
    if (ownerEntity) {
        ownerEntity->AddComponent(step.component);
    } else {
        ReleaseEntityComponent(step.component);  // nobody to own it: freed when let go
    }
}

void SequenceComponentExecutor::LetGo(Step& step) {
    EntityComponentBase* component = step.component;
    step.component = nullptr;
    if (!component) {
        return;
    }
    if (!step.attached) {
        ReleaseEntityComponent(component);  // never handed over: still ours
        return;
    }
    if (--component->holds == 0 && component->released) {
        component->released = false;
        ReleaseEntityComponent(component);
    }
}

}  // namespace game
