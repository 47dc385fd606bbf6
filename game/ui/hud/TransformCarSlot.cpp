/*
 * Registers the slot's five fields with the engine's type registry under their own names. The
 * member pointers can name private fields because the registration is a static member of the
 * class.
 */
#include "game/ui/hud/TransformCarSlot.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void TransformCarSlot::RegisterType() {
    engine::TypeRegistry::Register<TransformCarSlot>("TransformCarSlot")
        .Field("iconCarType", &TransformCarSlot::iconCarType)
        .Field("iconImage", &TransformCarSlot::iconImage)
        .Field("backgroundImage", &TransformCarSlot::backgroundImage)
        .Field("roadNameText", &TransformCarSlot::roadNameText)
        .Field("button", &TransformCarSlot::button);
}

}  // namespace game
