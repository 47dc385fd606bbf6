#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetErrors.h"
#include "engine/tasks/Tasks.h"

namespace engine {
class Texture2D;
}

namespace game {

// Asset loads for game code, over the framework resource loader. Each callback load takes a
// resource id; TryStopLoadingResource(id) before the asset arrives makes the arrival be unloaded
// instead of delivered. A failed load never calls back (the asset database logs why).
//
// Callbacks get the asset as T: a settings struct, or an asset class (engine::Asset itself,
// engine::TextAsset, engine::Prefab...); an asset of another kind arrives as nullptr and is
// unloaded, since the caller could not give it back.
class ResourceUtility {
public:
    template <class T>
    using Callback = std::function<void(T*)>;

    // The current id, which is then wanted; the counter moves on.
    static int NextResourceId();
    static bool IsResourceWanted(int resourceId);

    // -1 and nothing started when the callback is empty; else the request's resource id.
    template <class T>
    static int LoadAssetWithAbsolutePath(const std::string& absoluteAssetPath, Callback<T> onLoadComplete) {
        if (!onLoadComplete) {
            return -1;
        }
        return StartLoad(absoluteAssetPath, typeid(T), Deliver<T>(std::move(onLoadComplete)));
    }
    // The same for a path relative to the game's asset folder, through the game variant.
    template <class T>
    static int LoadAssetWithRelativePath(const std::string& relativeAssetPath, Callback<T> onLoadComplete) {
        if (!onLoadComplete) {
            return -1;
        }
        return StartLoad(CommonAssetPath(relativeAssetPath), typeid(T), Deliver<T>(std::move(onLoadComplete)));
    }
    // A sprite image under "UI/Sprites/", through the game variant. Takes a resource id even without
    // a callback (then nothing is loaded).
    static int LoadSprite(const std::string& spritePath, Callback<engine::Texture2D> onLoadComplete);
    // The same, and `onLoadFailed` when the sprite cannot load (missing, not an image, no loader),
    // for callers that must go on without the picture rather than wait for it forever.
    static int LoadSprite(const std::string& spritePath, Callback<engine::Texture2D> onLoadComplete,
                          std::function<void()> onLoadFailed);

    // Resolves to the asset once it has loaded; a failed load (or an asset of another kind) leaves
    // the task waiting forever, as a failed load never calls back.
    template <class T>
    static engine::Task<T*> LoadAssetAsync(std::string assetPath, bool isRelativePath) {
        auto arrived = std::make_shared<T*>(nullptr);
        auto store = [arrived](T* asset) { *arrived = asset; };
        if (isRelativePath) {
            LoadAssetWithRelativePath<T>(assetPath, store);
        } else {
            LoadAssetWithAbsolutePath<T>(assetPath, store);
        }
        // A plain pointer in the predicate: temporaries of a co_await operand may be destroyed more
        // than once by the compiler, which a captured shared_ptr does not survive.
        T* const* slot = arrived.get();
        co_await engine::WaitUntil([slot] { return *slot != nullptr; });
        co_return *arrived;
    }
    // For what the game cannot go on without (settings, tables): resolves to the asset
    // once it has loaded; a failed load, an asset of another kind or a missing resource loader
    // faults the task with engine::AssetLoadError naming the asset and why.
    template <class T>
    static engine::Task<T*> LoadRequiredAssetAsync(std::string assetPath, bool isRelativePath = true) {
        struct Outcome {
            T* asset = nullptr;
            std::string failure;
        };
        auto outcome = std::make_shared<Outcome>();
        const std::string path = isRelativePath ? CommonAssetPath(assetPath) : assetPath;
        StartLoad(
            path, typeid(T),
            [outcome, path](engine::Asset* asset) {
                outcome->asset = engine::AssetAs<T>(asset);
                if (!outcome->asset) {
                    UnLoadAsset(asset);
                    outcome->failure = "is not of the kind the game reads there";
                }
            },
            [outcome](const std::string& reason) { outcome->failure = reason.empty() ? "failed to load" : reason; });
        const Outcome* slot = outcome.get();  // a plain pointer in the predicate, as above
        co_await engine::WaitUntil([slot] { return slot->asset != nullptr || !slot->failure.empty(); });
        if (!outcome->asset) {
            throw engine::AssetLoadError(path, outcome->failure);
        }
        co_return outcome->asset;
    }
    // Relative path; when the asset arrives after cancellation was requested on `token`, it is
    // unloaded and the task resolves to nullptr.
    template <class T>
    static engine::Task<T*> LoadAssetAsync(std::string relativeAssetPath, engine::CancellationToken token) {
        T* asset = co_await LoadAssetAsync<T>(std::move(relativeAssetPath), true);
        if (token.IsCancellationRequested()) {
            UnLoadAsset(asset);
            co_return nullptr;
        }
        co_return asset;
    }

    // Gives the asset (or the settings struct, found through its asset) back to the resource loader;
    // null, unknown objects and a missing loader are ignored.
    static void UnLoadAsset(engine::Asset* asset);
    template <class T>
    static void UnLoadAsset(T* object) {
        if constexpr (std::is_base_of_v<engine::Asset, T>) {
            UnLoadAsset(static_cast<engine::Asset*>(object));
        } else {
            UnLoadObject(static_cast<const void*>(object));
        }
    }

    // The arrival of `resourceId`, if still to come, is unloaded instead of delivered.
    static void TryStopLoadingResource(int resourceId);

private:
    template <class T>
    static std::function<void(engine::Asset*)> Deliver(Callback<T> onLoadComplete) {
        return [onLoadComplete = std::move(onLoadComplete)](engine::Asset* asset) {
            T* typed = engine::AssetAs<T>(asset);
            if (!typed) {
                UnLoadAsset(asset);
            }
            onLoadComplete(typed);
        };
    }
    // `failed`, when given, hears why a load that will never arrive failed.
    static int StartLoad(const std::string& assetPath, const std::type_info& type,
                         std::function<void(engine::Asset*)> deliver,
                         std::function<void(const std::string& reason)> failed = {});
    static std::string CommonAssetPath(const std::string& relativePath);
    static void UnLoadObject(const void* object);
};

}  // namespace game
