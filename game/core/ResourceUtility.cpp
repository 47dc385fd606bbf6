/*
 * Tracks asset requests by id and decides, when the loader answers, whether the result is still
 * wanted. StartLoad takes an id, wraps the caller's callbacks so that they run only while that id
 * is in the shared set, and hands them to the loader; an arrival whose id is gone goes to
 * UnLoadAsset instead. Stopping a request just erases its id, so the load itself runs on.
 */
#include "game/core/ResourceUtility.h"

#include <unordered_set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GlobalState.h"
#include "framework/resource/ResourceComponent.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"

namespace game {
namespace {

struct ResourceState {
    std::unordered_set<int> loadingResourceIdSet;
    int nextResourceId = 0;
};

// A function-local static is built on first use, so it exists whichever static initialiser asks
// for it first.
ResourceState& State() {
    static ResourceState state;
    return state;
}

engine::GlobalResetRegistrar resetResourceUtility(engine::ResetOrder::Game, [] { State() = ResourceState{}; });

}  // namespace

// Ids count up from 0, so the first request gets 0 and -1 stays free to mean "nothing started".
int ResourceUtility::NextResourceId() {
    ResourceState& s = State();
    const int id = s.nextResourceId++;
    s.loadingResourceIdSet.insert(id);
    return id;
}

bool ResourceUtility::IsResourceWanted(int resourceId) {
    return State().loadingResourceIdSet.contains(resourceId);
}

void ResourceUtility::TryStopLoadingResource(int resourceId) {
    State().loadingResourceIdSet.erase(resourceId);
}

int ResourceUtility::StartLoad(const std::string& assetPath, const std::type_info& type,
                               std::function<void(engine::Asset*)> deliver,
                               std::function<void(const std::string& reason)> failed) {
    const int id = NextResourceId();
    framework::ResourceComponent* loader = Framework::ResourceComponent();
    if (!loader) {
        // Without a loader nothing can arrive; the request waits like a failed one.
        Log::Error("No resource loader to load " + assetPath);
        // This runs before StartLoad returns, so the callback cannot rely on the caller having
        // stored the id.
        if (failed) {
            failed("no resource loader");
        }
        return id;
    }
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [id, deliver = std::move(deliver)](const std::string&, engine::Asset* asset, float,
                                                           const std::any&) {
        // One erase both tests and ends the request: 0 means it was stopped earlier. The id is
        // gone before deliver runs, so the callback already sees the request as no longer wanted.
        if (State().loadingResourceIdSet.erase(id) == 0) {
            UnLoadAsset(asset);
            return;
        }
        deliver(asset);
    };
    // Without a failure callback no handler is registered, and after a failed load the id stays
    // wanted until it is stopped.
    if (failed) {
        callbacks.failure = [id, failed = std::move(failed)](const std::string&, framework::LoadResourceStatus,
                                                             const std::string& reason, const std::any&) {
            if (State().loadingResourceIdSet.erase(id) != 0) {
                failed(reason);
            }
        };
    }
    loader->LoadAsset(assetPath, &type, std::move(callbacks));
    return id;
}

int ResourceUtility::LoadSprite(const std::string& spritePath, Callback<engine::Texture2D> onLoadComplete) {
    if (!onLoadComplete) {
        return NextResourceId();
    }
    return StartLoad(AssetPathUtility::GetSpritePath(spritePath), typeid(engine::Texture2D),
                     Deliver<engine::Texture2D>(std::move(onLoadComplete)));
}

int ResourceUtility::LoadSprite(const std::string& spritePath, Callback<engine::Texture2D> onLoadComplete,
                                std::function<void()> onLoadFailed) {
    if (!onLoadComplete) {
        return NextResourceId();
    }
    // A file that is not an image arrives as null: that is a failure too.
    auto deliver = [onLoadComplete = std::move(onLoadComplete), onLoadFailed](engine::Texture2D* sprite) {
        // Deliver has already given a mismatched asset back before passing null here.
        if (sprite) {
            onLoadComplete(sprite);
        } else if (onLoadFailed) {
            onLoadFailed();
        }
    };
    std::function<void(const std::string&)> failed;
    // Wrapping an empty callback would make a non-empty function that throws when called, so
    // failed stays empty instead. The move is fine because deliver holds its own copy.
    if (onLoadFailed) {
        failed = [onLoadFailed = std::move(onLoadFailed)](const std::string& /*reason*/) { onLoadFailed(); };
    }
    return StartLoad(AssetPathUtility::GetSpritePath(spritePath), typeid(engine::Texture2D),
                     Deliver<engine::Texture2D>(std::move(deliver)), std::move(failed));
}

std::string ResourceUtility::CommonAssetPath(const std::string& relativePath) {
    return AssetPathUtility::GetCommonAssetPath(relativePath);
}

void ResourceUtility::UnLoadAsset(engine::Asset* asset) {
    if (!asset) {
        return;
    }
    if (framework::ResourceComponent* loader = Framework::ResourceComponent()) {
        loader->UnloadAsset(asset);
    }
}

void ResourceUtility::UnLoadObject(const void* object) {
    if (!object) {
        return;
    }
    // A settings struct is not itself an Asset, so its path leads back to the loaded asset that
    // the loader can take.
    const std::string path = engine::AssetDatabase::PathOfObject(object);
    if (!path.empty()) {
        UnLoadAsset(engine::AssetDatabase::FindLoaded(path));
    }
}

}  // namespace game
