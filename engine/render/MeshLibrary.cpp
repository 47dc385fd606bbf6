/*
 * Keeps one process-wide table of meshes by name, where an entry holds either a finished mesh or a
 * function that Find runs on the first lookup. Registering a name again replaces its entry, and a
 * global reset empties the table.
 */
#include "engine/render/MeshLibrary.h"

#include <map>

#include "engine/core/GlobalState.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

struct Entry {
    std::shared_ptr<Mesh> mesh;
    std::function<std::shared_ptr<Mesh>()> make;  // until the mesh is made
};

// The transparent comparator lets Find search by string_view without building a string.
std::map<std::string, Entry, std::less<>>& Meshes() {
    static std::map<std::string, Entry, std::less<>> meshes;
    return meshes;
}

const GlobalResetRegistrar kResetMeshes(ResetOrder::Engine, [] { MeshLibrary::Reset(); });

}  // namespace

void MeshLibrary::Register(std::string name, std::shared_ptr<Mesh> mesh) {
    Meshes()[std::move(name)] = Entry{std::move(mesh), {}};
}

void MeshLibrary::RegisterLazy(std::string name, std::function<std::shared_ptr<Mesh>()> make) {
    Meshes()[std::move(name)] = Entry{nullptr, std::move(make)};
}

std::shared_ptr<Mesh> MeshLibrary::Find(std::string_view name) {
    auto it = Meshes().find(name);
    if (it == Meshes().end()) {
        return nullptr;
    }
    Entry& entry = it->second;
    if (entry.make) {
        // The function is taken out before it runs, so a nested Find of the same name returns
        // nullptr instead of recursing, and a null result is not tried again.
        auto make = std::move(entry.make);
        entry.make = nullptr;
        entry.mesh = make();
    }
    return entry.mesh;
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, mesh] : Meshes()) {
        names.push_back(name);
    }
    return names;
}

void MeshLibrary::Reset() {
    Meshes().clear();
}

}  // namespace engine
