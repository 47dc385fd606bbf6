#pragma once

#include <string>

namespace engine {

class GameObject;
class Transform;

// Anything attached to a GameObject. The owning GameObject calls the life-cycle hooks: Awake once,
// when the object is first active in the hierarchy; OnEnable/OnDisable whenever the component becomes
// active-and-enabled or stops being so; OnDestroy once before it is freed (at the end of the frame).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    int GetInstanceID() const { return instanceId_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isAwake() const { return awake_; }
    bool isDestroyed() const { return destroyed_; }
    // A Behaviour: lets hot loops (contact delivery) skip the dynamic_cast.
    bool isBehaviour() const { return isBehaviour_; }

    template <class T>
    T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Behaviour;
    friend class GameObject;
    friend class SceneRuntime;

    GameObject* gameObject_ = nullptr;
    int instanceId_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool callbacksEnabled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;         // Destroy was asked; freed at the end of the frame
    bool isBehaviour_ = false;
};

}  // namespace engine

// GameObject's templates need Component complete; Component::GetComponent is defined there.
#include "engine/scene/GameObject.h"
