#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tasks/Task.h"

namespace engine {

// A task completed by hand. Copies share one task. Awaiters resume at the next Tasks stage, never
// inside the Try* call. A source dropped while pending leaves its awaiters suspended until a global
// reset frees them.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    engine::Task<T> Task() const { return detail::TaskAccess::Make<T>(state_); }
    bool IsCompleted() const { return state_->IsCompleted(); }

    // Each returns false, changing nothing, when the task already completed.
    template <class U = T>
    requires(!std::is_void_v<T> && std::convertible_to<U, T>) bool TrySetResult(U&& value) {
        return state_->TrySetResult(std::forward<U>(value));
    }
    bool TrySetResult() requires std::is_void_v<T> { return state_->TrySetResult(); }
    bool TrySetException(std::exception_ptr exception) { return state_->TrySetException(std::move(exception)); }
    template <class E>
    requires std::is_base_of_v<std::exception, E>
    bool TrySetException(const E& exception) { return TrySetException(std::make_exception_ptr(exception)); }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine
