#include "game/core/Routine.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace game {

void WaitForSeconds::Begin() {
    start_ = engine::Time::time();
}

bool WaitForSeconds::KeepWaiting() {
    // Begun at time 2.0 with 0.5 seconds, it still waits at 2.4 and lets go at 2.5.
    return engine::Time::time() - start_ < static_cast<double>(seconds_);
}

void WaitForSecondsRealtime::Begin() {
    start_ = engine::Time::unscaledTime();
}

bool WaitForSecondsRealtime::KeepWaiting() {
    return engine::Time::unscaledTime() - start_ < static_cast<double>(seconds_);
}

namespace detail {

bool NestedRoutine::KeepWaiting() {
    // The nested routine advances only while its parent waits on it, one step per parent step.
    return nested_->Step();
}

Routine RoutinePromise::get_return_object() {
    // Effects start routines in race frames: their states come from the block pool, like their frames.
    return Routine(std::allocate_shared<RoutineState>(engine::PoolAllocator<RoutineState>(),
                                                      std::coroutine_handle<RoutinePromise>::from_promise(*this)));
}

std::suspend_always RoutinePromise::yield_value(Routine nested) {
    if (nested.state_) {
        slot.emplace<NestedRoutine>(std::move(nested.state_));
        // Like the engine: the nested routine makes its first step at the yield.
        if (!std::get<NestedRoutine>(slot).KeepWaiting()) {
            slot.emplace<std::monostate>();
        }
    } else {
        slot.emplace<std::monostate>();
    }
    return {};
}

bool RoutineState::Step() {
    if (Finished()) {
        return false;
    }
    if (running) {
        return true;  // a routine waiting on itself
    }
    running = true;
    RoutinePromise& promise = frame.promise();
    try {
        YieldInstruction* current = promise.Current();
        const bool wait = current && current->KeepWaiting();
        // KeepWaiting can run a predicate that stops this very routine, hence the second look at
        // the flag.
        if (!wait && !stopped) {
            frame.resume();
        }
    } catch (...) {
        promise.error = std::current_exception();
    }
    running = false;
    // Holds an exception from the body, stored by unhandled_exception, or one thrown by
    // KeepWaiting and caught above.
    if (promise.error) {
        stopped = true;
        engine::Debug::LogException(std::exchange(promise.error, nullptr));
    }
    if (Finished()) {
        // Handles may keep the frame alive long after the end; emptying the slot frees the
        // predicate's captures or the nested routine now.
        promise.slot.emplace<std::monostate>();
        return false;
    }
    return true;
}

}  // namespace detail

YieldInstruction* Routine::Current() const {
    if (!state_ || state_->Finished()) {
        return nullptr;
    }
    return state_->frame.promise().Current();
}

bool Routine::MoveNext() {
    return state_ && state_->Step();
}

void Routine::Stop() {
    if (state_) {
        state_->Stop();
    }
}

}  // namespace game
