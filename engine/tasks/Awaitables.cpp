/*
 * Decides when a suspended wait is over, by frame count or elapsed time, and builds the awaiters
 * callers use. Begin records the starting frame and clock as the coroutine suspends; Poll then
 * compares the current Time values with them. Poll only answers yes or no, and await_resume turns
 * a cancellation or stored error into an exception in the awaiting coroutine.
 */
#include "engine/tasks/Awaitables.h"

#include <exception>

#include "engine/core/Time.h"

namespace engine {
namespace detail {
namespace {

// Frame times are floats: five steps of 0.02 f must make 0.1 s.
constexpr double kDelayTolerance = 1e-6;

}  // namespace

void WaitAwaiter::await_resume() const {
    // Cancellation is tested first, so it wins when an error is stored as well.
    if (canceled) {
        throw OperationCanceledException();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void FrameAwaiter::Begin() {
    startFrame_ = Time::frameCount();
}

bool FrameAwaiter::Poll() {
    // A wait of 2 begun in frame 10 ends at frame 12; 0 or a negative count passes on the first
    // poll.
    return Time::frameCount() - startFrame_ >= frames_;
}

void DelayAwaiter::Begin() {
    startFrame_ = Time::frameCount();
    startRealtime_ = Time::realtimeSinceStartup();
}

bool DelayAwaiter::Poll() {
    if (Time::frameCount() == startFrame_) {
        return false;  // this frame's time passed before the wait began
    }
    switch (type_) {
        case DelayType::DeltaTime:
            // Frame clocks are summed poll by poll, so this relies on one poll per frame; Realtime
            // is recomputed from the start instead.
            elapsed_ += Time::deltaTime();
            break;
        case DelayType::UnscaledDeltaTime:
            elapsed_ += Time::unscaledDeltaTime();
            break;
        case DelayType::Realtime:
            elapsed_ = Time::realtimeSinceStartup() - startRealtime_;
            break;
    }
    // Five 0.02 f steps sum to about 0.099999998, just under 0.1 f; without the tolerance the
    // delay would take a sixth frame.
    return elapsed_ + kDelayTolerance >= seconds_;
}

}  // namespace detail

detail::FrameAwaiter Yield(CancellationToken token) {
    return {0, std::move(token)};
}
detail::FrameAwaiter NextFrame(CancellationToken token) {
    return {1, std::move(token)};
}
detail::FrameAwaiter DelayFrame(int frames, CancellationToken token) {
    return {frames, std::move(token)};
}

detail::PredicateAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return {std::move(predicate), true, std::move(token)};
}
detail::PredicateAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return {std::move(predicate), false, std::move(token)};
}

detail::DelayAwaiter Delay(float seconds, DelayType type, CancellationToken token) {
    return {seconds, type, std::move(token)};
}
detail::DelayAwaiter Delay(float seconds, CancellationToken token) {
    return {seconds, DelayType::DeltaTime, std::move(token)};
}
detail::DelayAwaiter DelayUnscaled(float seconds, CancellationToken token) {
    return {seconds, DelayType::UnscaledDeltaTime, std::move(token)};
}

}  // namespace engine
