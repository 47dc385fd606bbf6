/*
 * Makes one vehicle change request at the moment of attaching, passed through the car's race to
 * whichever change system has set itself there.
 */
#include "game/car/SmartNpc.h"

#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"

namespace game {

void SmartNpc::OnComponentAttach() {
    SpecificEntityComponentBase<CarEntity>::OnComponentAttach();
    CarEntity* car = OwnerEntityType();
    if (RaceContext* race = car ? car->Race() : nullptr; race && race->opponentCarChange) {
        // AiCarChangeSystem does not read this argument and changes its own current car.
        race->opponentCarChange->NpcChangeBestCar(car);
    }
}

}  // namespace game
