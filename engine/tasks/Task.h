#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/memory/BlockPool.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T>
class Task;
template <class T>
class TaskCompletionSource;

namespace detail {

// What a task produced, shared by its handles, its coroutine and its completion source.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // Reports a fault that nobody awaited or read.
    virtual ~TaskStateBase();

    TaskStatus status() const { return status_; }
    bool IsCompleted() const { return status_ != TaskStatus::Pending; }
    // Resumed at the next Tasks stage once the task completes.
    void AddContinuation(std::coroutine_handle<> handle);
    // Marks the exception as seen (no unobserved report) and rethrows it when the task failed.
    void ThrowIfFailed();
    void MarkObserved() { observed_ = true; }

    // Completes with `exception`: OperationCanceledException cancels, anything else faults.
    bool TrySetException(std::exception_ptr exception);
    bool TrySetCanceled();

protected:
    bool BeginCompletion() const { return status_ == TaskStatus::Pending; }
    void FinishCompletion(TaskStatus status);

private:
    TaskStatus status_ = TaskStatus::Pending;
    bool observed_ = false;
    std::exception_ptr exception_;
    Continuation first_;              // the usual single awaiter, without allocation
    std::vector<Continuation> more_;  // further awaiters of a shared task
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySetResult(U&& value) {
        if (!BeginCompletion()) {
            return false;
        }
        value_.emplace(std::forward<U>(value));
        FinishCompletion(TaskStatus::Succeeded);
        return true;
    }
    const T& value() const { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() {
        if (!BeginCompletion()) {
            return false;
        }
        FinishCompletion(TaskStatus::Succeeded);
        return true;
    }
};

struct TaskAccess {
    template <class T>
    static Task<T> Make(std::shared_ptr<TaskState<T>> state) {
        return Task<T>(std::move(state));
    }
    template <class T>
    static const std::shared_ptr<TaskState<T>>& State(const Task<T>& task) {
        return task.state_;
    }
};

template <class T>
T ReadResult(const std::shared_ptr<TaskState<T>>& state) {
    if (!state) {
        if constexpr (!std::is_void_v<T>) {
            return T{};
        } else {
            return;
        }
    }
    if (!state->IsCompleted()) {
        throw std::logic_error("The task has not completed yet.");
    }
    state->ThrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
        return state->value();
    }
}

template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return !state_ || state_->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle) { state_->AddContinuation(handle); }
    T await_resume() { return ReadResult(state_); }

private:
    std::shared_ptr<TaskState<T>> state_;
};

// Waits for completion without reading the result or throwing.
class CompletionAwaiter {
public:
    explicit CompletionAwaiter(std::shared_ptr<TaskStateBase> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return !state_ || state_->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle) { state_->AddContinuation(handle); }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<TaskStateBase> state_;
};

template <class T>
class TaskPromiseBase : public FrameNode {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() { TaskScheduler::UnregisterFrame(this); }

    Task<T> get_return_object() { return TaskAccess::Make<T>(state_); }
    // Tasks run in race frames too (the guide's prompts): frames and states are pooled.
    static void* operator new(std::size_t bytes) { return BlockPool::Shared().Allocate(bytes); }
    static void operator delete(void* memory) noexcept { BlockPool::Shared().Release(memory); }
    // Eager: the body runs at the call until its first suspension.
    std::suspend_never initial_suspend() const noexcept { return {}; }
    // The frame frees itself on completion; the result lives on in the shared state.
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception() { state_->TrySetException(std::current_exception()); }

protected:
    void Link(std::coroutine_handle<> self) {
        frame = self;
        TaskScheduler::RegisterFrame(this);
    }
    std::shared_ptr<TaskState<T>> state_ = std::allocate_shared<TaskState<T>>(PoolAllocator<TaskState<T>>());
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    TaskPromise() { this->Link(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
    template <class U = T>
    requires std::convertible_to<U, T>
    void return_value(U&& value) { this->state_->TrySetResult(std::forward<U>(value)); }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    TaskPromise() { Link(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
    void return_void() { state_->TrySetResult(); }
};

}  // namespace detail

// A coroutine task that starts at once and runs synchronously until its first suspension; it resumes
// only on the main loop (see TaskScheduler). Handles are cheap to copy and share one result; the work
// goes on when every handle is dropped. Await it with co_await, or from plain code poll IsCompleted()
// and read GetResult(). A default-constructed task is already completed (with T{}). Discarding a
// returned task is a compile warning: say Forget() when fire-and-forget is meant.
//
// Do not make capturing lambdas coroutines unless the lambda outlives the task: captures live in the
// lambda object, not in the coroutine frame. Pass what the body needs as parameters instead.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;

    template <class U>
    requires(!std::is_void_v<T> && std::convertible_to<U, T>) static Task FromResult(U&& value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult(std::forward<U>(value));
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr exception) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetException(std::move(exception));
        return Task(std::move(state));
    }
    static Task FromCanceled() {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

    TaskStatus Status() const { return state_ ? state_->status() : TaskStatus::Succeeded; }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The value, or the stored exception rethrown; std::logic_error while pending.
    T GetResult() const { return detail::ReadResult(state_); }

    // Fire and forget: drops this handle. A fault nobody else observes then goes to the unobserved-
    // exception handler when the task ends; a cancellation is not reported.
    void Forget() { state_.reset(); }

    detail::TaskAwaiter<T> operator co_await() const noexcept { return detail::TaskAwaiter<T>(state_); }
    // Awaits completion without reading the result (never throws).
    detail::CompletionAwaiter WaitCompletion() const { return detail::CompletionAwaiter(state_); }

private:
    friend struct detail::TaskAccess;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> state_;
};

inline Task<void> CompletedTask() {
    return {};
}

// Wraps any awaitable (Delay, WaitUntil...) as a task, e.g. to pass it to WhenAll.
template <class Awaitable>
Task<void> ToTask(Awaitable awaitable) {
    co_await std::move(awaitable);
}

}  // namespace engine
