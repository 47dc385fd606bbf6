#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/memory/BlockPool.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;
class Transform;

// A named node of the scene: a Transform plus components. Created with Create(), destroyed with
// Destroy() (freed at the end of the frame) and owned by the scene runtime meanwhile.
class GameObject final {
public:
    static constexpr int kLayerCount = 32;

    // Adds a new root object to `scene` (the active scene when null).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    // First active object with this name in any loaded scene; nullptr when none.
    static GameObject* Find(std::string_view name);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Grows on every layer change of any object: caches keyed by layer (the physics query index) check it.
    static std::uint64_t LayerChangeCount() { return layerChanges_; }
    // Grows whenever any component is attached, marked destroyed or freed: lookups of a component by
    // type (a UI rectangle's parent) are kept while it stays the same.
    static std::uint64_t ComponentChangeCount() { return componentChanges_; }
    int GetInstanceID() const { return instanceId_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    Transform* transform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* component = owned.get();
        Attach(std::move(owned));
        return component;
    }
    // Takes ownership of an already built component (the asset loader builds them by type name).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->isDestroyed()) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->isDestroyed()) {
                out.push_back(typed);
            }
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    using ComponentList = PooledVector<std::unique_ptr<Component>>;
    const ComponentList& components() const { return components_; }

private:
    friend class SceneRuntime;
    friend class Transform;
    friend class SceneManager;
    friend class Component;

    GameObject(std::string name, Scene* scene);
    // Hierarchy walks for the templates above, which cannot rely on Transform being complete.
    std::size_t ChildObjectCount() const;
    GameObject* ChildObject(std::size_t index) const;
    GameObject* ParentObject() const;
    Component* Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy below this object after an activation or reparenting change.
    void RefreshActivation();
    void CallEnable(Component& c);
    void CallDisable(Component& c);

    std::string name_;
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    static inline std::uint64_t componentChanges_ = 0;
    int instanceId_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool freeing_ = false;  // inside DestroyNow: callbacks see the object as inactive
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    ComponentList components_;  // pooled: parts come and go on a car in a race
};

// Frees the object (with its children) or the component at the end of the frame.
void Destroy(GameObject* gameObject);
void Destroy(Component* component);
// Frees at once: only for code that owns the whole object graph (tests, scene unload, shutdown).
void DestroyImmediate(GameObject* gameObject);
void DontDestroyOnLoad(GameObject* gameObject);

}  // namespace engine

#include "engine/scene/Transform.h"

namespace engine {

inline Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && awake_ && gameObject_ && gameObject_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->template GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (std::size_t i = 0; i < ChildObjectCount(); ++i) {
        if (T* found = ChildObject(i)->template GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    GetComponents<T>(out);
    for (std::size_t i = 0; i < ChildObjectCount(); ++i) {
        ChildObject(i)->template GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
        if (T* found = o->template GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
