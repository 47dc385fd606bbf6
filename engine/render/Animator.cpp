#include "engine/render/Animator.h"

#include <cstdint>

#include "engine/assets/TypeRegistry.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetBool(int id, bool value) {
    for (Parameter& p : parameters_) {
        if (p.id == id) {
            if (p.value != value) {
                p.value = value;
                ++changeCount_;
            }
            return;
        }
    }
    parameters_.push_back(Parameter{id, value});
    if (value) {
        ++changeCount_;
    }
}

bool Animator::GetBool(int id) const {
    for (const Parameter& p : parameters_) {
        if (p.id == id) {
            return p.value;
        }
    }
    return false;
}

void Animator::RegisterType() {
    TypeRegistry::Register<Animator>("Animator");
}

}  // namespace engine
