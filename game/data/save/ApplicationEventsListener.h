#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class GameDataSystem;

// Carries the application's focus and quit notifications, which reach scene behaviours, to the
// save-data system, which is no scene object. The two forget each other when either goes first.
class ApplicationEventsListener final : public engine::Behaviour {
public:
    explicit ApplicationEventsListener(GameDataSystem* owner = nullptr) : owner(owner) {}
    ~ApplicationEventsListener() override;

    void Detach() { owner = nullptr; }

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    GameDataSystem* owner;
};

}  // namespace game
