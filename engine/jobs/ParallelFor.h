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
void StartJob(JobSlot* slot, int count, int batchSize);

}  // namespace detail

// Runs fn(index) for every index in [0, count) on the worker threads, in batches of about `batchSize`
// indices. Iterations run in any order and concurrently: each must write only its own slot, which
// makes the result independent of the thread count. `fn` is copied into the job.
class ParallelFor {
public:
    template <class F>
    static JobHandle Schedule(int count, int batchSize, F&& fn) {
        detail::JobSlot* slot = detail::AcquireJobSlot();
        detail::BodyOf(slot).Emplace(std::forward<F>(fn));
        detail::StartJob(slot, count, batchSize);
        return JobHandle(slot);
    }

    // Schedule and Complete in one call.
    template <class F>
    static void Run(int count, int batchSize, F&& fn) {
        Schedule(count, batchSize, std::forward<F>(fn)).Complete();
    }
};

}  // namespace engine
