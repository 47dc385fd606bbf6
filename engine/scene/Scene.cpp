/*
 * Keeps the list of loaded scenes and decides which root objects belong to which scene. All of it
 * works on one shared Scenes record, which owns the scenes, while a scene holds only plain
 * pointers to roots owned by SceneRuntime. The active and persistent scenes are created on first
 * request and sit in the same list as the others. AddRoot and RemoveRoot are the primitives that
 * moving, creating and reparenting objects build on.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {
namespace {

struct Scenes {
    std::vector<std::unique_ptr<Scene>> loaded;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    int nextHandle = 1;
};

// A function-local static is built on first use, so static initialisers elsewhere can already call
// in here.
Scenes& State() {
    static Scenes scenes;
    return scenes;
}

// Objects go first: DestroyAll finds them through the scene list, which Reset then drops.
GlobalResetRegistrar resetScenes(ResetOrder::SceneObjects, [] {
    SceneRuntime::DestroyAll();
    SceneManager::Reset();
});

}  // namespace

Scene* SceneManager::CreateScene(std::string name, std::string path) {
    Scenes& s = State();
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->path_ = std::move(path);
    scene->handle_ = s.nextHandle++;
    // The vector may reallocate, but the Scene itself stays put on the heap, so returned pointers
    // hold until it is unloaded. Names are not checked for duplicates; lookups return the earliest
    // match.
    s.loaded.push_back(std::move(scene));
    return s.loaded.back().get();
}

Scene* SceneManager::GetActiveScene() {
    Scenes& s = State();
    if (!s.active) {
        s.active = CreateScene("Main");
    }
    return s.active;
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && scene->isLoaded()) {
        State().active = scene;
    }
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : State().loaded) {
        if (scene->name_ == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) {
    for (auto& scene : State().loaded) {
        if (scene->path_ == path) {
            return scene.get();
        }
    }
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(State().loaded.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& loaded = State().loaded;
    return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[index].get() : nullptr;
}

void SceneManager::UnloadScene(Scene* scene) {
    Scenes& s = State();
    if (!scene || scene == s.persistent) {
        return;
    }
    // DestroyImmediate takes the object out of roots_, which is what ends this loop.
    while (!scene->roots_.empty()) {
        DestroyImmediate(scene->roots_.back());
    }
    scene->loaded_ = false;
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == s.loaded.end()) {
        return;
    }
    s.loaded.erase(it);
    if (s.active == scene) {
        // Falls back to the earliest remaining scene other than the persistent one. With none
        // left, active stays null and the next GetActiveScene creates "Main".
        s.active = nullptr;
        for (auto& other : s.loaded) {
            if (other.get() != s.persistent) {
                s.active = other.get();
                break;
            }
        }
    }
}

void SceneManager::MoveGameObjectToScene(GameObject* root, Scene* scene) {
    if (!root || !scene || root->transform()->parent() || root->scene_ == scene) {
        return;
    }
    // This must precede AddRoot, because RemoveRoot finds the old list through scene_, which
    // AddRoot overwrites.
    RemoveRoot(root);
    AddRoot(scene, root);
}

Scene* SceneManager::PersistentScene() {
    Scenes& s = State();
    if (!s.persistent) {
        s.persistent = CreateScene("DontDestroyOnLoad");
    }
    return s.persistent;
}

void SceneManager::AddRoot(Scene* scene, GameObject* object) {
    scene->roots_.push_back(object);
    // The whole subtree belongs to the root's scene.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene;
        for (Transform* child : o->transform()->children()) {
            stack.push_back(child->gameObject());
        }
    }
}

// Leaves scene_ as it was, so a caller can still read which scene the object came from.
void SceneManager::RemoveRoot(GameObject* object) {
    if (!object->scene_) {
        return;
    }
    auto& roots = object->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
}

void SceneManager::Reset() {
    State() = Scenes{};
}

void DontDestroyOnLoad(GameObject* gameObject) {
    if (gameObject) {
        // Only roots can change scene, so asking for a child moves the whole tree it hangs in.
        GameObject* root = gameObject->transform()->root()->gameObject();
        SceneManager::MoveGameObjectToScene(root, SceneManager::PersistentScene());
    }
}

}  // namespace engine
