#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "framework/entity/EntityLogic.h"

namespace framework {
class BaseComponent;
class EntityComponent;
class EventComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SoundComponent;
class UIComponent;
}  // namespace framework

namespace game {

// An entity logic that Framework's late and physics-step passes call: the base of the game's
// entities (FrameworkEntityLogic), declared here so the kernel needs nothing of the entity layer.
class FrameworkEntityLogic : public framework::EntityLogic {
public:
    virtual void OnLateUpdate(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) = 0;
};

// The game's entry object: static handles to the framework managers, and the late and physics-step
// passes over the entities that ask for them. One instance, in the start scene, for the whole run.
//
// Handles: a setter stores one explicitly; on the object's first frame (Start) every handle still
// null is filled with the manager registered under its kind in framework::FrameworkComponents
// (each manager registers itself when it is created). A handle is cleared when its manager goes.
class Framework : public engine::Behaviour {
public:
    // Where the passes read the frame times; tests install their own.
    struct Clock {
        float (*deltaTime)();
        float (*unscaledDeltaTime)();
        float (*fixedDeltaTime)();
        float (*fixedUnscaledDeltaTime)();
    };

    Framework();
    ~Framework() override;

    int ExecutionOrder() const override;

    // The entry object, or nullptr; set when the object is created.
    static Framework* Instance();

    static framework::BaseComponent* BaseComponent();
    static void SetBaseComponent(framework::BaseComponent* component);
    static framework::SceneComponent* SceneComponent();
    static void SetSceneComponent(framework::SceneComponent* component);
    static framework::ResourceComponent* ResourceComponent();
    static void SetResourceComponent(framework::ResourceComponent* component);
    static framework::EventComponent* EventComponent();
    static void SetEventComponent(framework::EventComponent* component);
    static framework::SoundComponent* SoundComponent();
    static void SetSoundComponent(framework::SoundComponent* component);
    // In this game the entity manager is the game's subclass of the framework's.
    static framework::EntityComponent* EntityComponent();
    static void SetEntityComponent(framework::EntityComponent* component);
    static framework::UIComponent* UiComponent();
    static void SetUiComponent(framework::UIComponent* component);
    static framework::ProcedureComponent* ProcedureComponent();
    static void SetProcedureComponent(framework::ProcedureComponent* component);

    // Set when the application is about to quit; stays set.
    static bool IsApplicationQuitting();
    // True while the entry object exists and has not been destroyed.
    static bool FrameworkActiviting();

    // A null entity is ignored. Adding an entity already in the set raises GameLogicException
    // "重复添加entity" + name + " 到late update列表"; removing one not in it
    // "移除不在late update列表中的entity" + name. Adding without an entry object raises as well;
    // removing then does nothing (the sets went with the object).
    static void AddLateUpdateEntity(FrameworkEntityLogic* entity);
    static void RemoveLateUpdateEntity(FrameworkEntityLogic* entity);
    // The same for the physics-step set (" 到fixed update列表", "移除不在fixed update列表中的entity").
    static void AddFixedUpdateEntity(FrameworkEntityLogic* entity);
    static void RemoveFixedUpdateEntity(FrameworkEntityLogic* entity);
    static std::size_t LateUpdateEntityCount();
    static std::size_t FixedUpdateEntityCount();

    static void SetClock(const Clock& clock);
    static void ResetClock();
    // Back to the start of a run: handles, quitting flag and clock.
    static void Reset();

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Entities in insertion order, so every run walks them alike. Membership changes only from
    // entities' per-frame updates, never inside a pass; even so a removal during a pass only leaves
    // a hole that is closed after it, so the walk stays valid.
    class EntitySet {
    public:
        EntitySet();  // with room for a level's entities: a car joining in a race takes none
        bool Contains(const FrameworkEntityLogic* entity) const;
        void Add(FrameworkEntityLogic* entity);
        void Remove(FrameworkEntityLogic* entity);
        bool Empty() const { return count == 0; }
        std::size_t Size() const { return count; }
        template <class F>
        void Walk(F&& call);

    private:
        std::vector<FrameworkEntityLogic*> items;
        std::size_t count = 0;
        int walking = 0;
        bool hasHoles = false;
    };

    EntitySet lateUpdateEntities;
    EntitySet fixedUpdateEntities;
};

}  // namespace game
