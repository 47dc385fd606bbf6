/*
 * Connects a water surface's material to a ripple simulator held in static state, so all elements
 * share one instance and one count. Showing creates the simulator if needed, counts the element
 * and then binds the texture; updates refresh the matrix that places the texture in the world;
 * hiding gives up the count and switches the keyword off.
 */
#include "game/effects/WaterRoadElement.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "game/effects/WaterRippleCompute.h"

namespace game {

// The pointer check keeps a late call for an older simulator from dropping its successor.
void WaterRoadElement::ForgetRippleCompute(const WaterRippleCompute* compute) {
    if (compute && compute == rippleComputeInstance) {
        rippleComputeInstance = nullptr;
        rippleComputeInstanceRefCount = 0;
    }
}

void WaterRoadElement::OnRoadShow() {
    if (!rippleComputeInstance && rippleComputeTemplate) {
        engine::GameObject* object = engine::Instantiate(*rippleComputeTemplate);
        rippleComputeInstance = object ? object->GetComponent<WaterRippleCompute>() : nullptr;
        if (rippleComputeInstance) {
            rippleComputeInstance->Init();
        } else if (object) {
            // An instance without the simulator component is useless here; the pointer stays null,
            // so a later show tries again.
            engine::Destroy(object);
        }
    }
    if (rippleComputeInstance) {
        ++rippleComputeInstanceRefCount;
    }
    shown = true;
    // Comes after the simulator's Init, so that the texture bound here can already exist.
    TakeWaterMaterial();
}

void WaterRoadElement::SetWaterMeshRenderer(engine::MeshRenderer* renderer) {
    waterMeshRenderer = renderer;
    // With a null renderer the material stays null, and OnRoadUpdate skips it.
    waterMaterial = nullptr;
    if (shown) {
        TakeWaterMaterial();
    }
}

void WaterRoadElement::TakeWaterMaterial() {
    if (!waterMeshRenderer) {
        return;
    }
    waterMaterial = waterMeshRenderer->material();
    if (!waterMaterial) {
        return;
    }
    // Without an initialised simulator the keyword is on and the texture none: the water shows flat.
    waterMaterial->SetTexture("RippleTexture",
                              rippleComputeInstance ? rippleComputeInstance->RippleRenderTexture() : nullptr);
    waterMaterial->EnableKeyword(RippleKeyword);
}

void WaterRoadElement::OnRoadUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (waterMaterial && rippleComputeInstance && rippleComputeInstance->IsInit()) {
        static const int worldToUv = engine::Shader::PropertyToID("WorldToRippleTextureUV");
        // The simulator keeps UV to world, while the shader property takes the opposite direction;
        // the covered area follows the car, hence the inverse on each update.
        waterMaterial->SetMatrix(worldToUv, rippleComputeInstance->UVToWorldMatrix().inverse());
    }
}

void WaterRoadElement::OnRoadHide() {
    shown = false;
    --rippleComputeInstanceRefCount;
    // Two shown elements count 2, then 1, then 0, which frees the simulator. A hide after
    // ForgetRippleCompute reaches -1 and is put back to 0.
    if (rippleComputeInstanceRefCount <= 0) {
        rippleComputeInstanceRefCount = 0;
        if (rippleComputeInstance) {
            WaterRippleCompute* compute = rippleComputeInstance;
            // Cleared before the teardown, so a ForgetRippleCompute call during it matches
            // nothing.
            rippleComputeInstance = nullptr;
            compute->Release();
            engine::Destroy(compute->gameObject());
        }
    }
    if (waterMaterial) {
        waterMaterial->DisableKeyword(RippleKeyword);
    }
}

void WaterRoadElement::OnDestroy() {
    waterMaterial = nullptr;
}

void WaterRoadElement::RegisterType() {
    engine::TypeRegistry::Register<WaterRoadElement>("WaterRoadElement")
        .Base<RoadElement>()
        .Field("waterMeshRenderer", &WaterRoadElement::waterMeshRenderer)
        .Field("rippleComputeTemplate", &WaterRoadElement::rippleComputeTemplate);
}

}  // namespace game
