#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;

// Meshes by name, for templates that name a mesh made by code ("Vehicle/SportsCar"). The game fills
// it at start-up; entries survive global resets only when registered again.
class MeshLibrary {
public:
    static void Register(std::string name, std::shared_ptr<Mesh> mesh);
    // A mesh made by `make` on its first Find: start-up need not build what no level may ask for.
    static void RegisterLazy(std::string name, std::function<std::shared_ptr<Mesh>()> make);
    // nullptr when no mesh has this name.
    static std::shared_ptr<Mesh> Find(std::string_view name);
    static std::vector<std::string> Names();
    static void Reset();
};

}  // namespace engine
