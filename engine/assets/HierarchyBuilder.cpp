/*
 * Turns object templates into live GameObjects that stay inactive until Activate. Build recurses
 * through BuildObject, which creates an object, applies its properties and reads its components,
 * while ids gather in a Scope and object references wait in its ReadContext. Once the last root
 * exists they are resolved against that Scope, so they may point forwards or across roots. A
 * nested template gets a Scope of its own, resolved before the outer one goes on.
 */
#include "engine/assets/HierarchyBuilder.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// The references of one file (or one nested template) resolve among its own objects.
struct HierarchyBuilder::Scope final : ObjectResolver {
    // An object's entry has a null component; a component's entry carries both pointers.
    std::unordered_map<std::string, ResolvedReference> ids;
    std::vector<GameObject*> roots;
    bool sceneScope = false;
    // Stays null in the Scope of a nested template, so an external reference there resolves to
    // nothing.
    const std::vector<ResolvedReference>* externals = nullptr;
    ReadContext context;

    // Accepts an id string, {"path": p} or {"external": n}; another form or an unknown target
    // gives an empty result instead of throwing.
    ResolvedReference Resolve(const Json& reference) const override {
        if (reference.is_string()) {
            auto it = ids.find(reference.get<std::string>());
            return it == ids.end() ? ResolvedReference{} : it->second;
        }
        if (!reference.is_object() || reference.size() != 1) {
            return {};
        }
        if (auto path = reference.find("path"); path != reference.end() && path->is_string()) {
            return {FindPath(path->get<std::string>()), nullptr};
        }
        // Sign and range are checked before indexing: with two externals, 0 and 1 pass, while 2 or
        // -1 falls through to the empty result.
        if (auto external = reference.find("external"); external != reference.end() && externals &&
                                                        external->is_number_unsigned() &&
                                                        external->get<std::size_t>() < externals->size()) {
            return (*externals)[external->get<std::size_t>()];
        }
        return {};
    }

    GameObject* FindPath(const std::string& path) const {
        if (!sceneScope) {
            if (roots.empty()) {
                return nullptr;
            }
            if (path.empty()) {
                return roots.front();
            }
            Transform* found = roots.front()->transform()->Find(path);
            return found ? found->gameObject() : nullptr;
        }
        const std::size_t slash = path.find('/');
        // For "Car/Body" this is "Car", and Find gets "Body"; without a slash the whole path is
        // the root's name.
        const std::string rootName = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->name() != rootName) {
                continue;
            }
            if (slash == std::string::npos) {
                return root;
            }
            // The first root of that name decides: if the rest of the path is missing below it, a
            // later root with the same name is not tried.
            Transform* found = root->transform()->Find(std::string_view(path).substr(slash + 1));
            return found ? found->gameObject() : nullptr;
        }
        return nullptr;
    }
};

std::vector<GameObject*> HierarchyBuilder::Build(const std::vector<const ObjectTemplate*>& roots, Transform* parent,
                                                 bool sceneScope) {
    Scope scope;
    scope.sceneScope = sceneScope;
    scope.externals = &externals_;
    scope.context.allowObjectReferences = true;
    scope.context.loadAsset = loadAsset_;
    scope.context.allowNonFinite = cloning_;
    if (!borrowed_.empty()) {
        scope.context.borrowedPointer = [this](const Json& reference) -> void* {
            return borrowed_.at(reference.at("pointer").get<std::size_t>());
        };
    }
    created_.clear();
    try {
        for (const ObjectTemplate* root : roots) {
            scope.roots.push_back(BuildObject(*root, parent, scope, true));
        }
        scope.context.ResolveReferences(scope);
    } catch (...) {
        // A root that failed halfway is not in scope.roots yet, but created_ has it from the
        // moment it was made. Children hang below their root and go with it.
        for (GameObject* object : created_) {
            DestroyImmediate(object);
        }
        created_.clear();
        throw;
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
        roots_.emplace_back(scope.roots[i], roots[i]->DesiredActive());
    }
    created_.clear();
    return scope.roots;
}

void HierarchyBuilder::Activate() {
    // Taking the list first leaves nothing for a second Activate to repeat.
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& [object, active] : roots) {
        object->SetActive(active);
    }
}

GameObject* HierarchyBuilder::BuildObject(const ObjectTemplate& object, Transform* parent, Scope& scope, bool isRoot) {
    GameObject* gameObject = nullptr;
    if (object.prefab) {
        const Prefab* prefab = object.prefab;
        Scope inner;
        inner.context.allowObjectReferences = true;
        inner.context.allowNonFinite = cloning_;
        inner.context.loadAsset = [prefab](const std::string& path) -> Asset* {
            Asset* dependency = prefab->FindDependency(path);
            if (!dependency) {
                throw std::runtime_error("not loaded with " + prefab->path());
            }
            return dependency;
        };
        // The nested root is built first, then this template's properties, components and children
        // are laid over it: a prefab on layer 2 referred to with layer 5 ends on 5. Passing isRoot
        // on lets the inner call record the object in created_.
        gameObject = BuildObject(prefab->root(), parent, inner, isRoot);
        inner.roots.push_back(gameObject);
        // Resolved before the outer template adds its children, so paths here search the nested
        // template's own objects.
        inner.context.ResolveReferences(inner);
    } else {
        Scene* scene = parent && parent->gameObject() ? parent->gameObject()->scene() : scene_;
        gameObject = GameObject::Create(object.name.value_or("GameObject"), scene);
        // Must come before parenting and adding components, which could otherwise wake before
        // their fields are read.
        gameObject->SetActive(false);
        if (isRoot) {
            created_.push_back(gameObject);
        }
        if (parent) {
            gameObject->transform()->SetParent(parent, false);
        }
    }
    ApplyProperties(*gameObject, object);
    if (!object.id.empty()) {
        scope.ids[object.id] = ResolvedReference{gameObject, nullptr};
    }
    AddComponents(*gameObject, object, scope);
    for (const ObjectTemplate& child : object.children) {
        BuildObject(child, gameObject->transform(), scope, false);
    }
    if (!isRoot) {
        gameObject->SetActive(object.DesiredActive());
    }
    return gameObject;
}

// Unset fields leave the object as it is, which keeps a nested template's own values where the
// referring one is silent.
void HierarchyBuilder::ApplyProperties(GameObject& gameObject, const ObjectTemplate& object) {
    if (object.name) {
        gameObject.SetName(*object.name);
    }
    if (object.layer) {
        gameObject.SetLayer(*object.layer);
    }
    Transform& transform = *gameObject.transform();
    if (object.localPosition) {
        transform.SetLocalPosition(*object.localPosition);
    }
    if (object.localRotation) {
        transform.SetLocalRotation(*object.localRotation);
    }
    if (object.localScale) {
        transform.SetLocalScale(*object.localScale);
    }
}

void HierarchyBuilder::AddComponents(GameObject& gameObject, const ObjectTemplate& object, Scope& scope) {
    for (const ComponentTemplate& component : object.components) {
        scope.context.Push(gameObject.name());
        scope.context.Push(component.type->name());
        std::unique_ptr<Component> owned = component.type->CreateComponent();
        if (!owned) {
            scope.context.Fail("type " + component.type->name() +
                               " cannot be created (abstract or no default constructor)");
        }
        Component* attached = gameObject.AddComponent(std::move(owned));
        if (!component.enabled) {
            attached->SetEnabled(false);
        }
        if (!component.id.empty()) {
            scope.ids[component.id] = ResolvedReference{&gameObject, attached};
        }
        void* fields = component.type->ObjectOf(attached);
        component.type->Read(fields, component.fields, scope.context);
        // Runs before the references are resolved, so pointers to other objects are not yet set
        // here.
        component.type->AfterRead(fields);
        scope.context.Pop();
        scope.context.Pop();
    }
}

}  // namespace engine
