/*
 * Checks an owning, move-only array: construction by length gives zeroed elements, access is
 * bounds-checked, and storage is given up through Dispose or a move. Each test builds its own
 * arrays, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "engine/jobs/NativeArray.h"

namespace engine {
namespace {

// Mixes an int, a float and a pointer so that zeroed storage is checked as 0, 0.0f and nullptr.
struct Sample {
    int id;
    float value;
    void* pointer;
};

static_assert(!std::is_copy_constructible_v<NativeArray<int>>, "move only");
static_assert(std::is_nothrow_move_constructible_v<NativeArray<int>>);

TEST(NativeArrayTest, CreatedZeroClearedWithItsLength) {
    NativeArray<Sample> array(17);
    EXPECT_TRUE(array.isCreated());
    EXPECT_EQ(array.length(), 17);
    for (const Sample& s : array) {
        EXPECT_EQ(s.id, 0);
        EXPECT_EQ(s.value, 0.0f);
        EXPECT_EQ(s.pointer, nullptr);
    }
    array[3].id = 7;
    EXPECT_EQ(array.data()[3].id, 7);
    EXPECT_EQ(array.AsSpan().size(), 17u);
}

TEST(NativeArrayTest, IndexOutsideTheLengthThrows) {
    NativeArray<int> array(4);
    EXPECT_THROW(array[4], std::out_of_range);
    EXPECT_THROW(array[-1], std::out_of_range);
    EXPECT_NO_THROW(array[3]);
}

TEST(NativeArrayTest, DisposeFreesAndLeavesAnEmptyArray) {
    NativeArray<int> array(8);
    array.Dispose();
    EXPECT_FALSE(array.isCreated());
    EXPECT_EQ(array.length(), 0);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_THROW(array[0], std::out_of_range);
    array.Dispose();  // twice is harmless
}

TEST(NativeArrayTest, MoveTransfersOwnership) {
    NativeArray<int> a(3);
    a[2] = 5;
    // The address taken before the move proves that b adopts the same block and does not copy the
    // elements.
    int* storage = a.data();
    NativeArray<int> b(std::move(a));
    EXPECT_FALSE(a.isCreated());
    EXPECT_EQ(b.data(), storage);
    NativeArray<int> c(1);
    c = std::move(b);  // frees c's own memory first
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c[2], 5);
}

TEST(NativeArrayTest, LengthZeroIsCreatedAndNegativeThrows) {
    // Created and non-empty are separate states: length zero still counts as created, while a
    // default-constructed array does not.
    NativeArray<int> empty(0);
    EXPECT_TRUE(empty.isCreated());
    EXPECT_EQ(empty.length(), 0);
    EXPECT_THROW(NativeArray<int>(-1), std::invalid_argument);
    EXPECT_FALSE(NativeArray<int>().isCreated());
}

}  // namespace
}  // namespace engine
