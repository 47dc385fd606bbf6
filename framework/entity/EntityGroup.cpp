/*
 * Keeps two lists for a group: the shown entities, and the instances they are built on. An
 * instance enters through RegisterInstance, is handed out by SpawnInstance and comes back through
 * UnspawnInstance; DropInstance, ReleaseUnused and ReleaseAll take its record out before passing
 * it to the releaser. Neither list updates the other, so the caller has to keep them in step.
 */
#include "framework/entity/EntityGroup.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/entity/Entity.h"

namespace framework {

EntityGroup::EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                         float instanceExpireTime, int instancePriority, engine::Transform* groupTransform,
                         InstanceReleaser releaser)
    : name(std::move(name)),
      instanceAutoReleaseInterval(instanceAutoReleaseInterval),
      instanceCapacity(instanceCapacity),
      instanceExpireTime(instanceExpireTime),
      instancePriority(instancePriority),
      groupTransform(groupTransform),
      releaser(std::move(releaser)) {}

// Expired instances go as well, even when the capacity grows, since ReleaseUnused checks age
// before count. Instances in use stay, so the pool can remain above the new capacity.
void EntityGroup::SetInstanceCapacity(int capacity) {
    instanceCapacity = capacity;
    ReleaseUnused();
}

void EntityGroup::SetInstanceExpireTime(float seconds) {
    instanceExpireTime = seconds;
    ReleaseUnused();
}

Entity* EntityGroup::GetEntity(int entityId) const {
    for (Entity* entity : entities) {
        if (entity->Id() == entityId) {
            return entity;
        }
    }
    return nullptr;
}

Entity* EntityGroup::GetEntity(const std::string& assetName) const {
    for (Entity* entity : entities) {
        if (entity->EntityAssetName() == assetName) {
            return entity;
        }
    }
    return nullptr;
}

std::vector<Entity*> EntityGroup::GetEntities(const std::string& assetName) const {
    std::vector<Entity*> result;
    for (Entity* entity : entities) {
        if (entity->EntityAssetName() == assetName) {
            result.push_back(entity);
        }
    }
    return result;
}

int EntityGroup::UnusedInstanceCount() const {
    return static_cast<int>(
        std::count_if(instances.begin(), instances.end(), [](const Instance& i) { return !i.inUse; }));
}

void EntityGroup::Update(float /*elapseSeconds*/, float realElapseSeconds) {
    autoReleaseTime += realElapseSeconds;
    if (autoReleaseTime < instanceAutoReleaseInterval) {
        return;
    }
    // Restarts from zero rather than carrying the excess over: with an interval of 60, a pass at
    // 60.4 drops the 0.4. An interval of 0 gives a pass every update.
    autoReleaseTime = 0.0f;
    ReleaseUnused();
}

void EntityGroup::AddEntity(Entity* entity) {
    entities.push_back(entity);
}

void EntityGroup::RemoveEntity(Entity* entity) {
    // Keeps the order of the remaining entities, and does nothing if the entity isn't listed.
    std::erase(entities, entity);
}

engine::GameObject* EntityGroup::SpawnInstance(const std::string& assetName, bool& isNewInstance) {
    for (Instance& instance : instances) {
        if (!instance.inUse && instance.assetName == assetName) {
            instance.inUse = true;
            instance.lastUseTime = engine::Time::unscaledTime();
            // A waiting instance can still be uninitialised, for example when its show was
            // cancelled during loading. When nothing matches, this output is left untouched.
            isNewInstance = !instance.initialised;
            return instance.object;
        }
    }
    return nullptr;
}

void EntityGroup::RegisterInstance(const std::string& assetName, engine::Asset* asset, engine::GameObject* object,
                                   bool inUse) {
    instances.push_back(Instance{assetName, asset, object, inUse, false, engine::Time::unscaledTime()});
    // An instance registered as unused can itself be released here, for example with a capacity of
    // 0, so the caller can't assume that it is still alive afterwards.
    if (static_cast<int>(instances.size()) > instanceCapacity) {
        ReleaseUnused();
    }
}

void EntityGroup::MarkInitialised(engine::GameObject* object) {
    if (Instance* instance = Find(object)) {
        instance->initialised = true;
    }
}

void EntityGroup::UnspawnInstance(engine::GameObject* object) {
    Instance* instance = Find(object);
    if (!instance) {
        return;
    }
    // Cleared before the capacity check so that this instance is a candidate too. If all the
    // others are in use and the pool is over capacity, it is released at once.
    instance->inUse = false;
    instance->lastUseTime = engine::Time::unscaledTime();
    if (static_cast<int>(instances.size()) > instanceCapacity) {
        ReleaseUnused();
    }
}

void EntityGroup::DropInstance(engine::GameObject* object) {
    auto it =
        std::find_if(instances.begin(), instances.end(), [object](const Instance& i) { return i.object == object; });
    if (it == instances.end()) {
        return;
    }
    // Copied because erase invalidates the iterator, and the releaser still needs both pointers.
    const Instance dropped = *it;
    instances.erase(it);
    releaser(dropped.asset, dropped.object);
}

void EntityGroup::ReleaseUnused() {
    // At time 100 with an expire time of 60 the limit is 40, so an unused instance last used at 40
    // or earlier goes.
    const double expireBefore = engine::Time::unscaledTime() - static_cast<double>(instanceExpireTime);
    // With 10 instances and a capacity of 8 this is 2; if one expires, one more is taken by age. A
    // negative value skips the second loop.
    int surplus = static_cast<int>(instances.size()) - instanceCapacity;
    std::vector<Instance> released;
    // Expired instances go first; then, while the pool is over capacity, the longest unused.
    for (auto it = instances.begin(); it != instances.end();) {
        if (!it->inUse && it->lastUseTime <= expireBefore) {
            released.push_back(*it);
            it = instances.erase(it);
            --surplus;
        } else {
            ++it;
        }
    }
    while (surplus > 0) {
        auto oldest = instances.end();
        for (auto it = instances.begin(); it != instances.end(); ++it) {
            if (!it->inUse && (oldest == instances.end() || it->lastUseTime < oldest->lastUseTime)) {
                oldest = it;
            }
        }
        // Everything left is in use, so the pool stays over capacity until something is returned.
        if (oldest == instances.end()) {
            break;
        }
        released.push_back(*oldest);
        instances.erase(oldest);
        --surplus;
    }
    // Called only once the pool is settled, so a releaser that reaches back into the group can't
    // disturb the loops above.
    for (const Instance& instance : released) {
        releaser(instance.asset, instance.object);
    }
}

// Takes instances in use as well, unlike ReleaseUnused, and leaves the entity list as it is.
void EntityGroup::ReleaseAll() {
    std::vector<Instance> released = std::move(instances);
    instances.clear();
    for (const Instance& instance : released) {
        releaser(instance.asset, instance.object);
    }
}

// The pointer leads into the vector, so it is good only until an instance is added or erased.
EntityGroup::Instance* EntityGroup::Find(engine::GameObject* object) {
    for (Instance& instance : instances) {
        if (instance.object == object) {
            return &instance;
        }
    }
    return nullptr;
}

}  // namespace framework
