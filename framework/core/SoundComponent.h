#pragma once

#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"

namespace framework {

// The sound manager's place among the managers. The game never plays sound, so it has no
// operations yet.
class SoundComponent : public engine::Behaviour {
public:
    SoundComponent();

    int ExecutionOrder() const override;

private:
    FrameworkComponentRegistration registration;
};

}  // namespace framework
