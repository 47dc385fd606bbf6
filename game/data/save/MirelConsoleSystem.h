#pragma once

#include "game/core/SystemBase.h"

namespace game {

// Registers the debug console's actions: "清空存档" clears the save data (when GameDataSystem is
// present) and then quits the application.
class MirelConsoleSystem final : public SystemOf<MirelConsoleSystem> {
public:
    static constexpr const char* ClearSaveActionName = "清空存档";

protected:
    void OnEnable() override;
};

}  // namespace game
