#pragma once

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Ranges.h"

namespace engine {
class Collider;
class Graphic;
class ParticleSystem;
class RenderTexture;
}  // namespace engine

namespace game {

class GameEntityLogic;

// Helpers over engine objects and containers. Engine objects come as pointers and a null one is
// ignored; containers come as references or spans (an empty span stands for an absent array).
class ExtensionUtility {
public:
    // Floor of the seconds since 1970-01-01 00:00 UTC (system clock time points are UTC).
    static double ConvertToUnixTimestamp(std::chrono::system_clock::time_point time);

    // Effects with their children; null entries are skipped.
    static void Play(std::span<engine::ParticleSystem* const> effects);
    static void Stop(std::span<engine::ParticleSystem* const> effects);
    static void StopAndClear(std::span<engine::ParticleSystem* const> effects);
    static void DisablePlayOnAwake(std::span<engine::ParticleSystem* const> effects);

    static void SetAlpha(engine::Graphic* graphic, float alpha);
    static void SetActive(std::span<engine::GameObject* const> objects, bool isActive);
    static void SetEnable(std::span<engine::Collider* const> colliders, bool isEnable);
    // Mean of the colliders' bounds centres. A null list raises ArgumentNullException "colliders";
    // null entries are skipped and a list without colliders gives the zero vector.
    static engine::Vector3 GetAverageCenterPosition(const std::vector<engine::Collider*>* colliders);

    // Uniform in [min, max], max included; min when max <= min.
    static int Random(const RangeInt& range);

    // Names from the root down to the object, each followed by "/"; "null game object" for null.
    static std::string PathInScene(const engine::GameObject* gameObject);
    static void ResetTransformLocal(engine::Transform* transform, bool ignorePosition = false,
                                    bool ignoreRotation = false, bool ignoreScale = false);
    // Clears colour and depth of `texture` to `color`; the active target is kept.
    static void SetColor(engine::RenderTexture* texture, const engine::Color& color);
    static void Hide(GameEntityLogic* entity);

    template <class List>
    static auto RandomElement(const List& list) {
        using Value = std::decay_t<decltype(list[0])>;
        const int count = static_cast<int>(list.size());
        return count == 0 ? Value{} : list[engine::Random::Range(0, count)];
    }

    // Null or empty list: null. Otherwise removes the first occurrence and returns the list.
    template <class T>
    static std::vector<T>* SafeRemoveElement(std::vector<T>* list, const T& value) {
        if (!list || list->empty()) {
            return nullptr;
        }
        if (auto it = std::find(list->begin(), list->end(), value); it != list->end()) {
            list->erase(it);
        }
        return list;
    }

    // Swaps element i, for i from 0 to n - 2, with a uniform element in [i + 1, count), where n is
    // the count, or min(count, shuffleCount) for a non-negative shuffleCount. The whole-list form
    // (negative count) therefore leaves no element in place.
    template <class List>
    static void Shuffle(List& list, int shuffleCount) {
        const int count = static_cast<int>(list.size());
        const int n = shuffleCount >= 0 ? std::min(count, shuffleCount) : count;
        for (int i = 0; i < n - 1; ++i) {
            using std::swap;
            swap(list[i], list[engine::Random::Range(i + 1, count)]);
        }
    }

    // Copies the world position and rotation of `target` to `from`.
    static void AlignTransforms(engine::Transform* from, const engine::Transform* target);

    // The first T on the parent, grandparent, ... of `start` (not on `start` itself).
    template <class T>
    static T* FindComponentThroughParent(const engine::Transform* start) {
        for (const engine::Transform* t = start ? start->parent() : nullptr; t; t = t->parent()) {
            if (T* found = t->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // Names from `target` up to, not including, `stopNode` (or up to the root), top first.
    static std::vector<std::string> GetHierarchyNames(const engine::Transform* target,
                                                      const engine::Transform* stopNode);
    // Descends from `parent` by direct-child names; null when a name is missing.
    static engine::Transform* FindChildByHierarchyNames(const engine::Transform* parent,
                                                        std::span<const std::string> names);
    // Creates a chain of new objects named by the '/'-separated path under `root`, each with a
    // reset local pose; empty names are skipped. Returns the deepest one (`root` for an empty path).
    static engine::Transform* CreateHierarchy(engine::Transform* root, std::string_view hierarchyPath);

    static engine::Vector2 ChannelMultiply(const engine::Vector2& a, const engine::Vector2& b);
    static engine::Vector3 ChannelMultiply(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector4 ChannelMultiply(const engine::Vector4& a, const engine::Vector4& b);
    static engine::Vector2 ChannelDivide(const engine::Vector2& a, const engine::Vector2& b);
    static engine::Vector3 ChannelDivide(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector4 ChannelDivide(const engine::Vector4& a, const engine::Vector4& b);

    template <class T>
    static void Clear(std::span<T> array) {
        for (T& element : array) {
            element = T{};
        }
    }
};

}  // namespace game
