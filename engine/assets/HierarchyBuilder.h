#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"

namespace engine {

class Asset;
class GameObject;
class Scene;
class Transform;

// Builds objects from templates in three passes: create everything inactive and read the fields,
// resolve the in-template references, then give the roots their active flags (which runs Awake
// and OnEnable). Shared by prefab and scene instantiation, clones and the loader's check.
class HierarchyBuilder {
public:
    using AssetLoader = std::function<Asset*(const std::string& path)>;

    HierarchyBuilder(Scene* scene, AssetLoader loadAsset) : scene_(scene), loadAsset_(std::move(loadAsset)) {}

    // Objects outside the hierarchy and asset pointers, for clones: a reference {"external": n}
    // resolves to externals[n] and an asset pointer {"pointer": n} to borrowed[n].
    void SetExternals(std::vector<ResolvedReference> externals, std::vector<void*> borrowed) {
        externals_ = std::move(externals);
        borrowed_ = std::move(borrowed);
        cloning_ = true;
    }

    // Creates the roots (inactive) under `parent`, or as roots of the scene. In a scene
    // (`sceneScope`) reference paths start with a root's name; else they start below the root.
    // On error every object made so far is destroyed and the error goes on.
    std::vector<GameObject*> Build(const std::vector<const ObjectTemplate*>& roots, Transform* parent, bool sceneScope);
    // Gives each root built by Build its template's active flag.
    void Activate();

private:
    struct Scope;
    // A root of the build stays inactive for Activate(); everything below it takes its own flag at
    // once, since nothing wakes under an inactive root.
    GameObject* BuildObject(const ObjectTemplate& object, Transform* parent, Scope& scope, bool isRoot);
    void AddComponents(GameObject& gameObject, const ObjectTemplate& object, Scope& scope);
    static void ApplyProperties(GameObject& gameObject, const ObjectTemplate& object);

    Scene* scene_;
    AssetLoader loadAsset_;
    std::vector<ResolvedReference> externals_;
    std::vector<void*> borrowed_;
    bool cloning_ = false;  // live values are copied as they are, NaN and infinities included
    std::vector<std::pair<GameObject*, bool>> roots_;  // with the active flag they get
    std::vector<GameObject*> created_;                 // roots made by the running Build
};

}  // namespace engine
