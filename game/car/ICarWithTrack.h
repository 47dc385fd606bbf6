#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The engine has no renderer component yet: a track is the object that will carry its renderer.
using RendererList = std::vector<engine::GameObject*>;

// A vehicle whose tracks can scroll with its speed.
class ICarWithTrack {
public:
    virtual float RotateSpeed() const = 0;
    virtual const RendererList& TrackRenderers() const = 0;

protected:
    ~ICarWithTrack() = default;
};

}  // namespace game
