#pragma once

#include <array>
#include <exception>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"

namespace engine {

namespace detail {

// Awaits every state, then ends like the group: the first fault in argument order wins, else the
// first cancellation. All faults count as observed, since the group's result stands for them.
template <class States>
Task<void> AwaitAllStates(States states) {
    for (const auto& state : states) {
        co_await CompletionAwaiter(state);
    }
    std::exception_ptr canceled;
    std::exception_ptr faulted;
    for (const auto& state : states) {
        try {
            state->ThrowIfFailed();
        } catch (const OperationCanceledException&) {
            if (!canceled) {
                canceled = std::current_exception();
            }
        } catch (...) {
            if (!faulted) {
                faulted = std::current_exception();
            }
        }
    }
    if (faulted) {
        std::rethrow_exception(faulted);
    }
    if (canceled) {
        std::rethrow_exception(canceled);
    }
}

}  // namespace detail

// Completes when every task has completed: with nothing for void tasks, with the values in order
// otherwise. A default (already completed) task counts as done.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks) {
        if (const auto& state = detail::TaskAccess::State(task)) {
            states.push_back(state);
        }
    }
    return detail::AwaitAllStates(std::move(states));
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks) {
        if (const auto& state = detail::TaskAccess::State(task)) {
            states.push_back(state);
        }
    }
    co_await detail::AwaitAllStates(std::move(states));
    std::vector<T> values;
    values.reserve(tasks.size());
    for (const auto& task : tasks) {
        values.push_back(task.GetResult());
    }
    co_return values;
}

template <class... Ts>
requires(sizeof...(Ts) > 0 && (std::is_void_v<Ts> && ...)) Task<void> WhenAll(Task<Ts>... tasks) {
    return WhenAll(std::vector<Task<void>>{std::move(tasks)...});
}

template <class... Ts>
requires(sizeof...(Ts) > 0 && (!std::is_void_v<Ts> && ...)) Task<std::tuple<Ts...>> WhenAll(Task<Ts>... tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    (
        [&states](const auto& task) {
            if (const auto& state = detail::TaskAccess::State(task)) {
                states.push_back(state);
            }
        }(tasks),
        ...);
    co_await detail::AwaitAllStates(std::move(states));
    co_return std::tuple<Ts...>(tasks.GetResult()...);
}

// Awaits `task`, giving up with OperationCanceledException when `token` is cancelled first; the task
// itself goes on. Polled once per frame, so the result may arrive a frame after the task completed.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
    if (!task.IsCompleted()) {
        // A copy (a token is a shared handle): a move inside co_await reads as a use after it.
        co_await WaitUntil([&task] { return task.IsCompleted(); }, token);
    }
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        co_return co_await task;
    }
}

}  // namespace engine
