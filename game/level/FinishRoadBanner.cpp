/*
 * Switches the banner between held and loose pieces, with SetWhole as the one place that flips
 * bodies, piece colliders and trigger volume together. Initialisation records the bodies and sets
 * layers, each show makes the banner whole, Break lets it go, and hiding resets the bodies through
 * the handle.
 */
#include "game/level/FinishRoadBanner.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameLayer.h"

namespace game {

void FinishRoadBanner::OnRoadInit(RoadEntity* ownerRoad) {
    RoadElement::OnRoadInit(ownerRoad);
    // Recorded at initialisation, before a Break can let the pieces move.
    rigidbodiesHandle.RecordRigidbodies(rigidbodies);
    if (volumeTriggerCollider) {
        volumeTriggerCollider->gameObject()->SetLayer(GameLayer::FinishRoadBanner);
    }
    for (engine::Rigidbody* piece : rigidbodies) {
        if (piece) {
            piece->gameObject()->SetLayer(GameLayer::Default);
        }
    }
}

void FinishRoadBanner::SetWhole(bool whole) {
    for (engine::Rigidbody* piece : rigidbodies) {
        if (piece) {
            piece->SetIsKinematic(whole);
        }
    }
    for (engine::Collider* collider : meshColliders) {
        if (collider) {
            collider->SetEnabled(!whole);
        }
    }
    // The volume is on only while the banner is whole, so once broken it no longer detects cars.
    if (volumeTriggerCollider) {
        volumeTriggerCollider->SetEnabled(whole);
    }
}

void FinishRoadBanner::OnRoadShow() {
    SetWhole(true);
}

void FinishRoadBanner::Break(const engine::Vector3& /*collidePoint*/) {
    SetWhole(false);
}

void FinishRoadBanner::OnRoadHide() {
    // Only the bodies are reset here. After a break, the piece colliders stay on and the volume
    // off until the next OnRoadShow calls SetWhole(true).
    rigidbodiesHandle.ResetRigidbodies([](engine::Rigidbody* piece) { piece->SetIsKinematic(true); });
}

void FinishRoadBanner::RegisterType() {
    engine::TypeRegistry::Register<FinishRoadBanner>("FinishRoadBanner")
        .Base<RoadElement>()
        .Field("rigidbodies", &FinishRoadBanner::rigidbodies)
        .Field("meshColliders", &FinishRoadBanner::meshColliders)
        .Field("volumeTriggerCollider", &FinishRoadBanner::volumeTriggerCollider)
        .Field("fireworkFx", &FinishRoadBanner::fireworkFx);
}

void FinishRoadBannerColliderLink::RegisterType() {
    engine::TypeRegistry::Register<FinishRoadBannerColliderLink>("FinishRoadBannerColliderLink")
        .Field("owner", &FinishRoadBannerColliderLink::owner);
}

}  // namespace game
