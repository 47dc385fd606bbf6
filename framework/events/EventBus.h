#pragma once

#include "framework/events/EventComponent.h"

namespace framework {

// The framework event bus is the EventComponent behaviour.
using EventBus = EventComponent;

}  // namespace framework
