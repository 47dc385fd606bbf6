#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "engine/memory/BlockPool.h"

namespace game {

class Routine;

// What a routine waits on after a yield. A routine resumes at the first runner step at which
// KeepWaiting() answers false.
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
    // Called once, when the routine yields the instruction.
    virtual void Begin() {}
    virtual bool KeepWaiting() = 0;
};

// Waits `seconds` of scaled game time (stops while the time scale is 0).
class WaitForSeconds final : public YieldInstruction {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    void Begin() override;
    bool KeepWaiting() override;

private:
    float seconds_;
    double start_ = 0.0;
};

// Waits `seconds` of unscaled time: unaffected by the time scale. Counted on the engine's unscaled
// clock, so a run with a fixed frame time stays deterministic.
class WaitForSecondsRealtime final : public YieldInstruction {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    void Begin() override;
    bool KeepWaiting() override;

private:
    float seconds_;
    double start_ = 0.0;
};

// Waits until the predicate answers true (checked once per step).
class WaitUntil final : public YieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool KeepWaiting() override { return !predicate_(); }

private:
    std::function<bool()> predicate_;
};

// Waits while the predicate answers true.
class WaitWhile final : public YieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool KeepWaiting() override { return predicate_(); }

private:
    std::function<bool()> predicate_;
};

namespace detail {

struct RoutineState;

// Runs a nested routine to its end as part of the routine that yielded it.
class NestedRoutine final : public YieldInstruction {
public:
    explicit NestedRoutine(std::shared_ptr<RoutineState> nested) : nested_(std::move(nested)) {}
    bool KeepWaiting() override;

private:
    std::shared_ptr<RoutineState> nested_;
};

using YieldSlot =
    std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile, NestedRoutine>;

class RoutinePromise {
public:
    Routine get_return_object();
    // Routines run in race frames (effects, hints): their frames are pooled.
    static void* operator new(std::size_t bytes) { return engine::BlockPool::Shared().Allocate(bytes); }
    static void operator delete(void* memory) noexcept { engine::BlockPool::Shared().Release(memory); }
    // Lazy: the runner (or the parent routine) makes the first step.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    // Kept suspended at the end so the state can read done() before freeing the frame.
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Making the empty alternative throws nothing, whatever the check assumes of emplace.
    std::suspend_always yield_value(std::nullptr_t) noexcept {  // NOLINT(bugprone-exception-escape)
        slot.emplace<std::monostate>();
        return {};
    }
    template <class Instruction>
    requires std::is_constructible_v<YieldSlot, Instruction&&> std::suspend_always yield_value(
        Instruction instruction) {
        slot.emplace<Instruction>(std::move(instruction));
        std::get<Instruction>(slot).Begin();
        return {};
    }
    std::suspend_always yield_value(Routine nested);

    // The instruction yielded last; nullptr for "next step".
    YieldInstruction* Current() {
        return std::visit(
            [](auto& value) -> YieldInstruction* {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                    return nullptr;
                } else {
                    return &value;
                }
            },
            slot);
    }

    YieldSlot slot;
    std::exception_ptr error;
};

// The coroutine frame and its progress, shared by every handle of one routine.
struct RoutineState {
    explicit RoutineState(std::coroutine_handle<RoutinePromise> handle) : frame(handle) {}
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() {
        if (frame) {
            frame.destroy();
        }
    }

    // One step: waits on the current instruction, else resumes the body to its next yield.
    // Returns false once the routine has ended (finished, stopped or failed). A failure is logged.
    bool Step();
    void Stop() { stopped = true; }
    bool Finished() const { return stopped || !frame || frame.done(); }

    std::coroutine_handle<RoutinePromise> frame;
    bool stopped = false;
    bool running = false;  // inside Step: a routine never resumes itself
};

}  // namespace detail

// A frame-stepped routine (the engine's coroutine): a C++ coroutine that yields one value per wait.
//
//     game::Routine Blink(engine::GameObject* target) {
//         co_yield game::WaitForSecondsRealtime(0.5f);
//         target->SetActive(false);
//         co_yield nullptr;  // the next step
//         target->SetActive(true);
//     }
//
// A routine does nothing until a runner steps it (CoroutineSystem runs it to its first yield when it
// starts it). Handles are cheap to copy and share one routine; the frame lives while any handle does.
// An exception escaping the body is logged and ends the routine. Main thread only.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;

    bool IsValid() const { return state_ != nullptr; }
    bool IsFinished() const { return !state_ || state_->Finished(); }
    // The instruction the routine waits on; nullptr before its first step, after a `co_yield nullptr`
    // and once it has ended.
    YieldInstruction* Current() const;
    // One step (see RoutineState::Step); false once the routine has ended.
    bool MoveNext();
    // Ends the routine at its current yield; it is never resumed again.
    void Stop();

    // Same routine.
    friend bool operator==(const Routine& a, const Routine& b) { return a.state_ == b.state_; }

private:
    friend class detail::RoutinePromise;
    friend class detail::NestedRoutine;
    explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace game
