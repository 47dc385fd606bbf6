#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

class Collider;
class Collision;

// A scripted component: gets the per-frame callbacks while active and enabled. Start runs once,
// just before the first per-frame callback. Exceptions escaping any callback are logged and the loop
// goes on.
class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    // Lower values run first within a stage; equal values keep creation order.
    virtual int ExecutionOrder() const { return 0; }
    bool isStarted() const { return started_; }

    // Stages whose callback is the empty default below: the first call marks them and the loop
    // skips the behaviour there from then on. An override never calls these defaults.
    static constexpr std::uint8_t kIdleFixedUpdate = 1;
    static constexpr std::uint8_t kIdleUpdate = 2;
    static constexpr std::uint8_t kIdleLateUpdate = 4;
    std::uint8_t idleStages() const { return idleStages_; }

protected:
    virtual void Start() {}
    virtual void Update() { idleStages_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idleStages_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idleStages_ |= kIdleLateUpdate; }
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contacts, delivered after each physics step to the behaviours of the body's GameObject.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class SceneRuntime;
    friend class BehaviourCalls;
    bool started_ = false;
    std::uint8_t idleStages_ = 0;
};

// The single door through which the loop and the physics layer invoke behaviour callbacks, so the
// callbacks can stay protected in user classes.
class BehaviourCalls {
public:
    static void Start(Behaviour& b) {
        b.started_ = true;
        b.Start();
    }
    static void Update(Behaviour& b) { b.Update(); }
    static void FixedUpdate(Behaviour& b) { b.FixedUpdate(); }
    static void LateUpdate(Behaviour& b) { b.LateUpdate(); }
    static void ApplicationFocus(Behaviour& b, bool focus) { b.OnApplicationFocus(focus); }
    static void ApplicationPause(Behaviour& b, bool paused) { b.OnApplicationPause(paused); }
    static void ApplicationQuit(Behaviour& b) { b.OnApplicationQuit(); }
    static void TriggerEnter(Behaviour& b, Collider& c) { b.OnTriggerEnter(c); }
    static void TriggerStay(Behaviour& b, Collider& c) { b.OnTriggerStay(c); }
    static void TriggerExit(Behaviour& b, Collider& c) { b.OnTriggerExit(c); }
    static void CollisionEnter(Behaviour& b, const Collision& c) { b.OnCollisionEnter(c); }
    static void CollisionStay(Behaviour& b, const Collision& c) { b.OnCollisionStay(c); }
    static void CollisionExit(Behaviour& b, const Collision& c) { b.OnCollisionExit(c); }
};

}  // namespace engine
