#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/pool/ReferencePool.h"
#include "game/core/ArgumentExceptions.h"
#include "game/core/Routine.h"

namespace engine {
class Camera;
class Collider;
class RectTransform;
class RenderTexture;
}  // namespace engine

namespace game {

// Implemented by entity components: a component taken from the framework reference pool is marked
// so that it goes back there when detached.
class IReferencePoolCreated {
public:
    virtual void SetIsCreatedFromReferencePool(bool value) = 0;

protected:
    ~IReferencePoolCreated() = default;
};

// Where the game's main and UI cameras are found. The camera behaviours install the two lookups;
// an absent lookup or camera answers nullptr.
struct CameraLocator {
    using Lookup = engine::Camera* (*)();
    static Lookup mainCamera;
    static Lookup uiCamera;

    static engine::Camera* MainCamera() { return mainCamera ? mainCamera() : nullptr; }
    static engine::Camera* UICamera() { return uiCamera ? uiCamera() : nullptr; }
};

// The routine runner's entry points. CoroutineSystem's code installs them once; each one itself
// answers the absence of a CoroutineSystem. Until they are installed the CommonUtility forwards do
// nothing.
struct CoroutineHooks {
    Routine (*start)(Routine routine) = nullptr;
    void (*stop)(const Routine& routine) = nullptr;
    void (*bindTarget)(const Routine& routine, const void* target) = nullptr;
    void (*kill)(const void* target) = nullptr;
};

class CommonUtility {
public:
    // White with zero alpha.
    static constexpr engine::Color WhiteClearColor{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float PortraitAspect = 0.5625f;  // 9:16

    // Result slot for non-allocating single-hit overlap queries; main thread only.
    static std::array<engine::Collider*, 1>& CacheOneColliderArray();

    static bool RandomBoolean();
    // Wider than 9:16.
    static bool IsWidthScreen();
    // The width share of a centred 9:16 column on a wide screen; 1 otherwise.
    static float WidthScreenWidthScale();
    static void CameraRectAdapte(engine::Camera* camera);
    static void RestoreCameraRect(engine::Camera* camera);
    static bool ScreenHaveNotch();
    // Whole seconds since 1970-01-01 00:00 UTC.
    static double UtcNow();
    // Clears colour and depth of `texture` to transparent black; the active target is kept.
    static void Clear(engine::RenderTexture* texture);
    static std::string GetPlaceSuffix(int place);
    static int CombineHashCodes(int h1, int h2);
    static void DestroyRenderTexture(engine::RenderTexture*& texture);

    // Takes a T from the framework reference pool and marks entity components as pooled.
    template <class T>
    static T* CreateComponentFromReferencePool() {
        T* component = framework::ReferencePool::Acquire<T>();
        if constexpr (std::is_base_of_v<IReferencePoolCreated, T>) {
            static_cast<IReferencePoolCreated*>(component)->SetIsCreatedFromReferencePool(true);
        }
        return component;
    }

    // Fisher-Yates from startShuffleIndex to the end; lists of at most one element and starts at or
    // past the end are left alone. A negative start raises ArgumentOutOfRangeException.
    template <class List>
    static void ShuffleArray(List& list, int startShuffleIndex) {
        const int count = static_cast<int>(list.size());
        if (count <= 1 || startShuffleIndex >= count) {
            return;
        }
        if (startShuffleIndex < 0) {
            throw ArgumentOutOfRangeException("startShuffleIndex", "startShuffleIndex is negative");
        }
        for (int i = startShuffleIndex; i < count; ++i) {
            using std::swap;
            swap(list[i], list[engine::Random::Range(i, count)]);
        }
    }

    // The element at a uniform index; an empty list raises ArgumentOutOfRangeException.
    template <class List>
    static decltype(auto) RandomSelectInList(List& list) {
        const int count = static_cast<int>(list.size());
        if (count == 0) {
            throw ArgumentOutOfRangeException(
                "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
        }
        return list[engine::Random::Range(0, count)];
    }

    // Projects a world point through the main camera into viewport space, then through the UI camera
    // to the screen, then into the rectangle's local space. Raises GameLogicException
    // "场景中没有GameMainCamera" without a main camera. A null UI camera stands for an overlay.
    static bool WorldPointToLocalPointInRectangle(const engine::RectTransform* rectTransform,
                                                  const engine::Vector3& worldPosition, engine::Vector2& localPoint);
    static bool WorldPointToLocalPointInRectangle(const engine::RectTransform* rectTransform,
                                                  const engine::Vector3& worldPosition,
                                                  const engine::Camera* mainCamera, const engine::Camera* uiCamera,
                                                  engine::Vector2& localPoint);

    // Forward to the routine runner; without it starting answers an invalid routine and the rest do
    // nothing.
    static Routine StartCoroutine(Routine routine);
    static void StopCoroutine(const Routine& routine);
    static void BindTarget(const Routine& routine, const void* target);
    static void KillCoroutine(const void* target);
    static CoroutineHooks& Coroutines();
};

}  // namespace game
