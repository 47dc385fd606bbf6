/*
 * Tests two object pools. SimpleObjectPool is an instance driven by callbacks; Recorder logs those
 * callbacks as text so that tests can compare their exact order. CommonReferencePool is global and
 * keeps one free list per dynamic type, so its fixture resets the engine's global state around
 * each test. Both pools hand out the most recently released object first and ignore a second
 * release of an object that is already free.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "game/core/ArgumentExceptions.h"
#include "game/core/CommonReferencePool.h"
#include "game/core/Exceptions.h"
#include "game/core/SimpleObjectPool.h"
#include "support/ExpectError.h"

namespace game {
namespace {

// Pool callbacks write "<callback> <object>" here.
struct Recorder {
    std::vector<std::string> calls;
    int next = 0;

    // The pool's callbacks refer to this recorder and to the storage, so both must outlive the
    // pool. The storage is sized once, to eight slots, because growing it later would invalidate
    // the pointers already handed out; a test may therefore create at most eight objects.
    SimpleObjectPool<int*> MakePool(std::vector<int>& storage) {
        storage.resize(8);
        return SimpleObjectPool<int*>(
            [this, &storage] {
                // The object's value is its own slot index, so "get 1" in the log means
                // storage[1].
                int* object = &storage[next];
                *object = next++;
                calls.push_back("new " + std::to_string(*object));
                return object;
            },
            [this](int* o) { calls.push_back("get " + std::to_string(*o)); },
            [this](int* o) { calls.push_back("release " + std::to_string(*o)); },
            [this](int* o) { calls.push_back("dispose " + std::to_string(*o)); });
    }
};

using Calls = std::vector<std::string>;

TEST(CommonSimpleObjectPoolTest, SpawnReusesTheLastReleasedAndCallsBackInOrder) {
    Recorder r;
    std::vector<int> storage;
    auto pool = r.MakePool(storage);
    int* a = pool.Spawn();
    int* b = pool.Spawn();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Spawn(), b) << "free objects form a stack";
    // The third Spawn adds "get 1" without a "new 2": a reused object skips instantiation but
    // still runs the get callback.
    EXPECT_EQ(r.calls, (Calls{"new 0", "get 0", "new 1", "get 1", "release 0", "release 1", "get 1"}));
    EXPECT_EQ(pool.FreeCount(), 1u);
    EXPECT_EQ(pool.ObtainedCount(), 1u);
}

TEST(CommonSimpleObjectPoolTest, ReleaseIgnoresNullAndObjectsNotHandedOut) {
    Recorder r;
    std::vector<int> storage;
    auto pool = r.MakePool(storage);
    int* a = pool.Spawn();
    int stranger = 7;
    pool.Release(nullptr);
    pool.Release(&stranger);
    pool.Release(a);
    pool.Release(a);  // a second release would hand `a` out twice later
    EXPECT_EQ(pool.FreeCount(), 1u);
    // Only the first valid release reaches the callback; the null, the stranger and the repeat
    // leave no trace.
    EXPECT_EQ(r.calls, (Calls{"new 0", "get 0", "release 0"}));
    // With `a` on the free list just once, the first Spawn returns it and the second has to create
    // another object.
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_NE(pool.Spawn(), a);
}

TEST(CommonSimpleObjectPoolTest, ReleaseAllThenDisposeVisitFreeObjectsBeforeHandedOutOnes) {
    Recorder r;
    std::vector<int> storage;
    auto pool = r.MakePool(storage);
    int* a = pool.Spawn();
    pool.Spawn();
    pool.Spawn();
    pool.ReleaseAllObtainedObjects();
    EXPECT_EQ(pool.FreeCount(), 3u);
    EXPECT_EQ(pool.ObtainedCount(), 0u);
    // The objects were released in the order they were handed out, so number 2 lies on top of the
    // stack.
    EXPECT_EQ(pool.Spawn(), storage.data() + 2);
    pool.Release(a);  // already free: ignored
    // Drops the earlier calls, so that the comparison below sees the dispose calls alone.
    r.calls.clear();
    pool.Dispose();
    // Objects 0 and 1 are free and 2 is handed out at this point; Dispose covers both groups, the
    // free ones first.
    EXPECT_EQ(r.calls, (Calls{"dispose 0", "dispose 1", "dispose 2"}));
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_EQ(pool.ObtainedCount(), 0u);
}

TEST(CommonSimpleObjectPoolTest, OptionalCallbacksMayBeMissingButInstantiateIsRequired) {
    int value = 3;
    SimpleObjectPool<int*> pool([&value] { return &value; });
    pool.Release(pool.Spawn());
    pool.ReleaseAllObtainedObjects();
    pool.Dispose();
    EXPECT_EQ(pool.FreeCount(), 0u);
    // Caught by hand instead of with EXPECT_THROW, because the parameter name inside the exception
    // is checked too.
    try {
        SimpleObjectPool<int*> broken(nullptr);
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "onInstantiate");
    }
}

struct PooledRecord {
    int value = 0;
};
// No test calls Get for this type, so the pool has no list for it.
struct NeverPooled {};
// The virtual destructor makes the type polymorphic, which lets typeid see the derived type
// through a base pointer.
struct PooledBase {
    virtual ~PooledBase() = default;
};
struct PooledDerived : PooledBase {
    int extra = 0;
};

class CommonReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }
};

TEST_F(CommonReferencePoolTest, GetReturnsTheLastReleasedObjectOfThatTypeOrANewOne) {
    PooledRecord* a = CommonReferencePool::Get<PooledRecord>();
    PooledRecord* b = CommonReferencePool::Get<PooledRecord>();
    EXPECT_NE(a, b);
    CommonReferencePool::Release(a);
    CommonReferencePool::Release(b);
    EXPECT_EQ(CommonReferencePool::FreeCount<PooledRecord>(), 2u);
    EXPECT_EQ(CommonReferencePool::Get<PooledRecord>(), b);
    EXPECT_EQ(CommonReferencePool::Get<PooledRecord>(), a);
    // Objects obtained from Get no longer belong to the pool, so the test has to free them.
    delete a;
    delete b;
}

TEST_F(CommonReferencePoolTest, ReleasingATypeNeverPooledRaisesWithItsShortName) {
    NeverPooled object;
    // The object lives on the stack, so the release must throw before the pool takes ownership of
    // it.
    test::ExpectThrowWithMessage<GameLogicException>([&] { CommonReferencePool::Release(&object); },
                                                     "release object NeverPooled is not get from pool");
}

TEST_F(CommonReferencePoolTest, ListsAreKeyedByTheExactDynamicType) {
    PooledDerived* derived = CommonReferencePool::Get<PooledDerived>();
    PooledBase* asBase = derived;
    // Released through a base pointer, the object still goes to the PooledDerived list, and the
    // PooledBase count stays at zero.
    CommonReferencePool::Release(asBase);
    EXPECT_EQ(CommonReferencePool::FreeCount<PooledDerived>(), 1u);
    EXPECT_EQ(CommonReferencePool::FreeCount<PooledBase>(), 0u);
    EXPECT_EQ(CommonReferencePool::Get<PooledDerived>(), derived);
    delete derived;
}

TEST_F(CommonReferencePoolTest, ADoubleReleaseIsKeptOnceAndResetFreesTheLists) {
    PooledRecord* a = CommonReferencePool::Get<PooledRecord>();
    CommonReferencePool::Release(a);
    // Were it stored twice, two later Get calls would share one object and the reset would free it
    // twice.
    CommonReferencePool::Release(a);
    EXPECT_EQ(CommonReferencePool::FreeCount<PooledRecord>(), 1u);
    CommonReferencePool::Release<PooledRecord>(nullptr);
    engine::ResetGlobalState();  // frees `a`; leak checkers would flag it otherwise
    EXPECT_EQ(CommonReferencePool::FreeCount<PooledRecord>(), 0u);
    PooledRecord after;
    EXPECT_THROW(CommonReferencePool::Release(&after), GameLogicException) << "the reset forgot the list";
}

}  // namespace
}  // namespace game
