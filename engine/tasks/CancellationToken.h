#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

// Thrown into a coroutine whose wait was cancelled. A task ending with it counts as cancelled, not
// faulted, and is never reported as an unobserved exception.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancellationState;
}

// Undoes one Register(); a default-constructed registration does nothing.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    // Removes the callback if it has not run yet. Safe to call more than once.
    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// A view of a CancellationTokenSource. The default token (None()) is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` inside Cancel(); at once when cancellation was already requested. The callback
    // stays registered until it ran or the registration is disposed.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

// Owns one cancellation signal. Cancellation is one-way: once requested it stays requested.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource() = default;

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    // Sets the signal and runs the registered callbacks in registration order. Awaiting coroutines
    // are not resumed here: their waits notice it at the next task poll. When callbacks throw, all
    // still run and the first exception is rethrown afterwards.
    void Cancel();

    // A source cancelled as soon as any of `tokens` is.
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
