#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Drives an object's animation states through named parameters. Content addresses a parameter by
// name; code hashes the name once (StringToHash) and passes the id. Only boolean parameters exist so
// far; a parameter nobody set reads false.
class Animator : public Component {
public:
    // A stable 32-bit hash of the name (FNV-1a), the same in every run.
    static int StringToHash(std::string_view name);

    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    // Times SetBool changed a value: lets a view (or a test) see that the state moved.
    int changeCount() const { return changeCount_; }

    static void RegisterType();

private:
    struct Parameter {
        int id;
        bool value;
    };
    std::vector<Parameter> parameters_;
    int changeCount_ = 0;
};

}  // namespace engine
