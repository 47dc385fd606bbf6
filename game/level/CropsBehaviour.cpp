/*
 * Keeps the state of one crop plant and mirrors it into the collider and two animator flags.
 * Harvested and CrushDown start from Normal only, ResetFromCrushDown undoes just the flattening,
 * and Reset returns from any state. The animator and the collider are both optional: the status
 * changes without them.
 */
#include "game/level/CropsBehaviour.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "game/services/sound/SoundUtility.h"

namespace game {

int CropsBehaviour::BeenHarvestedParameter() {
    // Hashed on the first call and then shared by all plants, so later calls do no string work.
    static const int id = engine::Animator::StringToHash("BeenHarvested");
    return id;
}

int CropsBehaviour::CrushDownParameter() {
    static const int id = engine::Animator::StringToHash("CrushDown");
    return id;
}

void CropsBehaviour::SetAnimatorBool(int id, bool value) {
    if (animator) {
        animator->SetBool(id, value);
    }
}

void CropsBehaviour::Harvested() {
    // A repeated hit on the same plant ends here, so the sound plays once per change of state.
    if (currentStatus != CropsStatus::Normal) {
        return;
    }
    currentStatus = CropsStatus::Harvested;
    SoundUtility::PlayAt(GameSound::Crops, transform()->position());
    if (collider) {
        collider->SetEnabled(false);
    }
    SetAnimatorBool(BeenHarvestedParameter(), true);
}

void CropsBehaviour::CrushDown() {
    if (currentStatus != CropsStatus::Normal) {
        return;
    }
    currentStatus = CropsStatus::CrushDown;
    SoundUtility::PlayAt(GameSound::Crops, transform()->position(), 0.8f);
    SetAnimatorBool(CrushDownParameter(), true);
}

void CropsBehaviour::ResetFromCrushDown() {
    // A harvested plant stays cut here; Reset is the way back for it.
    if (currentStatus != CropsStatus::CrushDown) {
        return;
    }
    currentStatus = CropsStatus::Normal;
    SetAnimatorBool(CrushDownParameter(), false);
}

void CropsBehaviour::Reset() {
    currentStatus = CropsStatus::Normal;
    if (collider) {
        collider->SetEnabled(true);
    }
    // Both flags are cleared because the status, already overwritten above, no longer tells which
    // one was set.
    SetAnimatorBool(BeenHarvestedParameter(), false);
    SetAnimatorBool(CrushDownParameter(), false);
}

void CropsBehaviour::RegisterType() {
    // Registered before the class, whose currentStatus field has this type.
    engine::TypeRegistry::RegisterEnum<CropsStatus>("CropsStatus", {{"Normal", CropsStatus::Normal},
                                                                    {"Harvested", CropsStatus::Harvested},
                                                                    {"CrushDown", CropsStatus::CrushDown}});
    engine::TypeRegistry::Register<CropsBehaviour>("CropsBehaviour")
        .Field("collider", &CropsBehaviour::collider)
        .Field("animator", &CropsBehaviour::animator)
        .Field("meshRenderer", &CropsBehaviour::meshRenderer)
        .Field("currentStatus", &CropsBehaviour::currentStatus);
}

}  // namespace game
