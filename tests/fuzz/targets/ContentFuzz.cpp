#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "fuzz/FuzzTargets.h"
#include "game/GameTypeRegistration.h"

namespace racer_fuzz {
namespace {

// A content root of this process, with the shipped content beside it so references resolve.
const std::filesystem::path& Root() {
    static const ScratchFolder root("content");
    static const bool copied = [] {
        std::filesystem::remove_all(root.path());
        std::filesystem::copy(std::filesystem::path(RACER_SOURCE_DIR) / "content", root.path(),
                              std::filesystem::copy_options::recursive);
        return true;
    }();
    (void)copied;
    return root.path();
}

// A settings struct that reads writes JSON that reads to a value writing the same JSON.
void SettingsRoundTrip(engine::Asset& asset) {
    const std::string path = asset.path();
    for (const engine::TypeInfo* type : engine::TypeRegistry::Types()) {
        void* object = type->ObjectOf(&asset);
        if (type->kind() != engine::TypeKind::Struct || !object) {
            continue;
        }
        engine::WriteContext write;
        write.assetReference = [](const void* referenced) -> engine::Json {
            const std::string at = engine::AssetDatabase::PathOfObject(referenced);
            return at.empty() ? engine::Json() : engine::Json(at);
        };
        const engine::Json written = type->Write(object, write);
        std::unique_ptr<engine::Asset> copy = type->CreateSettingsAsset();
        engine::ReadContext read;
        read.loadAsset = [](const std::string& at) { return engine::AssetDatabase::Load(at); };
        type->Read(type->ObjectOf(copy.get()), written, read);
        FUZZ_CHECK(type->Write(type->ObjectOf(copy.get()), write) == written);
        return;
    }
}

}  // namespace

void Content(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::ResetGlobalState();
        game::RegisterGameTypes();
        engine::Debug::SetSink([](engine::LogType, std::string_view) {});
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return;
    }
    // Each input from an empty cache, so one never leans on what another loaded.
    engine::AssetDatabase::Reset();
    engine::AssetDatabase::SetContentRoot(Root());
    // The first byte picks the kind of asset, the rest is the file.
    static constexpr const char* kinds[] = {"Assets/Fuzz.asset", "Assets/Fuzz.prefab", "Assets/Fuzz.scene",
                                            "Assets/Fuzz.mat"};
    const std::string path = kinds[data[0] % 4];
    std::ofstream(Root() / path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    engine::Asset* asset = nullptr;
    try {
        asset = engine::AssetDatabase::Load(path);
    } catch (const engine::AssetLoadError&) {
        return;
    } catch (const engine::AssetPathError&) {
        return;
    }
    if (path.ends_with(".asset")) {
        SettingsRoundTrip(*asset);
    }
    engine::AssetDatabase::Release(asset);
}

}  // namespace racer_fuzz
