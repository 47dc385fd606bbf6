#pragma once

#include "game/level/RoadEntity.h"

namespace engine {
class Material;
class MeshRenderer;
class Prefab;
}  // namespace engine

namespace game {

class WaterRippleCompute;

// The water of a water segment: while shown it shares the one ripple simulator of the level (made by
// the first shown water segment, destroyed with the last hidden one) and samples its ripple texture.
class WaterRoadElement : public RoadElement {
public:
    static constexpr const char* RippleKeyword = "RIPPLEEFFECT";

    static WaterRippleCompute* RippleComputeInstance() { return rippleComputeInstance; }
    static int RippleComputeInstanceRefCount() { return rippleComputeInstanceRefCount; }
    // The simulator is going away without a segment hiding it (its scene was unloaded).
    static void ForgetRippleCompute(const WaterRippleCompute* compute);

    engine::MeshRenderer* WaterMeshRenderer() const { return waterMeshRenderer; }
    // The surface's renderer when the template has none (the look dresses the water later); a shown
    // element takes its material at once.
    void SetWaterMeshRenderer(engine::MeshRenderer* renderer);
    engine::Material* WaterMaterial() const { return waterMaterial; }

    void OnRoadShow() override;
    void OnRoadHide() override;
    void OnRoadUpdate(float elapseSeconds, float realElapseSeconds) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void TakeWaterMaterial();

    engine::MeshRenderer* waterMeshRenderer = nullptr;
    const engine::Prefab* rippleComputeTemplate = nullptr;

    engine::Material* waterMaterial = nullptr;
    bool shown = false;

    static inline WaterRippleCompute* rippleComputeInstance = nullptr;
    static inline int rippleComputeInstanceRefCount = 0;
};

}  // namespace game
