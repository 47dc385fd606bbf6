// The block pool hands freed blocks out again instead of asking the system, and cuts new ones from
// the room reserved for them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <list>

#include "engine/memory/BlockPool.h"

namespace engine {
namespace {

TEST(BlockPoolTest, AFreedBlockIsTheNextOneOfItsSize) {
    BlockPool pool;
    void* first = pool.Allocate(100);
    pool.Release(first);
    EXPECT_EQ(pool.Allocate(90), first) << "the same power-of-two size";
    void* other = pool.Allocate(1000);
    EXPECT_NE(other, first);
}

TEST(BlockPoolTest, BlocksAreAlignedForAnyObject) {
    BlockPool pool;
    for (const std::size_t bytes : {1, 15, 16, 17, 100, 4096, 100000}) {
        const auto address = reinterpret_cast<std::uintptr_t>(pool.Allocate(bytes));
        EXPECT_EQ(address % 16, 0u) << bytes << " bytes";
    }
}

TEST(BlockPoolTest, ReservedRoomServesNewBlocksWithoutTheSystem) {
    BlockPool pool;
    pool.Reserve(std::size_t{1} << 20);
    const long before = pool.SystemAllocations();
    for (int i = 0; i < 1000; ++i) {
        pool.Allocate(200);
    }
    EXPECT_EQ(pool.SystemAllocations(), before);
    // Large blocks come from the system, and come back from the pool once freed.
    void* large = pool.Allocate(std::size_t{1} << 21);
    EXPECT_EQ(pool.SystemAllocations(), before + 1);
    pool.Release(large);
    void* again = pool.Allocate(std::size_t{1} << 21);
    EXPECT_EQ(again, large);
    EXPECT_EQ(pool.SystemAllocations(), before + 1);
    pool.Release(again);  // the pool frees what its lists hold
}

TEST(BlockPoolTest, ContainersOverThePoolReuseTheirNodes) {
    BlockPool::Shared().Reserve(std::size_t{1} << 20);
    std::list<int, PoolAllocator<int>> values;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            values.push_back(i);
        }
        const long before = BlockPool::Shared().SystemAllocations();
        values.clear();
        for (int i = 0; i < 100; ++i) {
            values.push_back(i);
        }
        EXPECT_EQ(BlockPool::Shared().SystemAllocations(), before);
        values.clear();
    }
}

}  // namespace
}  // namespace engine
