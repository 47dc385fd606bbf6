/*
 * Lets a coroutine wait for a tween by polling its handle, returning at once if it is already
 * finished.
 */
#include "engine/tween/TweenTasks.h"

#include "engine/tasks/Awaitables.h"

namespace engine {

Task<void> WaitForCompletion(TweenHandle tween, CancellationToken token) {
    if (!tween.IsActive() || tween.IsComplete()) {
        co_return;
    }
    co_await WaitUntil([tween] { return !tween.IsActive() || tween.IsComplete(); }, std::move(token));
}

}  // namespace engine
