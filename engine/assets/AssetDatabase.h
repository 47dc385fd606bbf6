#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetErrors.h"

namespace engine {

// The content on disk, loaded by asset path ("Assets/Game/X" is <content root>/Assets/Game/X).
// Kinds by extension:
//   .asset   settings asset: JSON object with "type" (a registered struct) and its fields
//            -> SettingsAsset<T> (AssetAs<T>(asset) gives the struct)
//   .prefab  object template -> Prefab          .scene  scene -> SceneAsset
//   .png     image -> Texture2D                  .mat    material JSON -> MaterialAsset
//   .shader  shader text -> ShaderAsset          .bytes, .txt, .json  raw bytes -> TextAsset
// Assets referenced by an asset (settings, textures, nested templates) are loaded first and held by
// it. Templates and scenes are built once, inactive, while loading, so a value that does not fit
// fails the load rather than a later Instantiate.
//
// Loaded assets are cached by path and reference counted: every successful Load or LoadAsync
// takes one reference, Release gives it back, and the asset is freed when none is left.
// Main thread only.
class AssetDatabase {
public:
    // Assets refer to each other a few levels deep (a level's template, its nested parts); a chain
    // deeper than this is broken content, refused before it can exhaust the stack.
    static constexpr std::size_t MaxReferenceDepth = 32;

    using RequestId = int;
    // Receives the asset with one reference taken for the requester.
    using LoadedCallback = std::function<void(Asset& asset)>;
    using FailedCallback = std::function<void(const std::string& path, const std::string& reason)>;

    // Default: <executable dir>/content when it exists, else the source tree's content/.
    static std::filesystem::path DefaultContentRoot();
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& contentRoot();
    // The file of an asset; throws AssetPathError for a path that could leave the root.
    static std::filesystem::path FileOf(std::string_view path);
    static bool Exists(std::string_view path);

    // Loads now (tools, tests, start-up code that cannot wait); throws AssetPathError or
    // AssetLoadError ("<path>: <reason>").
    static Asset* Load(std::string_view path);
    // The same, as T (see AssetAs); an asset of another kind is released and throws AssetLoadError.
    template <class T>
    static T* Load(std::string_view path) {
        Asset* asset = Load(path);
        if (T* typed = AssetAs<T>(asset)) {
            return typed;
        }
        const std::string loadedPath = asset->path();
        Release(asset);
        throw AssetLoadError(loadedPath, "is not of the requested type");
    }

    // Loads on a later frame (at the start of the update stage): `onLoaded` on success; on any
    // failure (bad path, missing file, malformed content) the success callback is never called,
    // the failure is logged once per path and reason with engine::Debug::LogError, and `onFailed`
    // is called when given. Never throws. Callback exceptions are logged like behaviour ones.
    static RequestId LoadAsync(std::string_view path, LoadedCallback onLoaded, FailedCallback onFailed = {});
    // Drops a pending request: neither callback will run. False when it is not pending.
    static bool CancelLoad(RequestId request);
    static int pendingLoadCount();

    // Gives back one reference; the last one frees the asset and releases what it refers to.
    // Null and unknown pointers are ignored.
    static void Release(Asset* asset);
    // The cached asset, without taking a reference; nullptr when not loaded.
    static Asset* FindLoaded(std::string_view path);
    static int loadedCount();
    static std::vector<std::string> LoadedPaths();
    // Path of the asset holding `object` (an asset, or the struct of a settings asset); empty when
    // no loaded asset holds it.
    static std::string PathOfObject(const void* object);

    // Completes the requests made before this frame; run by a main-loop hook.
    static void Update();
    // Frees every asset, forgets pending requests and logged failures, restores the default root.
    static void Reset();
};

}  // namespace engine
