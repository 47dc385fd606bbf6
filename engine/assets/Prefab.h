#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ObjectTemplate.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// An object template (.prefab): one root object with its components and children. Instances are
// made with Instantiate(prefab, parent). Instances point at the template's referenced assets, so
// keep the template loaded while its instances live.
class Prefab final : public Asset {
public:
    Prefab() = default;
    explicit Prefab(ObjectTemplate root) : root_(std::move(root)) {}
    const ObjectTemplate& root() const { return root_; }

private:
    ObjectTemplate root_;
};

// A scene (.scene): root objects in the template format, instantiated into a new engine::Scene.
class SceneAsset final : public Asset {
public:
    SceneAsset() = default;
    SceneAsset(std::string name, std::vector<ObjectTemplate> roots)
        : name_(std::move(name)), roots_(std::move(roots)) {}
    // The scene's name: the "name" of the file, else the file name without extension.
    const std::string& name() const { return name_; }
    const std::vector<ObjectTemplate>& roots() const { return roots_; }

private:
    std::string name_;
    std::vector<ObjectTemplate> roots_;
};

// A new hierarchy from the template, under `parent` (in the parent's scene) or as a root of the
// active scene. The root is named "<name>(Clone)". Every field and in-template reference is set
// before any Awake/OnEnable runs; objects inactive in the template stay inactive (no Awake).
// Throws SerializationError when a value does not fit (the loader checks this when it loads).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// The same with the root placed at a world pose.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A copy of an existing hierarchy through the type registry: registered fields are copied,
// references inside the hierarchy point at the copies, references outside it and asset pointers
// stay as they are. Every component must be of a registered type (SerializationError otherwise).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Builds the scene's roots into `scene` (a new scene named after the asset when null); returns
// the scene. All roots are built before any of them wakes.
Scene* InstantiateScene(const SceneAsset& sceneAsset, Scene* scene = nullptr);

}  // namespace engine
