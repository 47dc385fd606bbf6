#pragma once

#include "framework/entity/EntityComponent.h"

namespace game {

// The game's entity manager: builds entities through CustomEntityHelper and announces a show success
// on the event bus at once, so that EntitySystem runs the caller's callback within the frame of the
// success. Failures and hides are announced queued, as by the framework.
class CustomEntityComponent : public framework::EntityComponent {
public:
    CustomEntityComponent();

protected:
    void OnShowEntitySuccess(framework::ShowEntitySuccessEventArgs* e) override;
};

}  // namespace game
