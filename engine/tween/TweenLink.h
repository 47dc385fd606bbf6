#pragma once

#include <vector>

#include "engine/memory/BlockPool.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// Added by TweenHandle::SetLink: kills the object's linked tweens when it is destroyed, so no tween
// ever writes to a freed object. OnDestroy kills them with their OnKill callbacks; objects freed
// without OnDestroy (never active) kill them silently from the destructor, since the callbacks could
// reach components already freed.
class TweenLink final : public Component, public PooledObject {
public:
    TweenLink();
    ~TweenLink() override;
    void Add(TweenHandle tween);
    int linkedCount() const;

protected:
    void OnDestroy() override;

private:
    void KillAll(bool callbacks);
    PooledVector<TweenHandle> tweens_;
};

}  // namespace engine
