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
#include "engine/jobs/ParallelFor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

namespace {

// Loads complete before any behaviour's Update, after nothing else of the update stage.
constexpr int kLoadHookOrder = -1000;

// A queued LoadAsync call. The path is kept as the caller gave it and is normalised when Update
// loads it, so a bad path reaches onFailed instead of throwing at the caller.
struct Request {
    AssetDatabase::RequestId id = 0;
    std::string path;
    AssetDatabase::LoadedCallback onLoaded;
    AssetDatabase::FailedCallback onFailed;
    std::int64_t frame = 0;  // frame of the request; completed on a later one
};

// An image decoded ahead of its load: the texture, or why it could not be decoded.
struct DecodedAhead {
    std::unique_ptr<Texture2D> texture;
    std::string error;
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
    std::map<std::string, DecodedAhead, std::less<>> decodedAhead;  // until the outermost load ends
};

// Built on first use, so static initialisers of other source files can reach it whatever their
// order.
DatabaseState& State() {
    static DatabaseState state;
    return state;
}

GlobalResetRegistrar resetDatabase(ResetOrder::Engine, [] { AssetDatabase::Reset(); });

// The hook is added on the first LoadAsync of the process. Reset leaves the flag set, so later
// requests keep using the same hook.
void EnsureHook() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        MainLoop::AddHook(LoopStage::Update, kLoadHookOrder, [] { AssetDatabase::Update(); });
    }
}

// Follows the Linux link to the running program. An error gives an empty path, which
// DefaultContentRoot tests for.
std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    // In one read of the file's size: a byte at a time costs as much as parsing what was read.
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return bytes;
}

// Parses in place through a view of the bytes, which need no terminating NUL.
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
        // The half-built objects go away with the scratch scene, and the rethrown error becomes
        // the reason the load fails.
        SceneManager::UnloadScene(scratch);
        throw;
    }
    SceneManager::UnloadScene(scratch);
}

bool IsImage(std::string_view path) {
    const std::string extension = AssetPath::Extension(path);
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// The file of a normalized path, once it is known to be a regular file inside the content root;
// throws AssetLoadError or AssetPathError.
std::filesystem::path CheckedFile(const std::string& path) {
    std::filesystem::path file = AssetDatabase::FileOf(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw AssetLoadError(path, "file not found (" + file.string() + ")");
    }
    // A link inside the content may not lead outside it.
    const auto canonicalRoot = std::filesystem::weakly_canonical(AssetDatabase::contentRoot(), error);
    const auto canonicalFile = std::filesystem::weakly_canonical(file, error);
    const auto relative = canonicalFile.lexically_relative(canonicalRoot);
    if (relative.empty() || *relative.begin() == "..") {
        throw AssetPathError("asset path \"" + path + "\" leads outside the content root");
    }
    return file;
}

// The images a JSON asset names that are neither loaded nor decoded ahead yet.
void CollectImagePaths(const Json& json, std::vector<std::string>& paths) {
    if (json.is_structured()) {
        for (const Json& value : json) {
            CollectImagePaths(value, paths);
        }
        return;
    }
    if (!json.is_string() || !IsImage(json.get_ref<const std::string&>())) {
        return;
    }
    try {
        std::string path = AssetPath::Normalize(json.get_ref<const std::string&>());
        const DatabaseState& s = State();
        if (!s.cache.contains(path) && !s.decodedAhead.contains(path) &&
            std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    } catch (const AssetPathError&) {
        // Not a path: its own load, if it is a reference, reports it.
    }
}

// A template loads its references one after another; decoding its images is most of that time, so
// they are decoded side by side on the job layer first, and each load then takes its image. What
// fails here (a missing or bad file) is left to that load to report, as if nothing had run ahead.
void DecodeImagesAhead(const Json& json) {
    std::vector<std::string> named;
    CollectImagePaths(json, named);
    std::vector<std::string> paths;
    std::vector<std::filesystem::path> files;
    for (std::string& path : named) {
        try {
            files.push_back(CheckedFile(path));
            paths.push_back(std::move(path));
        } catch (const std::exception&) {
            // Its own load reports it.
        }
    }
    if (paths.size() < 2) {
        return;  // nothing to share
    }
    std::vector<DecodedAhead> decoded(paths.size());
    constexpr double kNanosecondsPerImage = 2'000'000.0;
    ParallelFor::Run(
        static_cast<int>(paths.size()), 1,
        [&files, &decoded](int i) {
            const auto k = static_cast<std::size_t>(i);
            try {
                decoded[k].texture = Texture2D::Decode(ReadFile(files[k]));
            } catch (const std::exception& e) {
                decoded[k].error = e.what();
            }
        },
        kNanosecondsPerImage);
    for (std::size_t k = 0; k < paths.size(); ++k) {
        State().decodedAhead.emplace(std::move(paths[k]), std::move(decoded[k]));
    }
}

// Parsed content files by path, with the bytes they were parsed from. Levels load the same vehicles,
// segments and forms again and again, and parsing their text cost as much as building from it; the
// bytes are compared in full, so a changed file or another content root is parsed anew. Content is a
// few hundred kilobytes of text: all of it stays.
class ParsedFiles {
public:
    const Json& Parse(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        auto it = files_.find(path);
        if (it != files_.end() && it->second.bytes == bytes) {
            return it->second.json;
        }
        Json json = ParseJson(bytes);  // throws before anything is kept
        if (it == files_.end()) {
            it = files_.emplace(path, Entry{}).first;
        }
        it->second.bytes = bytes;
        it->second.json = std::move(json);
        return it->second.json;
    }

    // Never destroyed: assets freed during the exit's static destruction may still load nothing.
    static ParsedFiles& Instance() {
        static auto* instance = new ParsedFiles();
        return *instance;
    }

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        Json json;
    };
    std::map<std::string, Entry, std::less<>> files_;
};

// Valid while no other version of the same file is parsed: a load never reads its own path again
// before it ends (that is a cycle, refused).
const Json& ParseJsonDecodingImagesAhead(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const Json& json = ParsedFiles::Instance().Parse(path, bytes);
    DecodeImagesAhead(json);
    return json;
}

// The image decoded ahead for `path` (taken out), or nullptr; throws what its decode threw.
std::unique_ptr<Texture2D> TakeDecodedAhead(const std::string& path) {
    DatabaseState& s = State();
    auto it = s.decodedAhead.find(path);
    if (it == s.decodedAhead.end()) {
        return nullptr;
    }
    DecodedAhead taken = std::move(it->second);
    s.decodedAhead.erase(it);
    if (!taken.texture) {
        throw std::runtime_error(taken.error);
    }
    return std::move(taken.texture);
}

class Loader {
public:
    explicit Loader(std::string path) : path_(std::move(path)) {
        // The callback captures this, so a Loader must stay where it was constructed while
        // context_ is in use.
        context_.loadAsset = [this](const std::string& dependency) { return Dependency(dependency); };
    }

    std::unique_ptr<Asset> Run(const std::filesystem::path& file) {
        const std::string extension = AssetPath::Extension(path_);
        if (IsImage(path_)) {
            if (std::unique_ptr<Texture2D> ahead = TakeDecodedAhead(path_)) {
                return ahead;
            }
        }
        std::vector<std::uint8_t> bytes = ReadFile(file);
        if (extension == ".asset") {
            return Settings(ParseJsonDecodingImagesAhead(path_, bytes));
        }
        if (extension == ".prefab") {
            auto prefab =
                std::make_unique<Prefab>(ObjectTemplate::Parse(ParseJsonDecodingImagesAhead(path_, bytes), context_));
            CheckByBuilding({&prefab->root()}, false, context_.loadAsset);
            return prefab;
        }
        if (extension == ".scene") {
            return SceneFile(ParseJsonDecodingImagesAhead(path_, bytes));
        }
        if (IsImage(path_)) {
            return Texture2D::Decode(std::move(bytes));
        }
        if (extension == ".mat") {
            auto material = std::make_unique<MaterialAsset>();
            material->Read(ParseJsonDecodingImagesAhead(path_, bytes), context_);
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

    // Hands the references over to the finished asset and leaves the list empty.
    std::vector<Asset*> TakeDependencies() { return std::move(dependencies_); }
    const void* settingsObject() const { return settingsObject_; }
    void ReleaseDependencies() {
        for (Asset* dependency : dependencies_) {
            AssetDatabase::Release(dependency);
        }
        dependencies_.clear();
    }

private:
    // Takes one reference per distinct asset however often it is named: a texture used by three
    // fields counts once for this asset. Normalising first makes "A//b.png" and "A/b.png" the
    // same. If Load throws, nothing has been added, so there is nothing extra to release.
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
        // The order matters: "type" is read only after the value is known to be an object that
        // contains it.
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            throw std::runtime_error("a settings asset is a JSON object with a \"type\" name");
        }
        const std::string typeName = json["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // A name registered as another kind, such as an enum, is refused like an unknown one.
        if (!type || type->kind() != TypeKind::Struct) {
            throw std::runtime_error("\"" + typeName + "\" is not a registered settings type");
        }
        std::unique_ptr<Asset> asset = type->CreateSettingsAsset();
        void* object = type->ObjectOf(asset.get());
        // The key "type" is passed along because it names the struct and is not one of its fields.
        type->Read(object, json, context_, {"type"});
        type->AfterRead(object);
        // Points inside the asset. It stays valid while the unique_ptr is passed on, because the
        // asset itself does not move.
        settingsObject_ = object;
        return asset;
    }

    std::unique_ptr<Asset> SceneFile(const Json& json) {
        if (!json.is_object()) {
            throw std::runtime_error("a scene is a JSON object with \"objects\"");
        }
        // The file name is the default: "Assets/Game/Oval.scene" is called "Oval" unless the JSON
        // has a "name".
        std::string name = AssetPath::FileStem(path_);
        Json objects = Json::array();
        for (const auto& [key, value] : json.items()) {
            if (key == "name") {
                ReadValue(name, value, context_);
            } else if (key == "objects") {
                objects = value;
            } else {
                // Other keys fail the load, so a misspelt "object" is reported instead of giving
                // an empty scene.
                throw std::runtime_error("unknown scene property \"" + key + "\" (expected name, objects)");
            }
        }
        auto scene = std::make_unique<SceneAsset>(name, ObjectTemplate::ParseList(objects, context_));
        // These pointers refer to roots owned by the SceneAsset, which outlives the check.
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

// Runs when the last reference is gone. An asset that the cache does not hold under its path is
// left alone.
void Free(Asset* asset) {
    DatabaseState& s = State();
    auto it = s.cache.find(asset->path());
    if (it == s.cache.end() || it->second.get() != asset) {
        return;
    }
    // Ownership moves to a local, so the asset and its dependency list stay alive until the loop
    // below has finished, although the cache no longer shows it.
    std::unique_ptr<Asset> owned = std::move(it->second);
    s.cache.erase(it);
    // Removes both the asset's and its struct's entry, so PathOfObject cannot reach a freed asset.
    std::erase_if(s.byObject, [asset](const auto& entry) { return entry.second == asset; });
    for (Asset* dependency : owned->dependencies()) {
        // May recurse: if a prefab held the last reference to a texture, the texture is freed here
        // too.
        AssetDatabase::Release(dependency);
    }
}

void LogFailureOnce(const std::string& path, const std::string& reason) {
    // The insert succeeds the first time a pair of path and reason is seen. The same path failing
    // for a new reason is logged again.
    if (State().loggedFailures.insert(path + "\n" + reason).second) {
        Debug::LogError("Asset \"" + path + "\" failed to load: " + reason);
    }
}

}  // namespace

std::filesystem::path AssetDatabase::DefaultContentRoot() {
    std::filesystem::path besideExecutable = ExecutableDirectory() / "content";
    std::error_code error;
    // Without the empty check, an unknown executable directory would leave the relative path
    // "content", which depends on the working directory.
    if (!ExecutableDirectory().empty() && std::filesystem::is_directory(besideExecutable, error)) {
        return besideExecutable;
    }
    return std::filesystem::path(RACER_SOURCE_DIR) / "content";
}

// The cache is keyed by asset path, not by file, so assets already loaded from an earlier root
// keep being returned. Set the root before loading.
void AssetDatabase::SetContentRoot(std::filesystem::path root) {
    State().root = std::move(root);
    State().rootSet = true;
}

// The default is worked out on first use, and again on the first use after a Reset. The reference
// is to shared state and shows later changes of root.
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

// A malformed path still throws AssetPathError through FileOf, while a file system error counts as
// not existing.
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
    const std::filesystem::path file = CheckedFile(path);
    s.loading.push_back(path);
    // Images decoded ahead live as long as the load that wanted them.
    struct DropUnusedAhead {
        DatabaseState& s;
        ~DropUnusedAhead() {
            if (s.loading.empty()) {
                s.decodedAhead.clear();
            }
        }
    } dropUnusedAhead{s};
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
    // The frame stamp keeps Update from completing the request within the frame that made it.
    request.frame = Time::frameCount();
    s.pending.push_back(std::move(request));
    return s.pending.back().id;
}

// Update takes due requests out of the list before running callbacks, so from then on they are no
// longer pending and this returns false.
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
    // Puts the requests that must wait first and the due ones last, both in request order. In
    // frame 10, requests from frames 9, 9 and 10 leave the last one pending and make the first two
    // ready.
    auto due = std::stable_partition(s.pending.begin(), s.pending.end(),
                                     [frame](const Request& r) { return r.frame >= frame; });
    std::move(due, s.pending.end(), std::back_inserter(ready));
    // Due requests leave the shared list before any callback runs, because a callback may call
    // LoadAsync and grow that list.
    s.pending.erase(due, s.pending.end());

    for (Request& request : ready) {
        Asset* asset = nullptr;
        std::string reason;
        try {
            asset = Load(request.path);
        } catch (const AssetLoadError& e) {
            // Takes the reason without the path, since the log line and onFailed get the path
            // separately.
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
            // With no callback nobody would own the new reference, so it is given back, which
            // frees the asset unless something else holds it.
            Release(asset);
            continue;
        }
        // The reference taken by Load passes to the callback, whose side must release it later.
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
    // Going from 2 to 1 keeps the asset, and going from 1 to 0 frees it.
    if (--asset->referenceCount_ <= 0) {
        Free(asset);
    }
}

// The path is looked up as given, so it must already be in normalised form: "./Assets/X" does not
// find "Assets/X".
Asset* AssetDatabase::FindLoaded(std::string_view path) {
    DatabaseState& s = State();
    auto it = s.cache.find(path);
    return it == s.cache.end() ? nullptr : it->second.get();
}

int AssetDatabase::loadedCount() {
    return static_cast<int>(State().cache.size());
}

// The paths come out in sorted order because the cache is an ordered map.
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
    s.decodedAhead.clear();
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
