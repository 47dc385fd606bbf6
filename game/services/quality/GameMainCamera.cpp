/*
 * Keeps track of the one active main camera and the one active UI camera, and switches the main
 * camera between drawing to the screen and drawing into a smaller texture. On the screen the UI
 * camera is an overlay in the main camera's stack; with a texture both are base cameras and the
 * stack is empty. The main camera asks the quality system for its size when enabled, and the
 * quality system calls ApplyRenderSize again when the level changes. A separate behaviour spins
 * its object every frame.
 */
#include "game/services/quality/GameMainCamera.h"

#include <cstdlib>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "game/services/quality/QualitySystem.h"

namespace game {
namespace {

// A function-local static exists from its first use, so it does not depend on the order in which
// globals are initialised.
GameMainCamera*& CurrentMain() {
    static GameMainCamera* current = nullptr;
    return current;
}

UICamera*& CurrentUi() {
    static UICamera* current = nullptr;
    return current;
}

// Clears both pointers on a global reset, so that cameras of the previous run do not make the next
// ones look like duplicates.
const engine::GlobalResetRegistrar kResetCameras(engine::ResetOrder::Game, [] {
    CurrentMain() = nullptr;
    CurrentUi() = nullptr;
});

// The locator is given this function rather than a camera, so it finds the current one at each
// call and yields null once that camera is disabled.
engine::Camera* LocateMain() {
    return CurrentMain() ? CurrentMain()->Camera() : nullptr;
}

engine::Camera* LocateUi() {
    return CurrentUi() ? CurrentUi()->Camera() : nullptr;
}

}  // namespace

GameMainCamera* GameMainCamera::Current() {
    return CurrentMain();
}

std::string GameMainCamera::TargetTextureName(std::pair<int, int> size) {
    return "GameCameraTarget_(" + std::to_string(size.first) + ", " + std::to_string(size.second) + ")";
}

void GameMainCamera::OnEnable() {
    // Thrown before anything is changed, so the camera already in charge stays current. Enabling
    // the same camera again passes.
    if (CurrentMain() && CurrentMain() != this) {
        throw GameLogicException("场景中只能存在一个主相机。冲突: " + CurrentMain()->gameObject()->name() + " and " +
                                 gameObject()->name());
    }
    camera = GetComponent<engine::Camera>();
    if (!camera) {
        // Not made current: a main camera without a camera would be handed to the quality system
        // and the UI's projections.
        throw GameLogicException("主相机找不到camera " + gameObject()->name());
    }
    CurrentMain() = this;
    CameraLocator::mainCamera = &LocateMain;
    // Must be set before the size is applied below, as both size methods write through it.
    cameraData = &camera->cameraData();
    if (const QualitySystem* quality = QualitySystem::Get()) {
        ApplyRenderSize(quality->GameCameraPreferRenderingSize());
    } else {
        RestoreRenderSize();
    }
}

void GameMainCamera::OnDisable() {
    // A duplicate rejected on its first enable never fetched its camera, so it skips this and, by
    // the next check, leaves the real main camera registered.
    if (camera) {
        RestoreRenderSize();
    }
    if (CurrentMain() == this) {
        CurrentMain() = nullptr;
    }
}

void GameMainCamera::ApplyRenderSize(std::pair<int, int> renderSize) {
    if (!camera) {
        return;  // its error was logged when it was enabled
    }
    // A picture no smaller than the screen's own is drawn straight on the screen: a texture would
    // cost more pixels and a copy.
    if (std::abs(renderSize.first - QualitySystem::MaxResolution) <= 1 ||
        renderSize.first >= QualitySystem::DirectRenderWidth()) {
        RestoreRenderSize();
        return;
    }
    if (UICamera* ui = UICamera::Current(); ui && ui->CameraData()) {
        // The UI camera leaves the stack and renders on its own, so the forms are not drawn into
        // the reduced picture.
        ui->CameraData()->renderType = engine::CameraRenderType::Base;
    }
    cameraData->renderType = engine::CameraRenderType::Base;
    cameraData->cameraStack.clear();
    CommonUtility::DestroyRenderTexture(targetRenderTexture);
    targetRenderTexture = engine::RenderTexture::New(renderSize.first, renderSize.second, 32);
    targetRenderTexture->SetName(TargetTextureName(renderSize));
    targetRenderTexture->Create();
    camera->SetTargetTexture(targetRenderTexture);
    CommonUtility::RestoreCameraRect(camera);
}

void GameMainCamera::RestoreRenderSize() {
    if (!camera) {
        return;
    }
    UICamera* ui = UICamera::Current();
    if (ui && ui->CameraData()) {
        ui->CameraData()->renderType = engine::CameraRenderType::Overlay;
    }
    cameraData->renderType = engine::CameraRenderType::Base;
    // Cleared before the UI camera is added, so repeated calls do not stack it twice.
    cameraData->cameraStack.clear();
    if (ui && ui->Camera()) {
        cameraData->cameraStack.push_back(ui->Camera());
    }
    // Detached first, so the camera no longer targets the texture when it is destroyed.
    camera->SetTargetTexture(nullptr);
    CommonUtility::DestroyRenderTexture(targetRenderTexture);
    CommonUtility::CameraRectAdapte(camera);
}

void GameMainCamera::RegisterType() {
    engine::TypeRegistry::Register<GameMainCamera>("GameMainCamera");
}

UICamera* UICamera::Current() {
    return CurrentUi();
}

void UICamera::OnEnable() {
    if (CurrentUi() && CurrentUi() != this) {
        throw GameLogicException("只允许存在一个UICamera");
    }
    CurrentUi() = this;
    CameraLocator::uiCamera = &LocateUi;
    camera = GetComponent<engine::Camera>();
    if (!camera) {
        throw GameLogicException("UICamera无法找到相机" + gameObject()->name());
    }
    cameraData = &camera->cameraData();
    CommonUtility::CameraRectAdapte(camera);
}

void UICamera::OnDisable() {
    // Only the registered camera may clear the pointer; a rejected second one must not unregister
    // the first.
    if (CurrentUi() == this) {
        CurrentUi() = nullptr;
    }
    CommonUtility::RestoreCameraRect(camera);
}

void UICamera::RegisterType() {
    engine::TypeRegistry::Register<UICamera>("UICamera");
}

void TransformRotate::OnEnable() {
    // Runs on every enable, not just the first, and replaces the world rotation with a random turn
    // about the forward axis.
    if (randomInitialRotation) {
        transform()->SetRotation(
            engine::Quaternion::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::Vector3::forward()));
    }
}

void TransformRotate::Update() {
    // Scaling by the frame time keeps the speed independent of the frame rate: 180 degrees per
    // second over 0.02 seconds is a step of 3.6 degrees.
    const engine::Quaternion step = engine::Quaternion::AngleAxis(rotateSpeed * engine::Time::deltaTime(), rotateAxis);
    // The step is multiplied on the right, which turns about the object's own axis and not its
    // parent's.
    transform()->SetLocalRotation(transform()->localRotation() * step);
}

void TransformRotate::RegisterType() {
    engine::TypeRegistry::Register<TransformRotate>("TransformRotate")
        .Field("rotateAxis", &TransformRotate::rotateAxis)
        .Field("rotateSpeed", &TransformRotate::rotateSpeed)
        .Field("randomInitialRotation", &TransformRotate::randomInitialRotation);
}

}  // namespace game
