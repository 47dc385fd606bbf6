#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/tasks/CancellationToken.h"

namespace engine {

namespace detail {

// Links every live task coroutine frame, so a global reset can free frames that will never resume.
struct FrameNode {
    FrameNode* prev = nullptr;
    FrameNode* next = nullptr;
    std::coroutine_handle<> frame;
};

// A coroutine waiting for a condition that the scheduler polls once per frame. The node lives in the
// suspended coroutine's frame (it is the awaiter), so waiting costs no allocation.
struct WaitNode {
    explicit WaitNode(CancellationToken token) : token(std::move(token)) {}
    WaitNode(const WaitNode&) = default;
    WaitNode& operator=(const WaitNode&) = default;
    // True when the wait is over. May throw: the exception is rethrown in the awaiting coroutine.
    virtual bool Poll() = 0;

    CancellationToken token;
    std::coroutine_handle<> handle;
    bool canceled = false;
    std::exception_ptr error;

protected:
    ~WaitNode() = default;
};

// A coroutine to resume. The epoch tells continuations captured before a global reset (whose frames
// are gone) from live ones.
struct Continuation {
    std::coroutine_handle<> handle;
    std::uint32_t epoch = 0;
};

}  // namespace detail

// Resumes task continuations on the main loop, at the Tasks stage (right after Update). Every frame it
// first polls the pending waits (cancellation first, then the wait's own condition) in the order they
// began, then resumes, in order, every coroutine that became ready: continuations of tasks completed
// since the last poll, then the waits that ended. A task completed during that walk resumes its
// awaiters in the same walk. Main thread only.
class TaskScheduler {
public:
    using UnobservedExceptionHandler = std::function<void(std::exception_ptr)>;

    // Called with the exception of a faulted task nobody observed (a forgotten task, or one whose
    // last handle was dropped without awaiting it or reading its result). Cancellations are never
    // reported. The default logs the message with Debug::LogException; an empty handler restores it.
    static void SetUnobservedExceptionHandler(UnobservedExceptionHandler handler);
    static void ReportUnobservedException(std::exception_ptr exception);

    static int pendingWaitCount();
    static int liveTaskCount();  // coroutine frames not yet finished

    // Building blocks of the awaitables.
    static void Post(detail::Continuation continuation);
    static void AddWait(detail::WaitNode* node);
    static std::uint32_t epoch();
    static void RegisterFrame(detail::FrameNode* node);
    static void UnregisterFrame(detail::FrameNode* node);

    // The Tasks stage: polls waits and resumes what is ready.
    static void RunTasksStage();
    // Drops all pending waits and continuations and frees every live coroutine frame.
    static void Reset();
};

}  // namespace engine
