#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class LayerCollisionMatrix;

// Turns the world's contact manifolds into trigger and collision enter/stay/exit callbacks after each
// step. Pairs are keyed by the two colliders' instance ids (lower first) and handled in that order,
// so callbacks come in a stable order. Buffers are reused: no allocation per step once warm.
class ContactTracker {
public:
    ContactTracker();
    // Separation (metres) up to which manifold points count as touching.
    static constexpr float kTouchDistance = 0.01f;

    void Update(btCollisionDispatcher& dispatcher, const LayerCollisionMatrix& layers);
    // `collider` leaves the world: its pairs end now. The other side gets its exit callback at once
    // (while `collider` is still alive); the leaving side too unless it is being destroyed.
    void RemoveCollider(Collider* collider);
    void Clear();
    int pairCount() const { return static_cast<int>(pairs_.size()); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        int idA = 0;
        int idB = 0;
        bool trigger = false;
        int firstContact = 0;
        int contactCount = 0;
    };
    struct Record {
        int idA;
        int idB;
        int sequence;
        Collider* a;
        Collider* b;
        bool trigger;
        ContactPoint contact;  // from a's side
    };
    struct Event {
        Phase phase;
        Pair pair;
        bool alive;
    };

    static Vector3 VelocityOf(const Collider* collider);
    void Gather(btCollisionDispatcher& dispatcher, const LayerCollisionMatrix& layers);
    void BuildPairs();
    void Diff();
    // Calls one side's behaviours (a's when toA) while `alive()` holds.
    template <class Alive>
    void Deliver(Phase phase, const Pair& pair, bool toA, Alive&& alive);
    void DeliverRemovalExit(const Pair& pair, const Collider* leaving, bool notifyLeaving);

    std::vector<Record> records_;
    std::vector<ContactPoint> contacts_;  // contact points of next_/pairs_, grouped per pair
    std::vector<Pair> pairs_;             // touching after the last update, sorted by ids
    std::vector<Pair> next_;
    std::vector<Event> events_;
    std::size_t delivering_ = 0;  // index of the event being delivered + 1, 0 outside delivery
};

}  // namespace engine
