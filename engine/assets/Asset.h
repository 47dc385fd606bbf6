#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class AssetDatabase;

// Something loaded from content: a settings asset, a template, a scene, a texture... Owned by the
// AssetDatabase, cached by path and reference counted: every successful Load/LoadAsync takes one
// reference, Release gives it back, and the asset is freed when none remain.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    // Asset path relative to the content root, e.g. "Assets/Game/Setting/GameSetting.asset".
    const std::string& path() const { return path_; }
    int referenceCount() const { return referenceCount_; }
    // Assets this one refers to (settings, textures, nested templates), loaded before it and held
    // (one reference each) until it is freed.
    const std::vector<Asset*>& dependencies() const { return dependencies_; }
    Asset* FindDependency(std::string_view path) const {
        for (Asset* dependency : dependencies_) {
            if (dependency->path() == path) {
                return dependency;
            }
        }
        return nullptr;
    }

private:
    friend class AssetDatabase;
    std::string path_;
    int referenceCount_ = 0;
    std::vector<Asset*> dependencies_;
};

// A settings asset (.asset): one plain settings struct read through the type registry.
template <class T>
class SettingsAsset final : public Asset {
public:
    T& value() { return value_; }
    const T& value() const { return value_; }

private:
    T value_{};
};

// The object an asset stands for, as T: the settings struct of a SettingsAsset<T>, or the asset
// itself when T is an asset class (Texture2D, Prefab...). nullptr when the asset is of another type.
template <class T>
T* AssetAs(Asset* asset) {
    if constexpr (std::is_base_of_v<Asset, T>) {
        return dynamic_cast<T*>(asset);
    } else {
        auto* settings = dynamic_cast<SettingsAsset<std::remove_const_t<T>>*>(asset);
        return settings ? &settings->value() : nullptr;
    }
}

}  // namespace engine
