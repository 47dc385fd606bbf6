#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <array>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/jobs/NativeArray.h"
#include "engine/jobs/ParallelFor.h"

namespace engine {
namespace {

// A per-index result that is cheap to compare and sensitive to any index mix-up.
double Work(int i) {
    return std::sin(i * 0.37) * std::sqrt(static_cast<double>(i) + 1.0);
}

std::vector<double> RunBatch(int count, int batchSize) {
    NativeArray<double> out(count);
    double* data = out.data();
    ParallelFor::Schedule(count, batchSize, [data](int i) { data[i] = Work(i); }).Complete();
    return std::vector<double>(out.begin(), out.end());
}

TEST(ParallelForTest, EveryIndexRunsExactlyOnceForAnyBatchSize) {
    struct Case {
        int count, batchSize;
    };
    const Case cases[] = {
        {0, 8},     // nothing to do
        {1, 8},     // fewer than a batch
        {25, 8},    // a wheel's ray buffer
        {1000, 1},  // one index per batch
        {1000, 0},  // a non-positive batch size counts as 1
        {997, 64},  // count not a multiple of the batch size
    };
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(c.count));
        ParallelFor::Run(c.count, c.batchSize, [&visits](int i) { visits[static_cast<std::size_t>(i)]++; });
        for (int i = 0; i < c.count; ++i) {
            ASSERT_EQ(visits[static_cast<std::size_t>(i)].load(), 1) << "count " << c.count << " index " << i;
        }
    }
}

TEST(ParallelForTest, SameResultWithOneThreadAndMany) {
    std::vector<double> single;
    {
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        single = RunBatch(10000, 16);
    }
    const std::vector<double> many = RunBatch(10000, 16);
    EXPECT_EQ(single, many);
}

TEST(ParallelForTest, SmallWorkRunsOnTheCallingThreadAndLargeWorkMaySpread) {
    struct Case {
        int count, batchSize;
        double nanosecondsPerIndex;
        bool onCaller;
    };
    const Case cases[] = {
        {25, 8, 1000.0, true},      // a wheel's ray fan: 25 us of work
        {8, 8, 1e6, true},          // one batch, however costly
        {0, 1, 1e6, true},          // nothing to do
        {99, 8, 1000.0, true},      // just under the threshold
        {10000, 100, 20.0, false},  // a large mesh's vertices
        {100, 1, 1e6, false},       // few indices, each long
        {5000, 16, -3.0, true},     // a nonsense hint counts as free
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunsOnCallingThread(c.count, c.batchSize, c.nanosecondsPerIndex), c.onCaller)
            << c.count << " x " << c.nanosecondsPerIndex << " ns";
    }
    EXPECT_GE(JobWorkerConcurrency(), 1);
    EXPECT_LE(JobWorkerConcurrency(), kMaxJobConcurrency);

    // A small job is done before Schedule returns, on this thread.
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn(25);
    std::thread::id* ids = ranOn.data();
    JobHandle handle = ParallelFor::Schedule(
        25, 8, [ids](int i) { ids[i] = std::this_thread::get_id(); }, 1000.0);
    EXPECT_TRUE(handle.IsCompleted());
    handle.Complete();
    for (const std::thread::id& id : ranOn) {
        EXPECT_EQ(id, caller);
    }
}

TEST(ParallelForTest, AnInlineJobStillReportsItsErrorAtComplete) {
    JobHandle handle = ParallelFor::Schedule(4, 8, [](int i) {
        if (i == 2) {
            throw std::runtime_error("bad index");
        }
    });
    EXPECT_THROW(handle.Complete(), std::runtime_error);
}

TEST(ParallelForTest, CompleteRethrowsAnIterationsExceptionAndTheSlotIsReusable) {
    JobHandle handle = ParallelFor::Schedule(100, 4, [](int i) {
        if (i == 42) {
            throw std::runtime_error("bad index");
        }
    });
    EXPECT_THROW(handle.Complete(), std::runtime_error);
    EXPECT_TRUE(handle.IsCompleted());
    EXPECT_NO_THROW(handle.Complete());  // once completed, a handle is empty
    EXPECT_EQ(RunBatch(50, 4)[49], Work(49));
}

TEST(ParallelForTest, DestroyingAnUncompletedHandleWaitsForTheJob) {
    std::atomic<int> done{0};
    {
        JobHandle handle = ParallelFor::Schedule(500, 10, [&done](int) { done++; });
    }
    EXPECT_EQ(done.load(), 500);
}

TEST(ParallelForTest, MovedHandleOwnsTheJob) {
    std::atomic<int> done{0};
    JobHandle first = ParallelFor::Schedule(64, 8, [&done](int) { done++; });
    JobHandle second = std::move(first);
    EXPECT_FALSE(first.isValid());
    EXPECT_TRUE(first.IsCompleted());
    second.Complete();
    EXPECT_EQ(done.load(), 64);
    EXPECT_FALSE(JobHandle().isValid());
}

TEST(ParallelForTest, LargeCallablesAreCopiedIntoTheJob) {
    std::array<int, 64> table{};  // larger than the job's inline storage
    for (int i = 0; i < 64; ++i) {
        table[static_cast<std::size_t>(i)] = i * i;
    }
    std::vector<int> out(64);
    int* data = out.data();
    JobHandle handle =
        ParallelFor::Schedule(64, 4, [table, data](int i) { data[i] = table[static_cast<std::size_t>(i)]; });
    table.fill(0);  // the job holds its own copy
    handle.Complete();
    EXPECT_EQ(out[9], 81);
    EXPECT_EQ(out[63], 63 * 63);
}

}  // namespace
}  // namespace engine
