/*
 * Prepares the snow bike's track materials when the entity is initialised, and registers its track
 * list and effect slots with the type registry.
 */
#include "game/car/SnowBikeEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void SnowBikeEntity::OnInit(const std::any& userData) {
    CarEntity::OnInit(userData);
    for (engine::GameObject* track : trackRenderers) {
        // Empty slots and objects without a Renderer are skipped.
        if (auto* renderer = track ? track->GetComponent<engine::Renderer>() : nullptr) {
            // Called for its side effect of making the material, so the result is dropped.
            renderer->material();
        }
    }
}

void SnowBikeEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<SnowBikeEntity>("SnowBikeEntity")
                    .Base<CarEntity>()
                    .Field("trackRenderers", &SnowBikeEntity::trackRenderers);
    effects::RegisterCarEffectSlots<SnowBikeEntity>(type);
}

}  // namespace game
