#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
class Animator;
class BoxCollider;
class MeshRenderer;
}  // namespace engine

namespace game {

enum class CropsStatus { Normal = 0, Harvested = 1, CrushDown = 2 };

// One crop plant of a crop field. The harvester cuts it (its collider goes off), any other vehicle
// bends it down while driving over it (the collider stays, so the car still finds it).
class CropsBehaviour : public engine::Behaviour {
public:
    CropsStatus CurrentStatus() const { return currentStatus; }
    engine::BoxCollider* Collider() const { return collider; }
    engine::Animator* Animator() const { return animator; }
    // The plant's own renderer; the field switches it off when it draws all plants in one batch.
    engine::MeshRenderer* MeshRenderer() const { return meshRenderer; }

    // Each only from the state it names: a harvested plant is not flattened, a flattened one is not
    // harvested.
    void Harvested();
    void CrushDown();
    void ResetFromCrushDown();
    // Standing again whatever happened.
    void Reset();

    static int BeenHarvestedParameter();
    static int CrushDownParameter();
    static void RegisterType();

private:
    void SetAnimatorBool(int id, bool value);

    engine::BoxCollider* collider = nullptr;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    CropsStatus currentStatus = CropsStatus::Normal;
};

}  // namespace game
