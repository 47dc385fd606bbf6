#pragma once

#include <string>
#include <utility>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
class RenderTexture;
struct CameraData;
}  // namespace engine

namespace game {

// The scene's one main game camera. It renders straight to the screen (with the UI camera stacked
// over it) unless the quality level asks for a smaller picture: then it renders into a texture of
// that size, which the UI camera's render pass copies onto the screen.
class GameMainCamera final : public engine::Behaviour {
public:
    static GameMainCamera* Current();
    engine::Camera* Camera() const { return camera; }
    engine::CameraData* CameraData() const { return cameraData; }
    engine::RenderTexture* TargetRenderTexture() const { return targetRenderTexture; }

    // A width within one pixel of 1080, or not below the width the screen draws at, renders to the
    // screen; any other renders into "GameCameraTarget_(w, h)".
    void ApplyRenderSize(std::pair<int, int> renderSize);
    void RestoreRenderSize();

    // "GameCameraTarget_(1082, 1920)".
    static std::string TargetTextureName(std::pair<int, int> size);

    static void RegisterType();

protected:
    // A second main camera raises "场景中只能存在一个主相机。冲突: " + names; one without a camera
    // component raises "主相机找不到camera " + name (after it became current).
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Camera* camera = nullptr;
    engine::CameraData* cameraData = nullptr;
    engine::RenderTexture* targetRenderTexture = nullptr;
};

// The scene's one UI camera: the forms draw with it.
class UICamera final : public engine::Behaviour {
public:
    static UICamera* Current();
    engine::Camera* Camera() const { return camera; }
    engine::CameraData* CameraData() const { return cameraData; }

    static void RegisterType();

protected:
    // A second one raises "只允许存在一个UICamera"; one without a camera component raises
    // "UICamera无法找到相机" + name.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Camera* camera = nullptr;
    engine::CameraData* cameraData = nullptr;
};

// Keeps its object spinning about an axis of its own.
class TransformRotate final : public engine::Behaviour {
public:
    engine::Vector3 rotateAxis{0.0f, 0.0f, 1.0f};
    float rotateSpeed = 180.0f;  // degrees per second
    bool randomInitialRotation = false;

    static void RegisterType();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
