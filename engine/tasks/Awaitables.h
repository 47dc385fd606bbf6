#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

// Which clock a delay counts.
enum class DelayType {
    DeltaTime,          // scaled frame time (Time::deltaTime): slows and stops with the time scale
    UnscaledDeltaTime,  // unscaled frame time (Time::unscaledDeltaTime), clamped like it
    Realtime,           // wall-clock time since the wait began (Time::realtimeSinceStartup)
};

namespace detail {

// Base of the polled awaitables. A token already cancelled when the wait begins throws
// OperationCanceledException at once, without suspending; one cancelled later throws at the next poll.
class WaitAwaiter : public WaitNode {
public:
    explicit WaitAwaiter(CancellationToken token) : WaitNode(std::move(token)) {}
    bool await_ready() {
        canceled = this->token.IsCancellationRequested();
        return canceled;
    }
    void await_suspend(std::coroutine_handle<> awaiting) {
        handle = awaiting;
        Begin();
        TaskScheduler::AddWait(this);
    }
    void await_resume() const;

protected:
    ~WaitAwaiter() = default;
    virtual void Begin() {}
};

class FrameAwaiter final : public WaitAwaiter {
public:
    FrameAwaiter(int frames, CancellationToken token) : WaitAwaiter(std::move(token)), frames_(frames) {}
    bool Poll() override;

private:
    void Begin() override;
    int frames_;
    std::int64_t startFrame_ = 0;
};

class PredicateAwaiter final : public WaitAwaiter {
public:
    PredicateAwaiter(std::function<bool()> predicate, bool until, CancellationToken token)
        : WaitAwaiter(std::move(token)), predicate_(std::move(predicate)), until_(until) {}
    bool Poll() override { return predicate_() == until_; }

private:
    std::function<bool()> predicate_;
    bool until_;
};

class DelayAwaiter final : public WaitAwaiter {
public:
    DelayAwaiter(double seconds, DelayType type, CancellationToken token)
        : WaitAwaiter(std::move(token)), seconds_(seconds), type_(type) {}
    bool Poll() override;

private:
    void Begin() override;
    double seconds_;
    DelayType type_;
    double elapsed_ = 0.0;
    double startRealtime_ = 0.0;
    std::int64_t startFrame_ = 0;
};

}  // namespace detail

// Each awaitable resumes the coroutine at a Tasks stage of the main loop. Waits begun in a frame are
// first polled at that frame's Tasks stage, or the next frame's when begun during it.

// Resumes at the next Tasks stage (this frame's when it has not run yet).
detail::FrameAwaiter Yield(CancellationToken token = {});
// Resumes at the Tasks stage of the next frame.
detail::FrameAwaiter NextFrame(CancellationToken token = {});
// Resumes at the Tasks stage `frames` frames later (0: like Yield).
detail::FrameAwaiter DelayFrame(int frames, CancellationToken token = {});
// Polls `predicate` once per frame and resumes when it returns true (WaitWhile: false). An exception
// from the predicate is rethrown in the awaiting coroutine.
detail::PredicateAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
detail::PredicateAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
// Resumes once `seconds` have passed on the chosen clock, counted from the frame after the wait
// began; so even a zero delay resumes in a later frame.
detail::DelayAwaiter Delay(float seconds, DelayType type = DelayType::DeltaTime, CancellationToken token = {});
detail::DelayAwaiter Delay(float seconds, CancellationToken token);
detail::DelayAwaiter DelayUnscaled(float seconds, CancellationToken token = {});

}  // namespace engine
