#include "game/car/engine/CarEngine.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/CarEntity.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/engine/CarRaceLinks.h"
#include "game/car/engine/EngineDrive.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"
#include "game/data/settings/CarSetting.h"
#include "game/events/CarEventArgs.h"
#include "game/level/RoadEntity.h"

namespace game {

std::optional<float> CarEngine::TargetSpeed() const {
    const CarEntity* car = OwnerEntityType();
    if (!speedProperty || !car) {
        return std::nullopt;
    }
    if (!car->IsPlayer()) {
        return speedProperty->BaseSpeed();
    }
    const std::optional<float> rate = CarRaceLinks::PlayerPerfectChangeCarSpeedUpTotalRate();
    if (!rate) {
        return std::nullopt;
    }
    return speedProperty->BaseSpeed() * (1.0f + *rate);
}

void CarEngine::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    SubscribeInnerEvent(OnCarStateChangeSlowInnerEventArgs::UniqueId(), this, &CarEngine::OnCarStateChangeSlow);
    SubscribeInnerEvent(OnCarStateChangeFastInnerEventArgs::UniqueId(), this, &CarEngine::OnCarStateChangeFast);
    const auto* detector = GetEntityComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
    const RoadEntity* road = detector ? detector->CurrentRoad() : nullptr;
    speedProperty = road ? RoadSpeedSet(road->BestCarType() == OwnerEntityType()->CarType()) : nullptr;
}

void CarEngine::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    UnSubscribeInnerEvent(OnCarStateChangeSlowInnerEventArgs::UniqueId(), this, &CarEngine::OnCarStateChangeSlow);
    UnSubscribeInnerEvent(OnCarStateChangeFastInnerEventArgs::UniqueId(), this, &CarEngine::OnCarStateChangeFast);
}

void CarEngine::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    engine::Rigidbody* body = car ? car->Rigidbody() : nullptr;
    if (isPause || !speedProperty || !body) {
        return;
    }
    const auto* ground = GetEntityComponent<CarGroundSurfaceDetector>(CarGroundSurfaceDetector::UniqueId());
    const engine::Vector3 groundForward = ground ? ground->GroundSurfaceForward() : engine::Vector3::forward();
    const EngineDrive drive = ComputeEngineDrive(*speedProperty, car->Speed(), TargetSpeed(), groundForward);
    body->AddForce(drive.Force(), engine::ForceMode::Force);
}

void CarEngine::OnCarStateChangeSlow(void* /*sender*/, OnCarStateChangeSlowInnerEventArgs& /*e*/) {
    speedProperty = RoadSpeedSet(false);
}

void CarEngine::OnCarStateChangeFast(void* /*sender*/, OnCarStateChangeFastInnerEventArgs& /*e*/) {
    speedProperty = RoadSpeedSet(true);
}

const CarSpeedProperty* CarEngine::RoadSpeedSet(bool fast) const {
    const auto* detector = GetEntityComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
    const RoadEntity* road = detector ? detector->CurrentRoad() : nullptr;
    const CarSetting* setting = road ? road->CarSetting() : nullptr;
    if (!setting) {
        return nullptr;
    }
    return fast ? &setting->FastProperty() : &setting->SlowProperty();
}

}  // namespace game
