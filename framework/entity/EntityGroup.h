#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Asset;
class GameObject;
class Transform;
}  // namespace engine

namespace framework {

class Entity;
class EntityComponent;

// A named set of shown entities with its own transform under the entity manager, and the pool of
// the group's instances. A hidden entity's instance stays in the pool, inactive, for the next show
// of the same asset. The pool lets unused instances go (destroying them and giving back their
// template) when the pool holds more than `instanceCapacity` instances, and every
// `instanceAutoReleaseInterval` seconds those unused for `instanceExpireTime` seconds. Times are on
// the engine's unscaled clock.
class EntityGroup {
public:
    using InstanceReleaser = std::function<void(engine::Asset* asset, engine::GameObject* instance)>;

    EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity, float instanceExpireTime,
                int instancePriority, engine::Transform* groupTransform, InstanceReleaser releaser);
    EntityGroup(const EntityGroup&) = delete;
    EntityGroup& operator=(const EntityGroup&) = delete;

    const std::string& Name() const { return name; }
    engine::Transform* GroupTransform() const { return groupTransform; }

    float InstanceAutoReleaseInterval() const { return instanceAutoReleaseInterval; }
    void SetInstanceAutoReleaseInterval(float seconds) { instanceAutoReleaseInterval = seconds; }
    int InstanceCapacity() const { return instanceCapacity; }
    // Lets surplus unused instances go at once.
    void SetInstanceCapacity(int capacity);
    float InstanceExpireTime() const { return instanceExpireTime; }
    void SetInstanceExpireTime(float seconds);
    int InstancePriority() const { return instancePriority; }
    void SetInstancePriority(int priority) { instancePriority = priority; }

    int EntityCount() const { return static_cast<int>(entities.size()); }
    bool HasEntity(int entityId) const { return GetEntity(entityId) != nullptr; }
    bool HasEntity(const std::string& assetName) const { return GetEntity(assetName) != nullptr; }
    Entity* GetEntity(int entityId) const;
    // The first shown entity of that asset.
    Entity* GetEntity(const std::string& assetName) const;
    std::vector<Entity*> GetEntities(const std::string& assetName) const;
    // Shown entities in show order.
    const std::vector<Entity*>& GetAllEntities() const { return entities; }

    // Instances in the pool, shown or waiting.
    int InstanceCount() const { return static_cast<int>(instances.size()); }
    int UnusedInstanceCount() const;

private:
    friend class EntityComponent;

    struct Instance {
        std::string assetName;
        engine::Asset* asset = nullptr;
        engine::GameObject* object = nullptr;
        bool inUse = false;
        bool initialised = false;  // its shell and logic were initialised by a show
        double lastUseTime = 0.0;
    };

    void Update(float elapseSeconds, float realElapseSeconds);
    void AddEntity(Entity* entity);
    void RemoveEntity(Entity* entity);

    // An unused instance of the asset, now in use; nullptr when none waits. `isNewInstance` tells
    // whether its shell still needs a first initialisation.
    engine::GameObject* SpawnInstance(const std::string& assetName, bool& isNewInstance);
    // Takes a new instance (holding one reference to `asset`) into the pool.
    void RegisterInstance(const std::string& assetName, engine::Asset* asset, engine::GameObject* object, bool inUse);
    void MarkInitialised(engine::GameObject* object);
    void UnspawnInstance(engine::GameObject* object);
    // Lets one instance go at once, in use or not.
    void DropInstance(engine::GameObject* object);
    void ReleaseUnused();
    void ReleaseAll();
    Instance* Find(engine::GameObject* object);

    std::string name;
    float instanceAutoReleaseInterval;
    int instanceCapacity;
    float instanceExpireTime;
    int instancePriority;
    engine::Transform* groupTransform;
    InstanceReleaser releaser;
    float autoReleaseTime = 0.0f;
    std::vector<Entity*> entities;
    std::vector<Instance> instances;
};

}  // namespace framework
