/*
 * Runs an entity manager inside an engine loop and checks how entities are loaded, shown, hidden,
 * pooled and destroyed. The fixture writes small prefab files into a temporary content root, puts
 * the event, resource and entity components on one object, and records what the manager announces
 * on the bus. A test then asks for entities and steps frames, since loading, recycling and bus
 * delivery happen in later frames. Results are read from the manager, from a logic component that
 * counts its own hooks, and from the recorded announcements. Engine state is global, so it is
 * reset before and after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/entity/Entity.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEvents.h"
#include "framework/entity/EntityGroup.h"
#include "framework/entity/EntityLogic.h"
#include "framework/events/EventComponent.h"
#include "framework/resource/ResourceComponent.h"

namespace framework {
namespace {

// Counts the hooks the manager calls.
class ProbeLogic : public EntityLogic {
public:
    // The init, show and hide hooks forward to the base class because the tests also read
    // Available() and Visible(), which this class does not define itself.
    void OnInit(const std::any& userData) override {
        EntityLogic::OnInit(userData);
        ++inits;
    }
    void OnShow(const std::any& userData) override {
        EntityLogic::OnShow(userData);
        ++shows;
        // Without user data the value is -1, so a show that passed nothing differs from the
        // initial 0. Data of a type other than int would make any_cast throw std::bad_any_cast.
        lastUserData = userData.has_value() ? std::any_cast<int>(userData) : -1;
    }
    void OnHide(bool isShutdown, const std::any& userData) override {
        EntityLogic::OnHide(isShutdown, userData);
        ++hides;
        ShutdownHides() += isShutdown ? 1 : 0;
    }
    void OnRecycle() override {
        ++recycles;
        ++AllRecycles();
    }
    // Kept per class, not per object, because the shutdown test reads it after the instance that
    // counted has been destroyed. Static counts outlive a test, so SetUp sets them to zero.
    static int& ShutdownHides() {
        static int count = 0;
        return count;
    }
    static int& AllRecycles() {
        static int count = 0;
        return count;
    }
    void OnUpdate(float, float) override { ++updates; }

    int inits = 0, shows = 0, hides = 0, recycles = 0, updates = 0, lastUserData = 0;
};

// What the manager announced on the bus.
struct Announcements {
    std::vector<int> shown;  // entity ids
    std::vector<float> durations;
    std::vector<int> userData;
    std::vector<std::string> failed;  // asset names
    std::vector<int> hidden;
};

class EntityComponentTest : public ::testing::Test {
protected:
    static constexpr const char* kCrate = "Assets/Game/Entity/Crate.prefab";
    static constexpr const char* kBarrel = "Assets/Game/Entity/Barrel.prefab";

    void SetUp() override {
        engine::ResetGlobalState();
        engine::RegisterEngineTypes();
        // The prefabs below name their component type as text, so the probe must be registered
        // under exactly that name before one is loaded.
        engine::TypeRegistry::Register<ProbeLogic>("ProbeLogic");
        ProbeLogic::ShutdownHides() = 0;
        ProbeLogic::AllRecycles() = 0;
        // The process id keeps test processes that run at the same time in separate directories. A
        // directory left by an earlier run with the same id is removed first.
        root = std::filesystem::temp_directory_path() / ("racer-entity-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        engine::AssetDatabase::SetContentRoot(root);
        Write(kCrate, R"({"name": "Crate", "components": [{"type": "ProbeLogic"}]})");
        Write(kBarrel, R"({"name": "Barrel", "components": [{"type": "ProbeLogic"}]})");
        engine::Debug::SetSink([](engine::LogType, std::string_view) {});

        engine::GameObject* object = engine::GameObject::Create("GameFramework");
        bus = object->AddComponent<EventComponent>();
        object->AddComponent<ResourceComponent>();
        manager = object->AddComponent<EntityComponent>();
        // Subscribing here, before a test makes its first request, means that no announcement is
        // missed.
        Listen();
    }

    void TearDown() override {
        engine::ResetGlobalState();
        engine::Debug::SetSink({});
        std::filesystem::remove_all(root);
    }

    // The path is taken relative to the content root, and missing directories are made. The
    // temporary stream closes at the end of its statement, so the text is in the file before Write
    // returns.
    void Write(const std::string& path, const std::string& text) {
        const auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A lambda handler is identified by its key, here the fixture, so the three handlers compare
    // equal. They do not clash because each is subscribed under a different event id. Calling
    // Listen twice on one bus would be refused as a duplicate.
    void Listen() {
        using Handler = EventComponent::Handler;
        bus->Subscribe(ShowEntitySuccessEventArgs::EventId,
                       Handler::Lambda(this, [self = this](void*, BaseEventArgs& e) {
                           // Values are copied out during delivery, since the arguments are
                           // cleared and go back to the reference pool after dispatch.
                           auto& success = static_cast<ShowEntitySuccessEventArgs&>(e);
                           self->heard.shown.push_back(success.GetEntity()->Id());
                           self->heard.durations.push_back(success.Duration());
                           // The pointer form of any_cast gives null for empty data or another
                           // type instead of throwing, and that is recorded as -1.
                           const auto* data = std::any_cast<int>(&success.UserData());
                           self->heard.userData.push_back(data ? *data : -1);
                       }));
        bus->Subscribe(ShowEntityFailureEventArgs::EventId,
                       Handler::Lambda(this, [self = this](void*, BaseEventArgs& e) {
                           self->heard.failed.push_back(static_cast<ShowEntityFailureEventArgs&>(e).EntityAssetName());
                       }));
        bus->Subscribe(HideEntityCompleteEventArgs::EventId,
                       Handler::Lambda(this, [self = this](void*, BaseEventArgs& e) {
                           self->heard.hidden.push_back(static_cast<HideEntityCompleteEventArgs&>(e).EntityId());
                       }));
    }

    // One frame is 0.1 s of simulated time, so Step(5) moves the clock by 0.5 s.
    static void Step(int frames = 1) { engine::MainLoop::Step(frames, 0.1); }

    // Gives null both when the manager has no such entity and when its logic is not a ProbeLogic.
    // The pointer reaches into the instance, so it is valid as long as the instance is in use or
    // pooled.
    ProbeLogic* LogicOf(int entityId) const {
        Entity* entity = manager->GetEntity(entityId);
        return entity ? dynamic_cast<ProbeLogic*>(entity->Logic()) : nullptr;
    }

    std::filesystem::path root;
    EventComponent* bus = nullptr;
    EntityComponent* manager = nullptr;
    Announcements heard;
};

TEST_F(EntityComponentTest, GroupsHaveTheirOwnTransformUnderTheManager) {
    EXPECT_TRUE(manager->AddEntityGroup("Car", 10, 10, 60, 0));
    EXPECT_TRUE(manager->AddEntityGroup("Road", 10, 30, 60, 0));
    EXPECT_FALSE(manager->AddEntityGroup("Car", 1, 1, 1, 0));  // the first one stays

    EntityGroup* car = manager->GetEntityGroup("Car");
    ASSERT_NE(car, nullptr);
    // Reading back 10, not 1, shows that the refused second call did not overwrite the settings of
    // the first group.
    EXPECT_EQ(car->InstanceCapacity(), 10);
    EXPECT_EQ(car->GroupTransform()->parent(), manager->transform());
    // Entities are parented to their group's transform, so two groups sharing one would mix their
    // entities in the scene.
    EXPECT_NE(car->GroupTransform(), manager->GetEntityGroup("Road")->GroupTransform());
    EXPECT_EQ(manager->EntityGroupCount(), 2);
    EXPECT_EQ(manager->GetEntityGroup("None"), nullptr);
}

TEST_F(EntityComponentTest, ShowLoadsOnALaterFrameThenInitsShowsAndUpdates) {
    manager->AddEntityGroup("Car", 10, 10, 60, 0);
    manager->ShowEntity(7, nullptr, kCrate, "Car", 0, 42);
    // The request alone creates no entity: until the load is finished, the id counts as loading
    // and HasEntity does not find it.
    EXPECT_TRUE(manager->IsLoadingEntity(7));
    EXPECT_FALSE(manager->HasEntity(7));

    Step(3);  // load, then the bus delivers the queued success
    ASSERT_TRUE(manager->HasEntity(7));
    EXPECT_FALSE(manager->IsLoadingEntity(7));
    Entity* entity = manager->GetEntity(7);
    EXPECT_EQ(entity->EntityAssetName(), kCrate);
    EXPECT_EQ(entity->Group(), manager->GetEntityGroup("Car"));
    EXPECT_EQ(entity->Handle()->transform()->parent(), manager->GetEntityGroup("Car")->GroupTransform());
    ProbeLogic* logic = LogicOf(7);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->inits, 1);
    EXPECT_EQ(logic->shows, 1);
    EXPECT_EQ(logic->lastUserData, 42);
    EXPECT_TRUE(logic->Available());
    EXPECT_TRUE(logic->Visible());
    // How many of the three frames ran after the show is left open here. The exact rate, one
    // update per frame, is checked below as a difference: two more frames give two more updates.
    EXPECT_GE(logic->updates, 1);
    EXPECT_EQ(heard.shown, std::vector<int>{7});
    EXPECT_EQ(heard.userData, std::vector<int>{42});

    const int updates = logic->updates;
    Step(2);
    EXPECT_EQ(logic->updates, updates + 2);
}

TEST_F(EntityComponentTest, HiddenInstanceIsReusedFromTheGroupPool) {
    manager->AddEntityGroup("Car", 10, 10, 60, 0);
    manager->ShowEntity(1, nullptr, kCrate, "Car");
    Step(3);
    // The raw pointer serves as identity: the second show must hand back this same object.
    engine::GameObject* first = manager->GetEntity(1)->Handle();
    ProbeLogic* logic = LogicOf(1);

    manager->HideEntity(1, 5);
    EXPECT_FALSE(manager->HasEntity(1));
    // OnHide runs inside HideEntity, while OnRecycle waits for the next frame. Reading the logic
    // stays valid because the instance is deactivated and pooled, not destroyed.
    EXPECT_EQ(logic->hides, 1);
    EXPECT_FALSE(logic->Available());
    EXPECT_FALSE(first->activeSelf());
    Step();  // recycled into the pool; hide announced
    EXPECT_EQ(logic->recycles, 1);
    EXPECT_EQ(heard.hidden, std::vector<int>{1});
    EXPECT_EQ(manager->GetEntityGroup("Car")->UnusedInstanceCount(), 1);

    manager->ShowEntity(2, nullptr, kCrate, "Car", 0, 9);  // at once, from the pool
    ASSERT_TRUE(manager->HasEntity(2));
    EXPECT_EQ(manager->GetEntity(2)->Handle(), first);
    EXPECT_EQ(logic->inits, 1);  // a reused instance is not initialised again
    EXPECT_EQ(logic->shows, 2);
    EXPECT_EQ(logic->lastUserData, 9);
    EXPECT_TRUE(first->activeSelf());
    // The entity is back without a frame, yet its success event is still queued and needs one to
    // be delivered. With nothing to load, its duration is exactly 0.
    Step();
    EXPECT_EQ(heard.shown, (std::vector<int>{1, 2}));
    EXPECT_EQ(heard.durations.back(), 0.0f);
    EXPECT_EQ(manager->GetEntityGroup("Car")->InstanceCount(), 1);
}

// Hiding takes back the request but does not stop the load. When the load ends, the instance goes
// straight to the group's unused ones and no success is announced, so the later show finds it
// there.
TEST_F(EntityComponentTest, HidingALoadingEntityCancelsItsShowAndPoolsTheInstance) {
    manager->AddEntityGroup("Car", 10, 10, 60, 0);
    manager->ShowEntity(3, nullptr, kCrate, "Car");
    manager->HideEntity(3);
    EXPECT_FALSE(manager->IsLoadingEntity(3));

    Step(3);
    EXPECT_FALSE(manager->HasEntity(3));
    EXPECT_TRUE(heard.shown.empty());
    EntityGroup* group = manager->GetEntityGroup("Car");
    EXPECT_EQ(group->UnusedInstanceCount(), 1);

    manager->ShowEntity(4, nullptr, kCrate, "Car");  // the pooled instance, initialised now
    ProbeLogic* logic = LogicOf(4);
    ASSERT_NE(logic, nullptr);
    // A pooled instance that was not shown yet still gets its one OnInit, unlike a reused one,
    // which keeps the init from its first show.
    EXPECT_EQ(logic->inits, 1);
    EXPECT_EQ(logic->shows, 1);
    EXPECT_EQ(group->InstanceCount(), 1);
}

TEST_F(EntityComponentTest, PoolKeepsAtMostItsCapacityAndLetsExpiredInstancesGo) {
    // The capacity is 1, yet two entities are shown. Instances in use may exceed it; the limit
    // takes effect once they are hidden, and the count drops from 2 to 1.
    manager->AddEntityGroup("Car", 1.0f, 1, 2.0f, 0);
    manager->ShowEntity(1, nullptr, kCrate, "Car");
    manager->ShowEntity(2, nullptr, kBarrel, "Car");
    Step(3);
    EntityGroup* group = manager->GetEntityGroup("Car");
    EXPECT_EQ(group->InstanceCount(), 2);  // instances in use are never let go

    manager->HideEntity(1);
    manager->HideEntity(2);
    Step();
    EXPECT_EQ(group->InstanceCount(), 1);  // over capacity: the longest unused went
    Step(5);                               // 0.5 s: not expired yet
    EXPECT_EQ(group->InstanceCount(), 1);
    // At 0.1 s a frame this adds 4 s, well beyond both time settings of the group, 1 and 2.
    Step(40);  // past the expire time and an auto-release tick
    EXPECT_EQ(group->InstanceCount(), 0);
    Step();  // destroyed objects are freed at the end of the frame
    // Once the instances are freed, their templates are unloaded too, so a null result means that
    // the emptied pool keeps no hold on them.
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kCrate), nullptr);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kBarrel), nullptr);
}

TEST_F(EntityComponentTest, MissingTemplateAnnouncesAFailure) {
    manager->AddEntityGroup("Car", 10, 10, 60, 0);
    manager->ShowEntity(5, nullptr, "Assets/Game/Entity/Missing.prefab", "Car");
    Step(3);
    EXPECT_FALSE(manager->HasEntity(5));
    // A failed load must also clear the loading mark; otherwise id 5 would stay blocked, since
    // showing a loading id throws.
    EXPECT_FALSE(manager->IsLoadingEntity(5));
    EXPECT_EQ(heard.failed, std::vector<std::string>{"Assets/Game/Entity/Missing.prefab"});
    EXPECT_TRUE(heard.shown.empty());
}

TEST_F(EntityComponentTest, MisuseRaises) {
    manager->AddEntityGroup("Car", 10, 10, 60, 0);
    manager->ShowEntity(1, nullptr, kCrate, "Car");
    EXPECT_THROW(manager->ShowEntity(1, nullptr, kCrate, "Car"), GameFrameworkException);  // loading
    // Id 2 is unused, so this call and the next fail for the unknown group and the empty asset
    // name, not for a taken id.
    EXPECT_THROW(manager->ShowEntity(2, nullptr, kCrate, "Nowhere"), GameFrameworkException);
    EXPECT_THROW(manager->ShowEntity(2, nullptr, "", "Car"), GameFrameworkException);
    EXPECT_THROW(manager->HideEntity(99), GameFrameworkException);
    Step(3);
    EXPECT_THROW(manager->ShowEntity(1, nullptr, kCrate, "Car"), GameFrameworkException);  // shown
}

TEST_F(EntityComponentTest, LogicTypeHintAddsTheLogicATemplateLacks) {
    Write("Assets/Game/Entity/Bare.prefab", R"({"name": "Bare"})");
    manager->AddEntityGroup("Car", 10, 10, 60, 0);
    // Bare.prefab has no components, so its logic can come only from the type passed here. A
    // type_info object lives until the program ends, so its address stays valid while the load
    // runs over later frames.
    manager->ShowEntity(1, &typeid(ProbeLogic), "Assets/Game/Entity/Bare.prefab", "Car");
    Step(3);
    ProbeLogic* logic = LogicOf(1);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->inits, 1);
    EXPECT_TRUE(logic->Available());
}

TEST_F(EntityComponentTest, ShutdownHidesEntitiesAsShutdown) {
    manager->AddEntityGroup("Car", 10, 10, 60, 0);
    manager->ShowEntity(1, nullptr, kCrate, "Car");
    Step(3);
    const int liveBefore = engine::SceneRuntime::liveObjectCount();
    // Destroying the component alone leaves the bus and the resource component on their object.
    // The destruction takes effect during the next frame, so a step is needed before the results
    // are read.
    engine::Destroy(manager);
    Step();
    EXPECT_EQ(ProbeLogic::ShutdownHides(), 1);
    EXPECT_EQ(ProbeLogic::AllRecycles(), 0);                             // no recycle at shutdown
    EXPECT_EQ(engine::SceneRuntime::liveObjectCount(), liveBefore - 1);  // the instance went
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kCrate), nullptr);
}

}  // namespace
}  // namespace framework
