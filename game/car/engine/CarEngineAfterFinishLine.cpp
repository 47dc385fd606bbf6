#include "game/car/engine/CarEngineAfterFinishLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/car/CarEntity.h"
#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "game/car/engine/CarFixInFinish.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"

namespace game {

namespace {

// Falls back to default-constructed settings, so callers can use the reference without a null
// check.
const GameSetting& Settings() {
    static const GameSetting defaults;
    const GameSetting* setting = SettingUtility::GameSetting();
    return setting ? *setting : defaults;
}

}  // namespace

void CarEngineAfterFinishLine::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    CarEntity* car = OwnerEntityType();
    const GameSetting& setting = Settings();
    car->SetCarSetting(nullptr);
    const float speed = car->Speed();
    car->SetSpeed(speed >= setting.CarFinishSpeedLimit() ? setting.CarFinishSpeedLimit() : speed);
    // A stop time of 0 or less stops the car at once; a car running out backwards slows down too.
    // A car standing (held at a wall when the other one finished) still comes to rest: a deceleration
    // of zero would leave the last crumb of speed the wheels give it for ever, and the race with it.
    const float stopTime = setting.CarFinishStopTime();
    accelerate = stopTime > 0.0f ? std::max(std::fabs(car->Speed()) / stopTime, kLeastDeceleration)
                                 : std::numeric_limits<float>::infinity();
}

void CarEngineAfterFinishLine::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    car->SetSpeed(engine::Mathf::MoveTowards(car->Speed(), 0.0f, accelerate * elapseSeconds));
    // Tested before the zero check, so lastPos is recorded once and is already filled when
    // CarFixInFinish takes it.
    if (isStop) {
        AddEntityComponent<CarFixInFinish>(lastPos);
        RemoveSelf();
    } else if (engine::Mathf::Approximately(car->Speed(), 0.0f)) {
        isStop = true;
        lastPos = car->CachedTransform()->position();
        RemoveEntityComponent(CarRoadFxEffectUpdater::UniqueId());
    }
}

}  // namespace game
