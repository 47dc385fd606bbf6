/*
 * A pooled record that UISystem passes as the framework's user data and gets back in the success
 * or failure event. Create fills in everything except onFailure, which the caller sets afterwards.
 */
#pragma once

#include <any>
#include <functional>

#include "framework/pool/ReferencePool.h"

namespace game {

class GameUIFormLogic;

// What travels through the framework with one open: the caller's user data and callbacks.
class OpenFormData final : public framework::IReference {
public:
    std::any openUserData;
    int formType = -1;
    std::function<void(GameUIFormLogic*)> onComplete;
    std::function<void()> onFailure;

    static OpenFormData* Create(int formType, std::any userData, std::function<void(GameUIFormLogic*)> onComplete) {
        auto* data = framework::ReferencePool::Acquire<OpenFormData>();
        data->formType = formType;
        data->openUserData = std::move(userData);
        data->onComplete = std::move(onComplete);
        return data;
    }
    // Dropping the user data and callbacks releases whatever they captured, so an idle record
    // keeps nothing alive.
    void Clear() override {
        openUserData.reset();
        formType = -1;
        onComplete = nullptr;
        onFailure = nullptr;
    }
};

}  // namespace game
