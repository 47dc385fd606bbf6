/*
 * Makes live objects from prefabs, scene assets and other live objects, all through
 * HierarchyBuilder. Each entry point builds the hierarchy inactive, adjusts name or placement
 * where needed, and calls Activate last, so Awake and OnEnable see the final state. A live object
 * is first turned into a template by CloneWriter, whose two side tables go to the builder before
 * Build and give meaning to the indexes written into the template.
 */
#include <stdexcept>
#include <unordered_map>

#include "engine/assets/HierarchyBuilder.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Looks assets up among those the given asset already holds, so instantiating reads nothing from
// disk. The loader keeps a reference to the asset and must not outlive it.
HierarchyBuilder::AssetLoader DependenciesOf(const Asset& asset) {
    return [&asset](const std::string& path) -> Asset* {
        Asset* dependency = asset.FindDependency(path);
        if (!dependency) {
            throw std::runtime_error("not loaded with " + asset.path());
        }
        return dependency;
    };
}

// Returns the root still inactive, named like "Tank(Clone)"; the caller has to call Activate on
// the same builder.
GameObject* BuildPrefab(const Prefab& prefab, Transform* parent, HierarchyBuilder& builder) {
    GameObject* root = builder.Build({&prefab.root()}, parent, false).front();
    root->SetName(root->name() + "(Clone)");
    return root;
}

// Turns a live hierarchy into a template: ids for everything inside, side tables for what is
// outside (objects) and for asset pointers, which the copy keeps as they are.
class CloneWriter {
public:
    explicit CloneWriter(const GameObject& root) {
        // Numbering the whole hierarchy before any field is written lets a reference to a later
        // sibling be recognised as internal. The callbacks below capture this, so the writer must
        // stay where it was constructed.
        Number(root);
        context_.objectReference = [this](const GameObject* object) -> Json {
            if (auto it = objectIds_.find(object); it != objectIds_.end()) {
                return it->second;
            }
            // The index is the position in the table: the first outside target becomes
            // {"external": 0}, the next {"external": 1}. A target met twice simply gets two
            // entries.
            externals_.push_back({const_cast<GameObject*>(object), nullptr});
            return Json{{"external", externals_.size() - 1}};
        };
        context_.componentReference = [this](const Component* component) -> Json {
            // Transforms get no id of their own in Number, so a reference to one is written as a
            // reference to its object.
            if (dynamic_cast<const Transform*>(component)) {
                return context_.objectReference(component->gameObject());
            }
            if (auto it = componentIds_.find(component); it != componentIds_.end()) {
                return it->second;
            }
            auto* mutableComponent = const_cast<Component*>(component);
            externals_.push_back({mutableComponent->gameObject(), mutableComponent});
            return Json{{"external", externals_.size() - 1}};
        };
        context_.assetReference = [this](const void* object) -> Json {
            borrowed_.push_back(const_cast<void*>(object));
            return Json{{"pointer", borrowed_.size() - 1}};
        };
    }

    // Leaves the template's prefab unset, so a nested prefab instance is copied as plain objects
    // with their current values.
    ObjectTemplate Write(const GameObject& object) {
        ObjectTemplate result;
        result.name = object.name();
        result.id = objectIds_.at(&object);
        result.layer = object.layer();
        result.active = object.activeSelf();
        result.localPosition = object.transform()->localPosition();
        result.localRotation = object.transform()->localRotation();
        result.localScale = object.transform()->localScale();
        for (const auto& component : object.components()) {
            // The transform is already covered by the local values above. A destroyed component
            // keeps its id from Number but gets no template, so references to it from inside
            // resolve to nothing in the copy.
            if (component.get() == object.transform() || component->isDestroyed()) {
                continue;
            }
            const Component& copied = *component;
            const TypeInfo* type = TypeRegistry::FindFor(copied);
            // Refuses the whole copy rather than dropping the component; no new object exists at
            // this point.
            if (!type) {
                throw SerializationError("cannot copy \"" + object.name() + "\": its component " +
                                         typeid(copied).name() + " is not a registered type");
            }
            ComponentTemplate copy;
            copy.type = type;
            copy.id = componentIds_.at(component.get());
            copy.enabled = component->enabled();
            copy.fields = type->Write(type->ObjectOf(component.get()), context_);
            result.components.push_back(std::move(copy));
        }
        for (Transform* child : object.transform()->children()) {
            if (!child->gameObject()->isDestroyed()) {
                result.children.push_back(Write(*child->gameObject()));
            }
        }
        return result;
    }

    // Valid only after Write has finished, since writing fields is what fills both tables.
    std::vector<ResolvedReference> TakeExternals() { return std::move(externals_); }
    std::vector<void*> TakeBorrowed() { return std::move(borrowed_); }

private:
    void Number(const GameObject& object) {
        // The root becomes "o0", its first child "o1"; the "o" and "c" prefixes keep objects and
        // components apart in the single id map they share when the copy is built.
        objectIds_[&object] = "o" + std::to_string(objectIds_.size());
        for (const auto& component : object.components()) {
            if (component.get() != object.transform()) {
                componentIds_[component.get()] = "c" + std::to_string(componentIds_.size());
            }
        }
        for (Transform* child : object.transform()->children()) {
            Number(*child->gameObject());
        }
    }

    WriteContext context_;
    std::unordered_map<const GameObject*, std::string> objectIds_;
    std::unordered_map<const Component*, std::string> componentIds_;
    std::vector<ResolvedReference> externals_;
    std::vector<void*> borrowed_;
};

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    HierarchyBuilder builder(nullptr, DependenciesOf(prefab));
    GameObject* root = BuildPrefab(prefab, parent, builder);
    builder.Activate();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    HierarchyBuilder builder(nullptr, DependenciesOf(prefab));
    GameObject* root = BuildPrefab(prefab, parent, builder);
    // After Build, which applies the template's own local values, and before Activate, so Awake
    // already sees this placement.
    root->transform()->SetPositionAndRotation(position, rotation);
    builder.Activate();
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    CloneWriter writer(original);
    // The template is complete before anything is created, so a parent inside the original does
    // not make the copy contain itself.
    const ObjectTemplate copy = writer.Write(original);
    // Asset pointers travel through the borrowed table, so a request to load by path would mean
    // the template was written wrongly.
    HierarchyBuilder builder(nullptr, [](const std::string& path) -> Asset* {
        throw std::logic_error("a copy does not load assets: " + path);
    });
    builder.SetExternals(writer.TakeExternals(), writer.TakeBorrowed());
    GameObject* root = builder.Build({&copy}, parent, false).front();
    root->SetName(original.name() + "(Clone)");
    if (!parent) {
        // Without a parent the copy stands where the original stands in the world.
        root->transform()->SetPositionAndRotation(original.transform()->position(), original.transform()->rotation());
    }
    builder.Activate();
    return root;
}

Scene* InstantiateScene(const SceneAsset& sceneAsset, Scene* scene) {
    if (!scene) {
        scene = SceneManager::CreateScene(sceneAsset.name(), sceneAsset.path());
    }
    std::vector<const ObjectTemplate*> roots;
    for (const ObjectTemplate& root : sceneAsset.roots()) {
        roots.push_back(&root);
    }
    HierarchyBuilder builder(scene, DependenciesOf(sceneAsset));
    // All roots go into one Build so that references can cross from one root to another, and none
    // wakes before the last is built.
    builder.Build(roots, nullptr, true);
    builder.Activate();
    return scene;
}

}  // namespace engine
