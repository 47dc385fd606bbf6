/*
 * Keeps the process-wide tables of shaders and shader property ids, each built on first use inside
 * a function-local static. Find, Register and All work on the shader table, which starts with the
 * built-in shaders; PropertyToID and PropertyName translate through the other table in both
 * directions. Nothing removes an entry, so a handle or an id stays good once given out.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

// Shaders and property ids are program structure, like type registrations: they survive global
// resets so that ids cached in statics stay valid.
struct ShaderTable {
    // A deque leaves its elements in place when it grows at the end, so the pointers in byName and
    // those held by callers stay valid.
    std::deque<Shader> shaders;
    std::unordered_map<std::string, const Shader*> byName;

    ShaderTable() {
        const std::pair<const char*, int> builtIns[] = {
            {shaders::kLit, Shader::kQueueGeometry},
            {shaders::kUnlit, Shader::kQueueGeometry},
            {shaders::kTransparent, Shader::kQueueTransparent},
            {shaders::kWater, Shader::kQueueTransparent},
            {shaders::kParticle, Shader::kQueueTransparent},
            {shaders::kTrail, Shader::kQueueTransparent},
            {shaders::kSky, Shader::kQueueBackground},
            {shaders::kUI, Shader::kQueueOverlay},
            {shaders::kUIGray, Shader::kQueueOverlay},
            {shaders::kBlit, Shader::kQueueOverlay},
            {shaders::kDrawDepth, Shader::kQueueGeometry},
            {shaders::kCombineDepth, Shader::kQueueOverlay},
            {shaders::kDepthOffset, Shader::kQueueOverlay},
            {shaders::kDeformableGround, Shader::kQueueGeometry},
            {shaders::kCrushable, Shader::kQueueGeometry},
        };
        // A built-in shader is its own program, so its name is passed twice.
        for (const auto& [name, queue] : builtIns) {
            Add(name, queue, name);
        }
        // The name the scenes' sky materials use.
        Add("Racer/Skybox", Shader::kQueueBackground, shaders::kSky);
    }
    // Expects a name not yet in the table: byName would keep the old entry for a duplicate while
    // the deque gained a second shader. Register checks this with Find.
    const Shader* Add(std::string_view name, int queue, std::string_view program) {
        const Shader& shader = shaders.emplace_back(std::string(name), queue, std::string(program));
        byName.emplace(shader.name(), &shader);
        return &shader;
    }
};

ShaderTable& Table() {
    static ShaderTable table;
    return table;
}

struct PropertyIds {
    std::unordered_map<std::string, int> ids;
    // Slot 0 holds an empty name, which makes the first id 1 and gives PropertyName something to
    // return for unknown ids.
    std::vector<std::string> names{std::string()};
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.byName.find(std::string(name));
    return it == table.byName.end() ? nullptr : it->second;
}

const Shader* Shader::Register(std::string_view name, int renderQueue, std::string_view drawsAs) {
    if (const Shader* existing = Find(name)) {
        return existing;
    }
    // An unknown drawsAs falls back to the lit program.
    const Shader* program = Find(drawsAs);
    return Table().Add(name, renderQueue, program ? program->name() : std::string(shaders::kLit));
}

bool Shader::HasPassTag(std::string_view tag) const {
    const std::string& p = program_;
    const bool world = p == shaders::kLit || p == shaders::kTransparent || p == shaders::kWater ||
                       p == shaders::kDeformableGround || p == shaders::kCrushable || p == shaders::kDrawDepth;
    if (tag == "UniversalForward") {
        return world;
    }
    return (tag == "SRPDefaultUnlit" || tag == "UniversalForwardOnly") && p == shaders::kUnlit;
}

std::vector<const Shader*> Shader::All() {
    std::vector<const Shader*> all;
    for (const Shader& shader : Table().shaders) {
        all.push_back(&shader);
    }
    return all;
}

int Shader::PropertyToID(std::string_view name) {
    auto& ids = Ids();
    // The next id is the current length of names: with the empty slot alone it is 1, then 2, and
    // so on. A known name keeps its id.
    auto [it, added] = ids.ids.try_emplace(std::string(name), static_cast<int>(ids.names.size()));
    if (added) {
        ids.names.emplace_back(name);
    }
    return it->second;
}

const std::string& Shader::PropertyName(int id) {
    const auto& names = Ids().names;
    return id > 0 && id < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(id)] : names[0];
}

}  // namespace engine
