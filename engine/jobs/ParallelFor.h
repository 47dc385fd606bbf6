#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/jobs/JobHandle.h"

namespace engine {

namespace detail {

// Type-erased per-index body stored inside a pooled job slot, so scheduling a small lambda allocates
// nothing; larger callables fall back to the heap.
struct JobBody {
    static constexpr std::size_t kInlineSize = 96;
    alignas(std::max_align_t) unsigned char storage[kInlineSize];
    void* target = nullptr;
    void (*invoke)(void*, int) = nullptr;
    void (*destroy)(void*, bool inlineStored) = nullptr;
    bool inlineStored = false;

    template <class F>
    void Emplace(F&& fn) {
        using Fn = std::decay_t<F>;
        constexpr bool fits = sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(std::max_align_t);
        inlineStored = fits;
        if constexpr (fits) {
            target = new (storage) Fn(std::forward<F>(fn));
        } else {
            target = new Fn(std::forward<F>(fn));
        }
        invoke = [](void* t, int index) { (*static_cast<Fn*>(t))(index); };
        destroy = [](void* t, bool isInline) {
            if (isInline) {
                static_cast<Fn*>(t)->~Fn();
            } else {
                delete static_cast<Fn*>(t);
            }
        };
    }
    void Reset() {
        if (target) {
            destroy(target, inlineStored);
        }
        target = nullptr;
    }
};

// Takes a free slot (the pool grows only when more jobs are in flight than ever before).
JobSlot* AcquireJobSlot();
JobBody& BodyOf(JobSlot* slot);
void StartJob(JobSlot* slot, int count, int batchSize, double nanosecondsPerIndex);

}  // namespace detail

// Threads that work on one job at most, the calling thread included.
inline constexpr int kMaxJobConcurrency = 4;
// Below this much estimated work a job runs on the calling thread: handing it to workers (waking
// them, and the spinning they do before they sleep again) costs more CPU than the work itself.
inline constexpr double kSpreadThresholdNanoseconds = 100'000.0;
// Cost assumed for an index when the caller gives no hint.
inline constexpr double kDefaultNanosecondsPerIndex = 100.0;

// Threads a spread job uses: the cores this process may run on, at most kMaxJobConcurrency.
int JobWorkerConcurrency();
// Whether a job of `count` indices at about `nanosecondsPerIndex` each runs where it is scheduled.
bool RunsOnCallingThread(int count, int batchSize, double nanosecondsPerIndex);

// Runs fn(index) for every index in [0, count), in batches of about `batchSize` indices. A job whose
// estimated cost (count x nanosecondsPerIndex) is small, or that fits one batch, runs at once on the
// calling thread; a larger one is spread over the workers. Iterations run in any order and
// concurrently: each must write only its own slot, which makes the result independent of the thread
// count. `fn` is copied into the job.
class ParallelFor {
public:
    template <class F>
    static JobHandle Schedule(int count, int batchSize, F&& fn,
                              double nanosecondsPerIndex = kDefaultNanosecondsPerIndex) {
        detail::JobSlot* slot = detail::AcquireJobSlot();
        detail::BodyOf(slot).Emplace(std::forward<F>(fn));
        detail::StartJob(slot, count, batchSize, nanosecondsPerIndex);
        return JobHandle(slot);
    }

    // Schedule and Complete in one call.
    template <class F>
    static void Run(int count, int batchSize, F&& fn, double nanosecondsPerIndex = kDefaultNanosecondsPerIndex) {
        Schedule(count, batchSize, std::forward<F>(fn), nanosecondsPerIndex).Complete();
    }
};

}  // namespace engine
