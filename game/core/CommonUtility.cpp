/*
 * Collects small helpers for screen shape, cameras, render textures, time, hashing and coroutines.
 * The camera and coroutine helpers reach their systems through function pointers installed
 * elsewhere, and each pointer is tested before it is called. The wide-screen helpers share one
 * aspect test, so the scale and the camera rectangle agree on when a screen counts as wide.
 */
#include "game/core/CommonUtility.h"

#include <chrono>
#include <cmath>

#include "engine/core/GlobalState.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Exceptions.h"

namespace game {
namespace {

// Empties the shared slot on a global reset so that no collider pointer is carried past it.
engine::GlobalResetRegistrar resetOneColliderCache(engine::ResetOrder::Game,
                                                   [] { CommonUtility::CacheOneColliderArray().fill(nullptr); });

}  // namespace

CameraLocator::Lookup CameraLocator::mainCamera = nullptr;
CameraLocator::Lookup CameraLocator::uiCamera = nullptr;

// All callers share this one slot, so a result must be read before the next query overwrites it.
std::array<engine::Collider*, 1>& CommonUtility::CacheOneColliderArray() {
    static std::array<engine::Collider*, 1> cache{};
    return cache;
}

bool CommonUtility::RandomBoolean() {
    return engine::Random::value() > 0.5f;
}

bool CommonUtility::IsWidthScreen() {
    // The casts avoid integer division, which would turn 1080 / 1920 into 0. The comparison is
    // strict: a screen at exactly 9:16 is not wide.
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()) > PortraitAspect;
}

float CommonUtility::WidthScreenWidthScale() {
    if (!IsWidthScreen()) {
        return 1.0f;
    }
    // On a 1000 × 1000 screen the column is 562.5 pixels wide, which gives 0.5625.
    return static_cast<float>(engine::Screen::height()) * PortraitAspect / static_cast<float>(engine::Screen::width());
}

void CommonUtility::CameraRectAdapte(engine::Camera* camera) {
    if (!camera || !IsWidthScreen()) {
        return;
    }
    const float scale = WidthScreenWidthScale();
    // Centres the column in normalised coordinates: scale 0.5625 leaves 0.4375, so x starts at
    // 0.21875. The full height is kept.
    camera->SetRect(engine::Rect((1.0f - scale) * 0.5f, 0.0f, scale, 1.0f));
}

void CommonUtility::RestoreCameraRect(engine::Camera* camera) {
    if (camera) {
        camera->SetRect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

bool CommonUtility::ScreenHaveNotch() {
    // Only the safe area's size is compared with the screen, not its position; a difference in
    // either dimension is enough.
    const engine::Rect safe = engine::Screen::safeArea();
    return !engine::Mathf::Approximately(safe.width, static_cast<float>(engine::Screen::width())) ||
           !engine::Mathf::Approximately(safe.height, static_cast<float>(engine::Screen::height()));
}

double CommonUtility::UtcNow() {
    const auto now = std::chrono::system_clock::now();
    // Floor drops the fraction of a second, so the value steps once per second.
    return static_cast<double>(std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count());
}

void CommonUtility::Clear(engine::RenderTexture* texture) {
    if (!texture) {
        return;
    }
    // The active target is global state; it is saved here and put back after the clear so that
    // later drawing goes where it did before.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(texture);
    engine::GL::Clear(true, true, engine::Color::clear());
    engine::RenderTexture::SetActive(previous);
}

std::string CommonUtility::GetPlaceSuffix(int place) {
    switch (place) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

// The order of the arguments matters: (1, 2) gives 33 ^ 2 = 35, while (2, 1) gives 66 ^ 1 = 67.
int CommonUtility::CombineHashCodes(int h1, int h2) {
    // Wrapping arithmetic, as hash codes overflow freely.
    const auto combined = (static_cast<unsigned>(h1) * 33u) ^ static_cast<unsigned>(h2);
    return static_cast<int>(combined);
}

// Takes the pointer by reference and nulls the caller's variable, so a second call through it does
// nothing. Other copies of the pointer are not changed.
void CommonUtility::DestroyRenderTexture(engine::RenderTexture*& texture) {
    if (texture) {
        engine::RenderTexture::Destroy(texture);
        texture = nullptr;
    }
}

bool CommonUtility::WorldPointToLocalPointInRectangle(const engine::RectTransform* rectTransform,
                                                      const engine::Vector3& worldPosition,
                                                      engine::Vector2& localPoint) {
    return WorldPointToLocalPointInRectangle(rectTransform, worldPosition, CameraLocator::MainCamera(),
                                             CameraLocator::UICamera(), localPoint);
}

bool CommonUtility::WorldPointToLocalPointInRectangle(const engine::RectTransform* rectTransform,
                                                      const engine::Vector3& worldPosition,
                                                      const engine::Camera* mainCamera, const engine::Camera* uiCamera,
                                                      engine::Vector2& localPoint) {
    // Checked before anything is projected, so localPoint is untouched when this throws.
    if (!mainCamera) {
        throw GameLogicException("场景中没有GameMainCamera");
    }
    const engine::Vector3 viewport = mainCamera->WorldToViewportPoint(worldPosition);
    engine::Vector3 screen;
    // Viewport coordinates are the common ground between the two cameras: the same fraction of the
    // view is turned into pixels by the UI camera.
    if (uiCamera) {
        screen = uiCamera->ViewportToScreenPoint(viewport);
    } else {
        // Without a UI camera the viewport is stretched over the whole screen: x 0.5 on a
        // 1080-pixel width becomes 540.
        screen = engine::Vector3(viewport.x * static_cast<float>(engine::Screen::width()),
                                 viewport.y * static_cast<float>(engine::Screen::height()), viewport.z);
    }
    // Takes the same UI camera, null included, that produced the screen point, so both steps use
    // one projection. Its result is returned as it is.
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rectTransform, engine::Vector2(screen.x, screen.y), uiCamera, localPoint);
}

// Returns a mutable reference, through which the hooks are installed; the forwards below read the
// same object on each call.
CoroutineHooks& CommonUtility::Coroutines() {
    static CoroutineHooks hooks;
    return hooks;
}

Routine CommonUtility::StartCoroutine(Routine routine) {
    // The routine is moved into the hook. With no hook installed, the one passed in is destroyed
    // on return without being started.
    return Coroutines().start ? Coroutines().start(std::move(routine)) : Routine();
}

void CommonUtility::StopCoroutine(const Routine& routine) {
    if (Coroutines().stop) Coroutines().stop(routine);
}

void CommonUtility::BindTarget(const Routine& routine, const void* target) {
    if (Coroutines().bindTarget) Coroutines().bindTarget(routine, target);
}

// Selects by target address rather than by routine, the counterpart to BindTarget.
void CommonUtility::KillCoroutine(const void* target) {
    if (Coroutines().kill) Coroutines().kill(target);
}

}  // namespace game
