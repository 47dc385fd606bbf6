#include "engine/jobs/JobHandle.h"

// A browser page has no worker threads (the web build is single-threaded): every job runs on the
// calling thread there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define RACER_JOB_WORKERS 0
#else
#define RACER_JOB_WORKERS 1
#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#endif

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/jobs/ParallelFor.h"

namespace engine {

int JobWorkerConcurrency() {
#if !RACER_JOB_WORKERS
    return 1;
#else
    // default_concurrency follows the process's affinity mask, so a pinned process gets no workers.
    return std::clamp(tbb::info::default_concurrency(), 1, kMaxJobConcurrency);
#endif
}

bool RunsOnCallingThread(int count, int batchSize, double nanosecondsPerIndex) {
    if (count <= std::max(batchSize, 1)) {
        return true;  // one batch: there is nothing to share
    }
    return static_cast<double>(count) * std::max(nanosecondsPerIndex, 0.0) < kSpreadThresholdNanoseconds;
}

namespace detail {

struct JobSlot {
#if RACER_JOB_WORKERS
    tbb::task_group group;
#endif
    JobBody body;
    std::exception_ptr error;
    std::atomic<bool> done{true};
    bool ranInline = false;
};

namespace {

// Slots live for the process (never freed, so no job can outlive its slot at exit); a slot returns to
// the free list when its handle completes.
struct SlotPool {
    std::mutex mutex;
    std::vector<std::unique_ptr<JobSlot>> all;
    std::vector<JobSlot*> free;
};

SlotPool& Pool() {
    static SlotPool* pool = new SlotPool();
    return *pool;
}

void ReleaseSlot(JobSlot* slot) {
    SlotPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    pool.free.push_back(slot);
}

#if RACER_JOB_WORKERS
// One arena for every job: a phone has no use for more than a few helpers on a frame's worth of work,
// and a worker that is never given work never wakes. Leaked like the slots, so no worker is joined
// during static destruction.
tbb::task_arena& Arena() {
    static tbb::task_arena* arena = new tbb::task_arena(JobWorkerConcurrency());
    return *arena;
}
#endif

void RunRange(JobBody& body, int begin, int end) {
    for (int i = begin; i != end; ++i) {
        body.invoke(body.target, i);
    }
}

}  // namespace

JobSlot* AcquireJobSlot() {
    SlotPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (pool.free.empty()) {
        pool.all.push_back(std::make_unique<JobSlot>());
        pool.free.reserve(pool.all.size());
        return pool.all.back().get();
    }
    JobSlot* slot = pool.free.back();
    pool.free.pop_back();
    return slot;
}

JobBody& BodyOf(JobSlot* slot) {
    return slot->body;
}

void StartJob(JobSlot* slot, int count, int batchSize, double nanosecondsPerIndex) {
    slot->error = nullptr;
    slot->ranInline = false;
    if (count <= 0) {
        slot->ranInline = true;
        slot->done.store(true, std::memory_order_release);
        return;
    }
    if (RunsOnCallingThread(count, batchSize, nanosecondsPerIndex) || JobWorkerConcurrency() == 1) {
        // Waking a sleeping worker costs more than this work; it runs here, before Schedule returns.
        slot->ranInline = true;
        try {
            RunRange(slot->body, 0, count);
        } catch (...) {
            slot->error = std::current_exception();
        }
        slot->done.store(true, std::memory_order_release);
        return;
    }
#if RACER_JOB_WORKERS
    slot->done.store(false, std::memory_order_relaxed);
    const int grain = batchSize > 0 ? batchSize : 1;
    Arena().execute([slot, count, grain] {
        slot->group.run([slot, count, grain] {
            try {
                JobBody& body = slot->body;
                tbb::parallel_for(
                    tbb::blocked_range<int>(0, count, static_cast<std::size_t>(grain)),
                    [&body](const tbb::blocked_range<int>& range) { RunRange(body, range.begin(), range.end()); },
                    tbb::simple_partitioner());
            } catch (...) {
                slot->error = std::current_exception();
            }
            slot->done.store(true, std::memory_order_release);
        });
    });
#endif
}

}  // namespace detail

namespace {

// Destructors and move-assignment cannot throw: an error of a job nobody completed goes to the console.
void CompleteQuietly(JobHandle& handle) {
    try {
        handle.Complete();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

JobHandle::~JobHandle() {
    CompleteQuietly(*this);
}

JobHandle& JobHandle::operator=(JobHandle&& other) noexcept {
    if (this != &other) {
        CompleteQuietly(*this);
        slot_ = other.slot_;
        other.slot_ = nullptr;
    }
    return *this;
}

void JobHandle::Complete() {
    detail::JobSlot* slot = slot_;
    if (!slot) {
        return;
    }
    slot_ = nullptr;
#if RACER_JOB_WORKERS
    if (!slot->ranInline) {
        // The calling thread works on the job while it waits.
        detail::Arena().execute([slot] { slot->group.wait(); });
    }
#endif
    slot->body.Reset();
    std::exception_ptr error = std::exchange(slot->error, nullptr);
    detail::ReleaseSlot(slot);
    if (error) {
        std::rethrow_exception(error);
    }
}

bool JobHandle::IsCompleted() const {
    return !slot_ || slot_->done.load(std::memory_order_acquire);
}

}  // namespace engine
