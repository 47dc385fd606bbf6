#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A set of root objects loaded together and unloaded together.
class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class SceneRuntime;

    std::string name_;
    std::string path_;
    int handle_ = 0;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

class SceneManager {
public:
    static Scene* CreateScene(std::string name, std::string path = "");
    // The scene new objects go to; a default scene is made on first use.
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByPath(std::string_view path);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // Destroys the scene's objects at once and forgets the scene. The persistent scene stays.
    static void UnloadScene(Scene* scene);
    static void MoveGameObjectToScene(GameObject* root, Scene* scene);
    // Where DontDestroyOnLoad moves objects.
    static Scene* PersistentScene();

    static void Reset();

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneRuntime;
    static void AddRoot(Scene* scene, GameObject* object);
    static void RemoveRoot(GameObject* object);
};

}  // namespace engine
