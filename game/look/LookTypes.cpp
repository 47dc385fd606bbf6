/*
 * Forwards to the palette, which registers its entry type and itself.
 */
#include "game/look/LookTypes.h"

#include "game/look/Palette.h"

namespace game {

void RegisterLookTypes() {
    Palette::RegisterType();
}

}  // namespace game
