/*
 * Moves a task's shared state once from Pending to a final status and hands its waiting coroutines
 * to the scheduler. The setters return false on a task that is already settled; otherwise they
 * store the outcome and end in FinishCompletion, which posts continuations in the order they were
 * added.
 */
#include "engine/tasks/Task.h"

namespace engine::detail {

TaskStateBase::~TaskStateBase() {
    if (status_ == TaskStatus::Faulted && !observed_) {
        TaskScheduler::ReportUnobservedException(exception_);
    }
}

void TaskStateBase::AddContinuation(std::coroutine_handle<> handle) {
    const Continuation c{handle, TaskScheduler::epoch()};
    if (!first_.handle) {
        first_ = c;
    } else {
        more_.push_back(c);
    }
}

void TaskStateBase::ThrowIfFailed() {
    observed_ = true;
    if (exception_) {
        std::rethrow_exception(exception_);
    }
}

bool TaskStateBase::TrySetException(std::exception_ptr exception) {
    if (!BeginCompletion()) {
        return false;
    }
    // Rethrowing a null exception_ptr is undefined behaviour, so an empty one is replaced first.
    if (!exception) {
        exception = std::make_exception_ptr(std::logic_error("A task was failed with an empty exception."));
    }
    TaskStatus status = TaskStatus::Faulted;
    try {
        // An exception_ptr hides its type; throwing and catching it here tells a cancellation,
        // derived types included, from a fault.
        std::rethrow_exception(exception);
    } catch (const OperationCanceledException&) {
        status = TaskStatus::Canceled;
    } catch (...) {
    }
    exception_ = std::move(exception);
    FinishCompletion(status);
    return true;
}

bool TaskStateBase::TrySetCanceled() {
    return TrySetException(std::make_exception_ptr(OperationCanceledException()));
}

void TaskStateBase::FinishCompletion(TaskStatus status) {
    status_ = status;
    // Awaiters resume at the next Tasks stage, never inside the completing call.
    if (first_.handle) {
        TaskScheduler::Post(first_);
        first_ = {};
    }
    for (const Continuation& c : more_) {
        TaskScheduler::Post(c);
    }
    more_.clear();
}

}  // namespace engine::detail
