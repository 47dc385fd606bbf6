/*
 * Creates scene objects, finds them by name and keeps their effective active state, along with the
 * Awake, OnEnable and OnDisable calls that hang on it. The effective state combines an object's
 * own flag with its parent's state, so a change travels down the subtree through
 * RefreshActivation. Attach and RefreshActivation can both wake a component; awake_ and
 * callbacksEnabled_ stop a second delivery. SceneRuntime owns the objects and wraps the callbacks.
 */
#include "engine/scene/GameObject.h"

#include <stdexcept>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    if (!scene) {
        scene = SceneManager::GetActiveScene();
    }
    auto* object = SceneRuntime::Adopt(new GameObject(std::move(name), scene));
    // Set before the first Attach, which runs Awake and OnEnable at once only on an active object.
    object->activeInHierarchy_ = true;
    auto transform = std::make_unique<Transform>();
    object->transform_ = transform.get();
    object->Attach(std::move(transform));
    SceneManager::AddRoot(scene, object);
    return object;
}

namespace {

GameObject* FindIn(GameObject* object, std::string_view name) {
    // The effective flag already includes the ancestors, so an inactive object has no active
    // descendant to look for. A destroyed one hides its subtree too, though Destroy marks only the
    // object itself.
    if (!object->activeInHierarchy() || object->isDestroyed()) {
        return nullptr;
    }
    if (object->name() == name) {
        return object;
    }
    for (Transform* child : object->transform()->children()) {
        if (GameObject* found = FindIn(child->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects()) {
            if (GameObject* found = FindIn(root, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        throw std::out_of_range("A game object can only be in one layer. The layer needs to be in the range [0...31]");
    }
    if (layer != layer_) {
        layer_ = layer;
        ++layerChanges_;
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActivation();
}

std::size_t GameObject::ChildObjectCount() const {
    return transform_->children().size();
}
GameObject* GameObject::ChildObject(std::size_t index) const {
    return transform_->children()[index]->gameObject();
}
GameObject* GameObject::ParentObject() const {
    Transform* parent = transform_->parent();
    return parent ? parent->gameObject() : nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> owned) {
    Component* component = owned.get();
    component->gameObject_ = this;
    component->instanceId_ = SceneRuntime::NextInstanceId();
    components_.push_back(std::move(owned));
    ++componentChanges_;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        SceneRuntime::Register(behaviour);
    }
    if (activeInHierarchy_ && !freeing_) {
        // Flagged before the call, so an Awake that toggles the object does not make
        // RefreshActivation run it again.
        component->awake_ = true;
        SceneRuntime::GuardCall([component] { component->Awake(); });
        // Awake may have disabled the component or deactivated the object, so both are tested
        // afterwards.
        if (component->enabled_ && activeInHierarchy_) {
            CallEnable(*component);
        }
    }
    return component;
}

void GameObject::CallEnable(Component& c) {
    if (c.callbacksEnabled_ || c.destroyed_) {
        return;
    }
    c.callbacksEnabled_ = true;
    SceneRuntime::GuardCall([&c] { c.OnEnable(); });
}

void GameObject::CallDisable(Component& c) {
    // There is no test of destroyed_ here: a component waiting to be freed still gets the
    // OnDisable that matches its OnEnable.
    if (!c.callbacksEnabled_) {
        return;
    }
    c.callbacksEnabled_ = false;
    SceneRuntime::GuardCall([&c] { c.OnDisable(); });
}

void GameObject::RefreshActivation() {
    const GameObject* parent = ParentObject();
    const bool now = activeSelf_ && (!parent || parent->activeInHierarchy_) && !freeing_;
    // An object switched on under an inactive parent still computes false and stops here; its
    // children depend on this unchanged value.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        // The list holds pointers, so this reference survives growth of the list during a
        // callback. If a callback flips the state, the nested refresh deals with the components
        // and this loop stops.
        Component& c = *components_[i];
        if (now) {
            if (!c.awake_) {
                c.awake_ = true;
                SceneRuntime::GuardCall([&c] { c.Awake(); });
            }
            if (c.enabled_ && activeInHierarchy_) {
                CallEnable(c);
            }
        } else if (c.enabled_) {
            CallDisable(c);
        }
    }
    for (std::size_t i = 0; i < ChildObjectCount(); ++i) {
        ChildObject(i)->RefreshActivation();
    }
}

}  // namespace engine
