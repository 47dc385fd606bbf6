/*
 * Shows, hides and cancels entities through EntityUtility and ExtensionUtility, then checks ids,
 * callbacks and pooling against entityManager. The first show of a prefab takes some frames to
 * load, so tests step until the callback has set a pointer, whereas a show served from the pool
 * calls back before ShowEntity returns. The utilities work through the current EntitySystem:
 * without one a show returns -1 and a hide leaves the entity as it was.
 */
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/tasks/Task.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityGroup.h"
#include "game/core/SystemBase.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/ExtensionUtility.h"
#include "game/entity/GameEntity.h"
#include "game/entity/GameEntityLogic.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Counts OnInit calls. A value still at 1 after a second show means the instance was reused and
// not initialised again.
class CrateLogic : public GameEntityLogic {
public:
    void OnInit(const std::any& userData) override {
        GameEntityLogic::OnInit(userData);
        ++inits;
    }
    int inits = 0;
};

class EntitySystemTest : public test::GameFixture {
protected:
    // The base SetUp runs first because the group is added to its entityManager. The string
    // registered for CrateLogic has to match the component type written in the prefab, and the
    // Road group must exist before a test shows anything in it.
    void SetUp() override {
        GameFixture::SetUp();
        engine::TypeRegistry::Register<CrateLogic>("CrateLogic").Base<GameEntityLogic>();
        WriteContent("Assets/Game/Entity/Crate.prefab", R"({"name": "Crate", "components": [{"type": "CrateLogic"}]})");
        entityManager->AddEntityGroup(EntityGroupName::Road, 10, 30, 60, 0);
    }
};

TEST_F(EntitySystemTest, WithoutEntitySystemShowingReturnsMinusOneAndTheRestDoesNothing) {
    bool called = false;
    EXPECT_EQ(EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic*) { called = true; }), -1);
    engine::Task<GameEntityLogic*> task = EntityUtility::ShowEntityAsync("Crate", EntityGroupName::Road);
    EntityUtility::HideEntity(1);
    // The cast gives the null a type and so selects the overload taking a logic pointer.
    EntityUtility::HideEntity(static_cast<GameEntityLogic*>(nullptr));
    EntityUtility::TryStopEntityLoading(1);
    Step(5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(task.IsCompleted());  // never completes
    EXPECT_EQ(entityManager->EntityCount(), 0);
}

TEST_F(EntitySystemTest, FirstEntityGetsIdOneAndTheCallbackComesWithinTheFrameOfTheSuccess) {
    SystemBase::Create<EntitySystem>();
    GameEntityLogic* shown = nullptr;
    const int id = EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic* logic) {
        shown = logic;
        EXPECT_TRUE(entityManager->HasEntity(1));  // announced at once, not on the bus's next update
    });
    EXPECT_EQ(id, 1);
    // No frame has run yet, so the load is still pending although the id is already known.
    EXPECT_TRUE(EntitySystem::Get()->IsEntityLoading(1));
    ASSERT_TRUE(StepUntil([&] { return shown != nullptr; }));
    EXPECT_NE(dynamic_cast<CrateLogic*>(shown), nullptr);
    EXPECT_TRUE(shown->Available());
    EXPECT_NE(shown->GetEntity(), nullptr);
    EXPECT_NE(dynamic_cast<GameEntity*>(shown->GetEntity()), nullptr);
    EXPECT_EQ(shown->CachedTransform()->parent(),
              entityManager->GetEntityGroup(EntityGroupName::Road)->GroupTransform());
    // The id comes from the call itself and does not wait for the load: the second show gets 2
    // while the first entity is still up.
    EXPECT_EQ(EntityUtility::ShowEntity("Crate", EntityGroupName::Road, {}), 2);
}

TEST_F(EntitySystemTest, HideByNonPositiveIdDoesNothing) {
    SystemBase::Create<EntitySystem>();
    GameEntityLogic* shown = nullptr;
    EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic* logic) { shown = logic; });
    // A live entity is needed here, or the calls with 0 and -1 would have nothing they could
    // wrongly hide.
    ASSERT_TRUE(StepUntil([&] { return shown != nullptr; }));
    for (int id : {0, -1}) {
        EntityUtility::HideEntity(id);
    }
    EXPECT_TRUE(shown->Available());
    // Hiding through the logic works within the call, so the checks below need no Step.
    EntityUtility::HideEntity(shown);
    EXPECT_FALSE(shown->Available());
    EXPECT_FALSE(entityManager->HasEntity(1));
}

TEST_F(EntitySystemTest, HideIgnoresNullAndNeedsTheEntitySystem) {
    auto* system = SystemBase::Create<EntitySystem>();
    GameEntityLogic* shown = nullptr;
    EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic* logic) { shown = logic; });
    ASSERT_TRUE(StepUntil([&] { return shown != nullptr; }));
    ExtensionUtility::Hide(nullptr);
    EXPECT_TRUE(shown->Available());

    system->RemoveSelf();
    Step();
    ASSERT_EQ(EntitySystem::Get(), nullptr);
    ExtensionUtility::Hide(shown);  // nobody to hide it
    EXPECT_TRUE(shown->Available());
    EXPECT_TRUE(entityManager->HasEntity(1));

    // The entity stayed in entityManager while no system existed, so a new EntitySystem can hide
    // one that was shown through the old one.
    SystemBase::Create<EntitySystem>();
    ExtensionUtility::Hide(shown);
    EXPECT_FALSE(shown->Available());
    EXPECT_FALSE(entityManager->HasEntity(1));
}

TEST_F(EntitySystemTest, ShowEntityAsyncResolvesToTheTypedLogicThenCallsBack) {
    SystemBase::Create<EntitySystem>();
    CrateLogic* called = nullptr;
    engine::Task<CrateLogic*> task =
        EntityUtility::ShowEntityAsync<CrateLogic>("Crate", EntityGroupName::Road, [&](CrateLogic* c) { called = c; });
    // Once the task is seen as completed the callback must have run too, with the same typed
    // pointer as the result.
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_NE(task.GetResult(), nullptr);
    EXPECT_EQ(called, task.GetResult());
    EXPECT_EQ(task.GetResult()->inits, 1);
}

TEST_F(EntitySystemTest, TryStopEntityLoadingCancelsTheShowAndTheInstanceWaitsInThePool) {
    SystemBase::Create<EntitySystem>();
    bool called = false;
    const int id = EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic*) { called = true; });
    // The cancel comes before any frame has run, while the load is still under way.
    EntityUtility::TryStopEntityLoading(id);
    EXPECT_EQ(EntitySystem::Get()->PendingShowCount(), 0);  // its record went back to the pool
    // These frames let the load finish. The instance is still made, but it goes into the group
    // unused and the callback is dropped.
    Step(5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(entityManager->HasEntity(id));
    framework::EntityGroup* group = entityManager->GetEntityGroup(EntityGroupName::Road);
    EXPECT_EQ(group->UnusedInstanceCount(), 1);

    GameEntityLogic* shown = nullptr;
    EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic* logic) { shown = logic; });
    ASSERT_NE(shown, nullptr);  // from the pool, within the call
    // One OnInit in total and one instance in the group show that the cancelled load was put to
    // use and no second crate was made.
    EXPECT_EQ(dynamic_cast<CrateLogic*>(shown)->inits, 1);
    EXPECT_EQ(group->InstanceCount(), 1);
}

TEST_F(EntitySystemTest, AReusedEntityStartsWithoutComponentsAndIsNotInitialisedAgain) {
    SystemBase::Create<EntitySystem>();
    GameEntityLogic* first = nullptr;
    EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic* logic) { first = logic; });
    ASSERT_TRUE(StepUntil([&] { return first != nullptr; }));
    EntityUtility::HideEntity(first);
    // A frame passes after the hide so that the instance can return to the pool. The next show
    // must then find it there, since nothing steps before the checks.
    Step();
    GameEntityLogic* second = nullptr;
    EntityUtility::ShowEntity("Crate", EntityGroupName::Road, [&](GameEntityLogic* logic) { second = logic; });
    EXPECT_EQ(second, first);
    EXPECT_EQ(dynamic_cast<CrateLogic*>(second)->inits, 1);
    // The logic object is the same but it carries a new entity id, so code that kept id 1 no
    // longer refers to this entity.
    EXPECT_EQ(second->GetEntity()->Id(), 2);
    EXPECT_EQ(second->LinkedComponentCount(), 0);
}

}  // namespace
}  // namespace game
