#pragma once

#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"
#include "framework/events/BaseEventArgs.h"
#include "framework/events/EventPool.h"

namespace framework {

// The framework event bus: one EventPool in mode AllowNoHandler | AllowMultiHandler whose queued
// events are delivered once per frame, in this behaviour's Update. Several handlers per event,
// events nobody handles dropped silently, the same handler refused a second time.
class EventComponent : public engine::Behaviour {
public:
    using Handler = EventHandler<BaseEventArgs>;

    EventComponent();

    int ExecutionOrder() const override;

    int EventHandlerCount() const { return pool.EventHandlerCount(); }
    int EventCount() const { return pool.EventCount(); }
    int Count(int id) const { return pool.Count(id); }
    bool Check(int id, const Handler& handler) const { return pool.Check(id, handler); }
    void Subscribe(int id, const Handler& handler) { pool.Subscribe(id, handler); }
    // After the bus shut down every handler is gone already: the managers that shut down after it
    // (entities, forms) still let go of theirs, which is nothing to do.
    void Unsubscribe(int id, const Handler& handler) {
        if (!shutDown) {
            pool.Unsubscribe(id, handler);
        }
    }
    void SetDefaultHandler(const Handler& handler) { pool.SetDefaultHandler(handler); }
    // Delivered during the bus's next Update.
    void Fire(void* sender, BaseEventArgs* e) { pool.Fire(sender, e); }
    // Delivered before this returns.
    void FireNow(void* sender, BaseEventArgs* e) { pool.FireNow(sender, e); }

    // Shorthands for a member function of `target`: Subscribe(id, this, &Form::OnCoinCountChanged).
    template <class C, class U>
    void Subscribe(int id, C* target, void (C::*method)(void*, U&)) {
        Subscribe(id, Handler::Bind(target, method));
    }
    template <class C, class U>
    void Unsubscribe(int id, C* target, void (C::*method)(void*, U&)) {
        Unsubscribe(id, Handler::Bind(target, method));
    }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    EventPool<BaseEventArgs> pool{EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler};
    bool shutDown = false;
    FrameworkComponentRegistration registration;
};

}  // namespace framework
