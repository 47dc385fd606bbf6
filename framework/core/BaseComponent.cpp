/*
 * Starts the base manager with the engine's editor setting and keeps it registered under the Base
 * kind while it lives.
 */
#include "framework/core/BaseComponent.h"

#include "engine/core/Application.h"
#include "framework/core/ExecutionOrder.h"

namespace framework {

BaseComponent::BaseComponent()
    : editorResourceMode(engine::Application::isEditor()),
      registration(FrameworkComponentKind::Base, static_cast<void*>(this)) {}

int BaseComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::Default;
}

}  // namespace framework
