#pragma once

#include <functional>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;

// Owns every GameObject and walks the behaviours for the main loop. Walks never see the list change:
// behaviours created during a walk join after it, removed ones leave a hole that is closed after it.
class SceneRuntime {
public:
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void BroadcastApplicationFocus(bool focused);
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

    // Frees what Destroy() marked during the frame. Called at the end of every frame.
    static void FlushDestroyed();
    // Destroys every object of every scene (shutdown, global reset).
    static void DestroyAll();

    static int liveObjectCount();
    // Whether `object` is a live object (not yet freed); safe on any pointer. Holders that keep an
    // object across frames without owning it also compare its instance id, as an address is reused.
    static bool IsAlive(const GameObject* object);
    static int behaviourCount();

    // Runs `call` and logs an escaping exception instead of propagating it, as for any callback.
    static void Guard(const std::function<void()>& call);
    template <class F>
    static void GuardCall(F&& call) {
        try {
            call();
        } catch (...) {
            LogCurrentException();
        }
    }

private:
    friend class GameObject;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);

    static GameObject* Adopt(GameObject* object);
    static void Register(Behaviour* behaviour);
    static void Unregister(Behaviour* behaviour);
    static void MarkDestroyed(GameObject* object);
    static void MarkDestroyed(Component* component);
    static void DestroyNow(GameObject* object);
    static void LogCurrentException();
    static int NextInstanceId();
};

}  // namespace engine
