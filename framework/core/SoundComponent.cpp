/*
 * Registers the sound manager under the Sound kind while it lives and gives it default order.
 */
#include "framework/core/SoundComponent.h"

#include "framework/core/ExecutionOrder.h"

namespace framework {

SoundComponent::SoundComponent() : registration(FrameworkComponentKind::Sound, static_cast<void*>(this)) {}

int SoundComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::Default;
}

}  // namespace framework
