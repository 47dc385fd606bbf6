#include "engine/assets/AssetDatabase.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "engine/assets/AssetPath.h"
#include "engine/assets/HierarchyBuilder.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

namespace {

// Loads complete before any behaviour's Update, after nothing else of the update stage.
constexpr int kLoadHookOrder = -1000;

struct Request {
    AssetDatabase::RequestId id = 0;
    std::string path;
    AssetDatabase::LoadedCallback onLoaded;
    AssetDatabase::FailedCallback onFailed;
    std::int64_t frame = 0;  // frame of the request; completed on a later one
};

struct DatabaseState {
    std::filesystem::path root;
    bool rootSet = false;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache;
    std::unordered_map<const void*, Asset*> byObject;  // settings struct or asset -> asset
    std::vector<std::string> loading;                  // paths being loaded, for cycles
    std::vector<Request> pending;
    AssetDatabase::RequestId nextRequest = 1;
    std::set<std::string> loggedFailures;
};

DatabaseState& State() {
    static DatabaseState state;
    return state;
}

GlobalResetRegistrar resetDatabase(ResetOrder::Engine, [] { AssetDatabase::Reset(); });

void EnsureHook() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        MainLoop::AddHook(LoopStage::Update, kLoadHookOrder, [] { AssetDatabase::Update(); });
    }
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    // One read of the whole file: a level loads hundreds of them, and byte-by-byte iteration costs
    // more than the parsing of a small one.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        in.clear();
        in.seekg(0);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

Json ParseJson(const std::vector<std::uint8_t>& bytes) {
    return ParseContentJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Builds the template once in a scratch scene: every field value and reference is checked and
// every referenced asset is loaded, without any Awake (the roots stay inactive).
void CheckByBuilding(const std::vector<const ObjectTemplate*>& roots, bool sceneScope,
                     const HierarchyBuilder::AssetLoader& loader) {
    Scene* scratch = SceneManager::CreateScene("AssetCheck");
    try {
        HierarchyBuilder builder(scratch, loader);
        builder.Build(roots, nullptr, sceneScope);
    } catch (...) {
        SceneManager::UnloadScene(scratch);
        throw;
    }
    SceneManager::UnloadScene(scratch);
}

class Loader {
public:
    explicit Loader(std::string path) : path_(std::move(path)) {
        context_.loadAsset = [this](const std::string& dependency) { return Dependency(dependency); };
    }

    std::unique_ptr<Asset> Run(const std::filesystem::path& file) {
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        const std::string extension = AssetPath::Extension(path_);
        if (extension == ".asset") {
            return Settings(ParseJson(bytes));
        }
        if (extension == ".prefab") {
            auto prefab = std::make_unique<Prefab>(ObjectTemplate::Parse(ParseJson(bytes), context_));
            CheckByBuilding({&prefab->root()}, false, context_.loadAsset);
            return prefab;
        }
        if (extension == ".scene") {
            return SceneFile(ParseJson(bytes));
        }
        if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") {
            return Texture2D::Decode(bytes);
        }
        if (extension == ".mat") {
            auto material = std::make_unique<MaterialAsset>();
            material->Read(ParseJson(bytes), context_);
            return material;
        }
        if (extension == ".shader") {
            return std::make_unique<ShaderAsset>(std::string(bytes.begin(), bytes.end()));
        }
        if (extension == ".bytes" || extension == ".txt" || extension == ".json") {
            return std::make_unique<TextAsset>(bytes);
        }
        throw std::runtime_error("unknown asset kind \"" + extension + "\"");
    }

    std::vector<Asset*> TakeDependencies() { return std::move(dependencies_); }
    const void* settingsObject() const { return settingsObject_; }
    void ReleaseDependencies() {
        for (Asset* dependency : dependencies_) {
            AssetDatabase::Release(dependency);
        }
        dependencies_.clear();
    }

private:
    Asset* Dependency(const std::string& path) {
        const std::string normalized = AssetPath::Normalize(path);
        for (Asset* held : dependencies_) {
            if (held->path() == normalized) {
                return held;
            }
        }
        Asset* dependency = AssetDatabase::Load(normalized);
        dependencies_.push_back(dependency);
        return dependency;
    }

    std::unique_ptr<Asset> Settings(const Json& json) {
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            throw std::runtime_error("a settings asset is a JSON object with a \"type\" name");
        }
        const std::string typeName = json["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || type->kind() != TypeKind::Struct) {
            throw std::runtime_error("\"" + typeName + "\" is not a registered settings type");
        }
        std::unique_ptr<Asset> asset = type->CreateSettingsAsset();
        void* object = type->ObjectOf(asset.get());
        type->Read(object, json, context_, {"type"});
        type->AfterRead(object);
        settingsObject_ = object;
        return asset;
    }

    std::unique_ptr<Asset> SceneFile(const Json& json) {
        if (!json.is_object()) {
            throw std::runtime_error("a scene is a JSON object with \"objects\"");
        }
        std::string name = AssetPath::FileStem(path_);
        Json objects = Json::array();
        for (const auto& [key, value] : json.items()) {
            if (key == "name") {
                ReadValue(name, value, context_);
            } else if (key == "objects") {
                objects = value;
            } else {
                throw std::runtime_error("unknown scene property \"" + key + "\" (expected name, objects)");
            }
        }
        auto scene = std::make_unique<SceneAsset>(name, ObjectTemplate::ParseList(objects, context_));
        std::vector<const ObjectTemplate*> roots;
        for (const ObjectTemplate& root : scene->roots()) {
            roots.push_back(&root);
        }
        CheckByBuilding(roots, true, context_.loadAsset);
        return scene;
    }

    std::string path_;
    ReadContext context_;
    std::vector<Asset*> dependencies_;
    const void* settingsObject_ = nullptr;
};

void Free(Asset* asset) {
    DatabaseState& s = State();
    auto it = s.cache.find(asset->path());
    if (it == s.cache.end() || it->second.get() != asset) {
        return;
    }
    std::unique_ptr<Asset> owned = std::move(it->second);
    s.cache.erase(it);
    std::erase_if(s.byObject, [asset](const auto& entry) { return entry.second == asset; });
    for (Asset* dependency : owned->dependencies()) {
        AssetDatabase::Release(dependency);
    }
}

void LogFailureOnce(const std::string& path, const std::string& reason) {
    if (State().loggedFailures.insert(path + "\n" + reason).second) {
        Debug::LogError("Asset \"" + path + "\" failed to load: " + reason);
    }
}

}  // namespace

std::filesystem::path AssetDatabase::DefaultContentRoot() {
    std::filesystem::path besideExecutable = ExecutableDirectory() / "content";
    std::error_code error;
    if (!ExecutableDirectory().empty() && std::filesystem::is_directory(besideExecutable, error)) {
        return besideExecutable;
    }
    return std::filesystem::path(RACER_SOURCE_DIR) / "content";
}

void AssetDatabase::SetContentRoot(std::filesystem::path root) {
    State().root = std::move(root);
    State().rootSet = true;
}

const std::filesystem::path& AssetDatabase::contentRoot() {
    DatabaseState& s = State();
    if (!s.rootSet) {
        s.root = DefaultContentRoot();
        s.rootSet = true;
    }
    return s.root;
}

std::filesystem::path AssetDatabase::FileOf(std::string_view path) {
    return AssetPath::ToFile(contentRoot(), path);
}

bool AssetDatabase::Exists(std::string_view path) {
    std::error_code error;
    return std::filesystem::is_regular_file(FileOf(path), error);
}

Asset* AssetDatabase::Load(std::string_view requested) {
    DatabaseState& s = State();
    const std::string path = AssetPath::Normalize(requested);
    if (auto it = s.cache.find(path); it != s.cache.end()) {
        ++it->second->referenceCount_;
        return it->second.get();
    }
    if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end()) {
        throw AssetLoadError(path, "refers to itself through its references");
    }
    if (s.loading.size() >= MaxReferenceDepth) {
        throw AssetReferenceDepthError(
            s.loading.front(),
            "its references nest more than " + std::to_string(MaxReferenceDepth) + " assets deep (at " + path + ")");
    }
    const std::filesystem::path file = FileOf(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw AssetLoadError(path, "file not found (" + file.string() + ")");
    }
    // A link inside the content may not lead outside it.
    const auto canonicalRoot = std::filesystem::weakly_canonical(contentRoot(), error);
    const auto canonicalFile = std::filesystem::weakly_canonical(file, error);
    const auto relative = canonicalFile.lexically_relative(canonicalRoot);
    if (relative.empty() || *relative.begin() == "..") {
        throw AssetPathError("asset path \"" + path + "\" leads outside the content root");
    }

    s.loading.push_back(path);
    Loader loader(path);
    std::unique_ptr<Asset> asset;
    try {
        asset = loader.Run(file);
    } catch (const AssetReferenceDepthError&) {
        loader.ReleaseDependencies();
        std::erase(s.loading, path);
        throw;
    } catch (const std::exception& e) {
        loader.ReleaseDependencies();
        std::erase(s.loading, path);
        throw AssetLoadError(path, e.what());
    }
    std::erase(s.loading, path);

    asset->path_ = path;
    asset->referenceCount_ = 1;
    asset->dependencies_ = loader.TakeDependencies();
    Asset* raw = asset.get();
    s.byObject[raw] = raw;
    if (const void* settings = loader.settingsObject()) {
        s.byObject[settings] = raw;
    }
    s.cache.emplace(path, std::move(asset));
    return raw;
}

AssetDatabase::RequestId AssetDatabase::LoadAsync(std::string_view path, LoadedCallback onLoaded,
                                                  FailedCallback onFailed) {
    EnsureHook();
    DatabaseState& s = State();
    Request request;
    request.id = s.nextRequest++;
    request.path = std::string(path);
    request.onLoaded = std::move(onLoaded);
    request.onFailed = std::move(onFailed);
    request.frame = Time::frameCount();
    s.pending.push_back(std::move(request));
    return s.pending.back().id;
}

bool AssetDatabase::CancelLoad(RequestId request) {
    return std::erase_if(State().pending, [request](const Request& r) { return r.id == request; }) > 0;
}

int AssetDatabase::pendingLoadCount() {
    return static_cast<int>(State().pending.size());
}

void AssetDatabase::Update() {
    DatabaseState& s = State();
    if (s.pending.empty()) {
        return;
    }
    const std::int64_t frame = Time::frameCount();
    std::vector<Request> ready;
    auto due = std::stable_partition(s.pending.begin(), s.pending.end(),
                                     [frame](const Request& r) { return r.frame >= frame; });
    std::move(due, s.pending.end(), std::back_inserter(ready));
    s.pending.erase(due, s.pending.end());

    for (Request& request : ready) {
        Asset* asset = nullptr;
        std::string reason;
        try {
            asset = Load(request.path);
        } catch (const AssetLoadError& e) {
            reason = e.reason();
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (!asset) {
            LogFailureOnce(request.path, reason);
            if (request.onFailed) {
                SceneRuntime::GuardCall([&] { request.onFailed(request.path, reason); });
            }
            continue;
        }
        if (!request.onLoaded) {
            Release(asset);
            continue;
        }
        SceneRuntime::GuardCall([&] { request.onLoaded(*asset); });
    }
}

void AssetDatabase::Release(Asset* asset) {
    if (!asset) {
        return;
    }
    DatabaseState& s = State();
    auto it = s.cache.find(asset->path());
    if (it == s.cache.end() || it->second.get() != asset) {
        return;
    }
    if (--asset->referenceCount_ <= 0) {
        Free(asset);
    }
}

Asset* AssetDatabase::FindLoaded(std::string_view path) {
    DatabaseState& s = State();
    auto it = s.cache.find(path);
    return it == s.cache.end() ? nullptr : it->second.get();
}

int AssetDatabase::loadedCount() {
    return static_cast<int>(State().cache.size());
}

std::vector<std::string> AssetDatabase::LoadedPaths() {
    std::vector<std::string> paths;
    for (const auto& [path, asset] : State().cache) {
        paths.push_back(path);
    }
    return paths;
}

std::string AssetDatabase::PathOfObject(const void* object) {
    const DatabaseState& s = State();
    auto it = s.byObject.find(object);
    return it == s.byObject.end() ? std::string() : it->second->path();
}

void AssetDatabase::Reset() {
    DatabaseState& s = State();
    s.pending.clear();
    s.loggedFailures.clear();
    s.loading.clear();
    s.byObject.clear();
    // Free in any order: dependencies are only released through the cache, which is cleared first.
    auto cache = std::move(s.cache);
    s.cache.clear();
    cache.clear();
    s.rootSet = false;
    s.root.clear();
    s.nextRequest = 1;
}

}  // namespace engine
