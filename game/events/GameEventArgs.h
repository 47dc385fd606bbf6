#pragma once

#include "framework/events/BaseEventArgs.h"
#include "framework/pool/ReferencePool.h"
#include "game/core/UniqueIdGenerator.h"

namespace game {

// Base of the game's event arguments, on the framework bus and on entities' inner pools alike.
class GameEventArgs : public framework::BaseEventArgs {};

// Gives a concrete event type its UniqueId and Id(), and Acquire() from the reference pool:
//     class OnCoinCountChangedEventArgs final : public GameEventArgsOf<OnCoinCountChangedEventArgs> {...};
// Each type's static Create(...) takes Acquire() and fills the payload.
template <class Self>
class GameEventArgsOf : public GameEventArgs {
public:
    // Taken from UniqueIdGenerator the first time the type is used.
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const final { return UniqueId(); }

protected:
    static Self* Acquire() { return framework::ReferencePool::Acquire<Self>(); }
};

}  // namespace game
