#include <gtest/gtest.h>

#include "EntityTestTypes.h"
#include "engine/jobs/NativeArray.h"
#include "game/entity/EntityNativeArrayPool.h"
#include "game/entity/SequenceComponentExecutor.h"
#include "support/GameFixture.h"

namespace game::entitytest {
namespace {

// Counts are kept per element type: two float arrays and one int array give 2 and 1, and releasing
// a float array leaves the int count alone.
TEST(EntityNativeArrayPoolTest, ArraysAreZeroedRecordedAndFreedOnRelease) {
    EntityNativeArrayPool pool;
    engine::NativeArray<float>* a = pool.Get<float>(4);
    engine::NativeArray<float>* b = pool.Get<float>(2);
    pool.Get<int>(3);
    EXPECT_EQ(a->length(), 4);
    for (float v : *a) {
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_EQ(pool.Count<float>(), 2);

    pool.Release(a);
    EXPECT_EQ(pool.Count<float>(), 1);
    // Neither an array without storage nor a null pointer is an error, and neither changes the
    // count of the int array that was recorded.
    engine::NativeArray<int> never;  // never allocated
    pool.Release(&never);
    pool.Release<double>(nullptr);
    EXPECT_EQ(pool.Count<int>(), 1);

    pool.ReleaseAll();
    EXPECT_EQ(pool.Count<float>(), 0);
    EXPECT_EQ(pool.Count<int>(), 0);
    (void)b;
}

TEST(EntityNativeArrayPoolTest, ReleaseOfAnArrayWhoseTypeWasNeverPooledDoesNothing) {
    EntityNativeArrayPool pool;
    engine::NativeArray<int> own(3);
    // The pool frees only arrays it recorded itself, so this one stays allocated and remains the
    // caller's.
    pool.Release(&own);  // no set for int yet
    EXPECT_TRUE(own.isCreated());
}

// Regression: a road element hidden after its segment at shutdown handed back an array the pool had
// already freed, and the pool read it (a use after free whenever a segment failed to load).
TEST(EntityNativeArrayPoolTest, ReleaseOfAnArrayThePoolDoesNotHoldNeverTouchesIt) {
    EntityNativeArrayPool pool;
    pool.Get<int>(2);
    engine::NativeArray<int> own(3);
    pool.Release(&own);
    EXPECT_TRUE(own.isCreated());
    EXPECT_EQ(pool.Count<int>(), 1);

    engine::NativeArray<int>* freed = pool.Get<int>(4);
    pool.ReleaseAll();
    pool.Release(freed);  // under the address sanitizer, a read here is reported
    EXPECT_EQ(pool.Count<int>(), 0);
}

class SequenceComponentExecutorTest : public test::GameFixture {
protected:
    Journal journal;
};

// The update that finds A gone only moves on to the delay; its 0.5 s is not counted. The delay
// then gets 0.6 and 0.4, which reach 1.0 and attach B. Had the 0.5 counted, 0.5 + 0.6 would have
// passed 1.0 and attached B one update too early.
TEST_F(SequenceComponentExecutorTest, ComponentDelayComponentRunsInOrder) {
    auto* logic = MakeShownLogic();
    SequenceComponentExecutor sequence(logic);
    auto* a = sequence.EnqueueComponent<Probe<1>>(&journal, "A");
    sequence.EnqueueDelay(1.0f);
    auto* b = sequence.EnqueueComponent<Probe<2>>(&journal, "B");
    EXPECT_TRUE(logic->ContainComponent(Probe<1>::UniqueId()));  // at once

    bool complete = false;
    sequence.Update(0.5f, complete);
    EXPECT_FALSE(complete);  // A still attached
    a->RemoveSelf();
    // After this pass the pointer to A is dangling, so the executor needs another way to learn
    // that its step is over.
    logic->OnUpdate(0.1f, 0.1f);  // the entity lets A go and frees it; the executor never reads it
    EXPECT_EQ(journal.Count("A.freed"), 1);
    sequence.Update(0.5f, complete);  // A detached: on to the delay
    EXPECT_FALSE(complete);
    sequence.Update(0.6f, complete);
    EXPECT_FALSE(logic->ContainComponent(Probe<2>::UniqueId()));
    sequence.Update(0.4f, complete);  // 1 s of Update time: B attached
    EXPECT_TRUE(logic->ContainComponent(Probe<2>::UniqueId()));
    EXPECT_FALSE(complete);

    b->RemoveSelf();
    sequence.Update(0.1f, complete);
    EXPECT_TRUE(complete);
    // An empty queue keeps reporting completion, so updating a finished sequence is harmless.
    sequence.Update(0.1f, complete);
    EXPECT_TRUE(complete);
}

// Neither the type's ID nor the address identifies the step's component: the newcomer shares the
// ID and may sit in the same memory. Taking it for the old one would stall the sequence.
TEST_F(SequenceComponentExecutorTest, ALaterComponentOfTheSameTypeIsNotMistakenForTheStepsOwn) {
    auto* logic = MakeShownLogic();
    SequenceComponentExecutor sequence(logic);
    auto* first = sequence.EnqueueComponent<Probe<1>>(&journal, "first");
    sequence.EnqueueComponent<Probe<2>>(&journal, "next");
    first->RemoveSelf();
    logic->OnUpdate(0.1f, 0.1f);  // freed; its memory may be reused by the next one
    auto* other = logic->AddComponent<Probe<1>>(&journal, "other");
    ASSERT_NE(other, nullptr);
    bool complete = false;
    sequence.Update(0.1f, complete);  // the step's own component is gone: on to the next step
    EXPECT_TRUE(logic->ContainComponent(Probe<2>::UniqueId()));
    EXPECT_TRUE(other->Available());
    EXPECT_EQ(journal.Count("other.detach"), 0);
}

// Ownership decides when each component is freed. The queued B still belongs to the executor and
// goes at once, while A belongs to the entity and is only detached.
TEST_F(SequenceComponentExecutorTest, RemoveAllDetachesTheRunningComponentAndDropsTheQueued) {
    auto* logic = MakeShownLogic();
    auto sequence = std::make_unique<SequenceComponentExecutor>(logic);
    sequence->EnqueueComponent<Probe<1>>(&journal, "A");
    sequence->EnqueueComponent<Probe<2>>(&journal, "B");
    sequence->RemoveAllSequenceComponents();
    EXPECT_EQ(journal.Count("A.detach"), 1);
    EXPECT_EQ(journal.Count("B.attach"), 0);
    EXPECT_EQ(journal.Count("B.freed"), 1);
    EXPECT_EQ(sequence->StepCount(), 0);
    bool complete = false;
    sequence->Update(0.1f, complete);
    EXPECT_TRUE(complete);
    // Destroying the executor first shows that the entity's pass can free A without it.
    sequence.reset();
    logic->OnUpdate(0.1f, 0.1f);
    EXPECT_EQ(journal.Count("A.freed"), 1);
}

}  // namespace
}  // namespace game::entitytest
