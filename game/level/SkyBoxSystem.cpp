#include "game/level/SkyBoxSystem.h"

#include "game/level/SkyBox.h"

namespace game {

int SkyBoxSystem::RotationId() {
    static const int id = SkyBoxMaterial::PropertyToID("_Rotation");
    return id;
}

void SkyBoxSystem::OnEnable() {
    SystemOf::OnEnable();
    std::shared_ptr<SkyBoxMaterial> origin = SkyBox::Current();
    originSkyBoxMaterial = origin;
    // A scene without a sky box still gets a copy to turn, so the frame code needs no case for it.
    currentSkyBoxMaterial = origin ? std::make_shared<SkyBoxMaterial>(*origin) : std::make_shared<SkyBoxMaterial>();
    SkyBox::SetCurrent(currentSkyBoxMaterial);
    rotateOffset = currentSkyBoxMaterial->GetFloat(RotationId());
}

void SkyBoxSystem::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    rotateOffset += RotateDegreesPerSecond * elapseSeconds;
    currentSkyBoxMaterial->SetFloat(RotationId(), rotateOffset);
}

void SkyBoxSystem::OnDisable() {
    SystemOf::OnDisable();
    SkyBox::SetCurrent(originSkyBoxMaterial.lock());
    currentSkyBoxMaterial.reset();
}

}  // namespace game
