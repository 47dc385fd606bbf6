#pragma once

#include "engine/tasks/Task.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// Completes at the first Tasks stage at which the tween has completed or was killed.
Task<void> WaitForCompletion(TweenHandle tween, CancellationToken token = {});

}  // namespace engine
