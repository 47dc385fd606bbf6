#include "game/car/SmartNpc.h"

#include "engine/core/GlobalState.h"
#include "game/car/CarEntity.h"

namespace game {
namespace {

SmartNpc::ChangeRequest changeRequest = nullptr;

const engine::GlobalResetRegistrar reset(engine::ResetOrder::Game, [] { changeRequest = nullptr; });

}  // namespace

SmartNpc::ChangeRequest& SmartNpc::RequestChangeToRoadBestType() {
    return changeRequest;
}

void SmartNpc::OnComponentAttach() {
    SpecificEntityComponentBase<CarEntity>::OnComponentAttach();
    if (changeRequest && OwnerEntityType()) {
        changeRequest(*OwnerEntityType());
    }
}

}  // namespace game
