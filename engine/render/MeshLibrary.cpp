/*
 * Keeps shared meshes by name in one process-wide table that the global reset empties.
 */
#include "engine/render/MeshLibrary.h"

#include <map>

#include "engine/core/GlobalState.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Meshes() {
    // Built on first call, so it is ready even for use during static initialisation. The
    // transparent comparison lets Find search by string_view without building a string.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    return meshes;
}

const GlobalResetRegistrar kResetMeshes(ResetOrder::Engine, [] { MeshLibrary::Reset(); });

}  // namespace

void MeshLibrary::Register(std::string name, std::shared_ptr<Mesh> mesh) {
    // A name already present gets the new mesh.
    Meshes()[std::move(name)] = std::move(mesh);
}

std::shared_ptr<Mesh> MeshLibrary::Find(std::string_view name) {
    auto it = Meshes().find(name);
    return it == Meshes().end() ? nullptr : it->second;
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, mesh] : Meshes()) {
        names.push_back(name);
    }
    return names;
}

void MeshLibrary::Reset() {
    // Drops only the table's references; a mesh still held elsewhere lives on.
    Meshes().clear();
}

}  // namespace engine
