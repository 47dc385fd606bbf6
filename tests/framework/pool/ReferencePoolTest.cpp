/*
 * Checks the static ReferencePool through its counters and the identity of the pointers it hands
 * out. Objects go from Acquire to Release and back, and the counters per type show whether one was
 * newly created or reused. The pool's state is global, so the fixture resets it on both sides of
 * each test to make the counts start from zero.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/pool/ReferencePool.h"

namespace framework {
namespace {

struct Note : IReference {
    int value = 0;
    // Clear raises this instead of zeroing it, so the number of clears survives reuse.
    int clears = 0;
    void Clear() override {
        value = 0;
        ++clears;
    }
};

struct LoudNote : Note {};  // a derived type has its own list

// Never acquired in these tests, so the pool has no record of this type when one is released.
struct NeverPooled : IReference {
    void Clear() override {}
};

class ReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }
};

TEST_F(ReferencePoolTest, ReleasedObjectIsClearedAndHandedOutAgain) {
    Note* first = ReferencePool::Acquire<Note>();
    first->value = 7;
    ReferencePool::Release(first);
    // Reading the object after its release is valid only because the pool keeps it alive in its
    // unused list.
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 1u);

    Note* second = ReferencePool::Acquire<Note>();
    EXPECT_EQ(second, first);
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 0u);
    EXPECT_EQ(ReferencePool::UsingCount<Note>(), 1u);
    // Both Acquire calls count, but only the first had to create an object.
    EXPECT_EQ(ReferencePool::AcquiredCount<Note>(), 2u);
    EXPECT_EQ(ReferencePool::CreatedCount<Note>(), 1u);
    ReferencePool::Release(second);
}

TEST_F(ReferencePoolTest, ObjectsGoBackToTheListOfTheirExactType) {
    LoudNote* loud = ReferencePool::Acquire<LoudNote>();
    // The static type is now just IReference, so the pool has to find the list from the object's
    // dynamic type.
    IReference* asBase = loud;
    ReferencePool::Release(asBase);
    EXPECT_EQ(ReferencePool::UnusedCount<LoudNote>(), 1u);
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 0u);
    Note* plain = ReferencePool::Acquire<Note>();
    EXPECT_NE(plain, static_cast<Note*>(loud));
    ReferencePool::Release(plain);
}

TEST_F(ReferencePoolTest, MisuseIsRefusedAndLeavesThePoolIntact) {
    NeverPooled stranger;
    EXPECT_THROW(ReferencePool::Release(&stranger), GameFrameworkException);

    Note* note = ReferencePool::Acquire<Note>();
    ReferencePool::Release(note);
    try {
        ReferencePool::Release(note);  // twice
        FAIL() << "a second release must be refused";
    } catch (const GameFrameworkException& e) {
        // The message must carry the readable type name, not the mangled one that typeid gives on
        // GCC and Clang.
        EXPECT_NE(std::string(e.what()).find("framework::(anonymous namespace)::Note"), std::string::npos) << e.what();
    }
    Note madeByHand;  // of an acquired type, but never handed out
    EXPECT_THROW(ReferencePool::Release(&madeByHand), GameFrameworkException);
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 1u);  // still once in the list
    ReferencePool::Release(nullptr);                    // ignored
}

TEST_F(ReferencePoolTest, ClearAllFreesTheListsAndForgetsTheTypes) {
    ReferencePool::Release(ReferencePool::Acquire<Note>());
    ReferencePool::ClearAll();
    EXPECT_EQ(ReferencePool::UnusedCount<Note>(), 0u);
    EXPECT_EQ(ReferencePool::AcquiredCount<Note>(), 0u);
    Note* fresh = ReferencePool::Acquire<Note>();
    // The count is 1 and not 2, because ClearAll dropped the earlier creation along with the list.
    EXPECT_EQ(ReferencePool::CreatedCount<Note>(), 1u);
    ReferencePool::Release(fresh);
}

}  // namespace
}  // namespace framework
