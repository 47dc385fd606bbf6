/*
 * Maps the pair of road type and car type to a short list of effects through a constant table, and
 * keeps those effects running until the road type changes. Attaching applies the road the car is
 * already on, and after that the inner event from the road change drives the switch. Each switch
 * first stops the objects recorded in currentFxs, then starts the new set and records it again.
 * Effects the vehicle does not offer come back as null or as an empty list and are skipped, so the
 * table need not know what each model has.
 */
#include "game/car/effects/CarRoadFxEffectUpdater.h"

#include <array>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/car/BigFeetCarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"
#include "game/events/CarEventArgs.h"
#include "game/level/RoadEntity.h"

namespace game {
namespace {

using Fx = CarRoadFx;

// At most three effects start together.
struct FxCell {
    // Only the first count entries mean anything. The unused ones are value-initialised and equal
    // the first enumerator, TailSmoke, so reading past count would yield a real effect.
    std::array<Fx, 3> effects{};
    int count = 0;
};

constexpr FxCell Cell() {
    return {};
}
constexpr FxCell Cell(Fx a) {
    return {{a}, 1};
}
constexpr FxCell Cell(Fx a, Fx b) {
    return {{a, b}, 2};
}
constexpr FxCell Cell(Fx a, Fx b, Fx c) {
    return {{a, b, c}, 3};
}

// Size of both table dimensions, and the bound EffectsFor checks against. A further car type needs
// a new row and a new column in every row. Speed stands only on the diagonal, where road and car
// type match: row 0, column 0 gives TailSmoke and Speed, while row 0, column 2 gives TyreSpark,
// TyreTrail and TyreHighway.
constexpr int kTypes = 8;

// Rows: the road's best type; columns: the car's type; both in CarType order.
constexpr std::array<std::array<FxCell, kTypes>, kTypes> kRoadEffects{{
    // Highway
    {Cell(Fx::TailSmoke, Fx::Speed), Cell(Fx::TyreSpark, Fx::TyreTrail),
     Cell(Fx::TyreSpark, Fx::TyreTrail, Fx::TyreHighway), Cell(Fx::TyreSpark, Fx::TyreTrail), Cell(Fx::TyreSpark),
     Cell(Fx::TyreSpark, Fx::TyreHighway), Cell(Fx::TyreTrail), Cell(Fx::TyreHighway)},
    // Rails
    {Cell(Fx::Stone, Fx::TyreSpark), Cell(Fx::TrainSpark, Fx::Speed), Cell(Fx::Stone, Fx::TyreSpark),
     Cell(Fx::Stone, Fx::TyreSpark), Cell(Fx::Stone), Cell(Fx::Stone, Fx::TyreSpark), Cell(Fx::Stone), Cell(Fx::Stone)},
    // Snow field
    {Cell(Fx::SnowSmoke), Cell(Fx::SnowSmoke), Cell(Fx::SnowSmoke, Fx::Speed), Cell(Fx::SnowSmoke), Cell(Fx::SnowSmoke),
     Cell(Fx::SnowSmoke), Cell(Fx::SnowSmoke), Cell(Fx::SnowSmoke)},
    // Obstacle road
    {Cell(), Cell(), Cell(), Cell(Fx::Speed), Cell(), Cell(), Cell(), Cell()},
    // Water
    {Cell(), Cell(), Cell(), Cell(), Cell(Fx::WaterTravel, Fx::Speed), Cell(), Cell(), Cell()},
    // Wall road
    {Cell(Fx::TyreSmoke), Cell(Fx::TyreSmoke), Cell(Fx::TyreSmoke), Cell(Fx::TyreSmoke), Cell(Fx::TyreSmoke),
     Cell(Fx::Speed), Cell(Fx::TyreSmoke), Cell(Fx::TyreSmoke)},
    // Crop field
    {Cell(Fx::GrassSmoke), Cell(Fx::GrassSmoke), Cell(Fx::GrassSmoke), Cell(Fx::GrassSmoke), Cell(Fx::GrassSmoke),
     Cell(Fx::GrassSmoke), Cell(Fx::GrassSmoke, Fx::Speed), Cell(Fx::GrassSmoke)},
    // Mud road
    {Cell(Fx::Mud), Cell(Fx::Mud), Cell(Fx::Mud), Cell(Fx::Mud), Cell(Fx::Mud), Cell(Fx::Mud), Cell(Fx::Mud),
     Cell(Fx::Mud, Fx::Speed)},
}};

// Asks the car at run time whether its class also derives from the effect interface, since
// CarEntity itself does not reveal it. The return type follows the getter: a pointer for
// particles, a const reference for trail lists.
template <class Interface, class Getter>
auto EffectOf(CarEntity* car, Getter getter) -> decltype((std::declval<Interface&>().*getter)()) {
    using Result = decltype((std::declval<Interface&>().*getter)());
    auto* offered = dynamic_cast<Interface*>(car);
    if constexpr (std::is_pointer_v<Result>) {
        return offered ? (offered->*getter)() : nullptr;
    } else {
        // The list getter returns a reference, so the empty answer has to outlive the call, which
        // a static does and a local would not.
        static const std::remove_cvref_t<Result> none;
        return offered ? (offered->*getter)() : none;
    }
}

}  // namespace

std::span<const CarRoadFx> CarRoadFxEffectUpdater::EffectsFor(CarType roadBestType, CarType carType) {
    const int road = static_cast<int>(roadBestType);
    const int car = static_cast<int>(carType);
    // Checked before indexing, so a type outside 0 to 7 yields an empty span and no effects.
    if (road < 0 || road >= kTypes || car < 0 || car >= kTypes) {
        return {};
    }
    const FxCell& cell = kRoadEffects[static_cast<std::size_t>(road)][static_cast<std::size_t>(car)];
    // The span views the constant table, which lives as long as the program, so callers may keep
    // it. An empty cell gives length 0.
    return std::span<const CarRoadFx>(cell.effects.data(), static_cast<std::size_t>(cell.count));
}

void CarRoadFxEffectUpdater::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    SubscribeInnerEvent(OnCarReachNewTypeRoadInnerEventArgs::UniqueId(), this,
                        &CarRoadFxEffectUpdater::OnCarReachNewTypeRoad);
    // The car's road is known while a road detector is attached.
    if (const RoadEntity* road = OwnerEntityType()->CurrentRoad()) {
        // The road detector stores its first road without raising an event, so without this call a
        // car attached on a road would show nothing until the road type next changed.
        ApplyRoadEffects(road->BestCarType());
    }
}

void CarRoadFxEffectUpdater::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    UnSubscribeInnerEvent(OnCarReachNewTypeRoadInnerEventArgs::UniqueId(), this,
                          &CarRoadFxEffectUpdater::OnCarReachNewTypeRoad);
    // Effects still running would otherwise play on with nothing left to stop them.
    StopAll();
}

void CarRoadFxEffectUpdater::OnCarReachNewTypeRoad(void* /*sender*/, OnCarReachNewTypeRoadInnerEventArgs& e) {
    ApplyRoadEffects(e.RoadBestCarType());
}

void CarRoadFxEffectUpdater::ApplyRoadEffects(CarType roadBestType) {
    // Everything stops first, so an effect that belongs to both the old and the new set is
    // restarted rather than started and recorded twice.
    StopAll();
    for (const CarRoadFx effect : EffectsFor(roadBestType, OwnerEntityType()->CarType())) {
        Start(effect);
    }
}

void CarRoadFxEffectUpdater::StopAll() {
    for (engine::GameObject* object : currentFxs) {
        // The list holds plain pointers that do not keep their objects alive, so objects destroyed
        // since they were started are passed over.
        if (!object || object->isDestroyed()) {
            continue;
        }
        // The list does not record how an object was started, so both kinds of component are tried
        // on each one. The true argument includes child particle systems, matching Play(true).
        if (auto* particles = object->GetComponent<engine::ParticleSystem>()) {
            particles->Stop(true);
        }
        if (auto* trail = object->GetComponent<engine::TrailRenderer>()) {
            // Switching emission off only ends new trail points; Clear also removes the part
            // already drawn.
            trail->SetEmitting(false);
            trail->Clear();
        }
    }
    currentFxs.clear();
}

void CarRoadFxEffectUpdater::StartParticles(engine::ParticleSystem* fx) {
    // Null is the normal answer for a vehicle without this effect, and nothing is recorded for it.
    if (!fx) {
        return;
    }
    fx->Play(true);
    currentFxs.push_back(fx->gameObject());
}

void CarRoadFxEffectUpdater::StartTrails(const std::vector<engine::TrailRenderer*>& trails) {
    for (engine::TrailRenderer* trail : trails) {
        // Empty entries in the list are skipped one by one, so the remaining tyres still get their
        // trails.
        if (trail) {
            trail->SetEmitting(true);
            currentFxs.push_back(trail->gameObject());
        }
    }
}

void CarRoadFxEffectUpdater::Start(CarRoadFx effect) {
    using namespace effects;
    CarEntity* car = OwnerEntityType();
    switch (effect) {
        case CarRoadFx::TailSmoke:
            return StartParticles(EffectOf<ICarTailSmokeEffect>(car, &ICarTailSmokeEffect::TailSmokeFx));
        case CarRoadFx::Speed:
            // Speed lines, like the mud effect below, come straight from CarEntity, so no
            // interface lookup is needed.
            return StartParticles(car->SpeedLineFx());
        case CarRoadFx::TyreSpark:
            return StartParticles(EffectOf<ICarTyreSparkEffect>(car, &ICarTyreSparkEffect::TyreSparkFx));
        case CarRoadFx::TyreTrail:
            return StartTrails(EffectOf<ICarTyreTrailEffect>(car, &ICarTyreTrailEffect::TyreTrailFxs));
        case CarRoadFx::TyreHighway:
            return StartTrails(EffectOf<ICarTyreHighwayEffect>(car, &ICarTyreHighwayEffect::TyreHighwayFx));
        case CarRoadFx::Stone:
            return StartParticles(EffectOf<ICarStoneEffect>(car, &ICarStoneEffect::StoneFx));
        case CarRoadFx::TrainSpark:
            return StartParticles(EffectOf<ICarTrainSparkEffect>(car, &ICarTrainSparkEffect::TrainSparkFx));
        case CarRoadFx::SnowSmoke:
            return StartParticles(EffectOf<ICarSnowSmokeEffect>(car, &ICarSnowSmokeEffect::SnowSmokeFx));
        case CarRoadFx::WaterTravel:
            return StartParticles(EffectOf<ICarWaterTravelEffect>(car, &ICarWaterTravelEffect::WaterTravelFx));
        case CarRoadFx::TyreSmoke:
            return StartParticles(EffectOf<ICarTyreSmokeEffect>(car, &ICarTyreSmokeEffect::TyreSmokeFx));
        case CarRoadFx::GrassSmoke:
            return StartParticles(EffectOf<ICarGrassSmokeEffect>(car, &ICarGrassSmokeEffect::GrassSmoke));
        case CarRoadFx::Mud:
            return StartParticles(car->MudRoadFx());
    }
}

void CarRoadFxEffectUpdater::PlayTyreSmokeInObstalceRoadEffect() {
    CarEntity* car = OwnerEntityType();
    // Tested before the interface lookup, so the big-foot truck is left out even if its class
    // offers the effect.
    if (!car || dynamic_cast<BigFeetCarEntity*>(car)) {
        return;
    }
    if (auto* effect = dynamic_cast<effects::ICarTyreSmokeInObstacleRoad*>(car)) {
        if (engine::ParticleSystem* smoke = effect->TyreSmokeFxInObstalce()) {
            // Not added to currentFxs, which is why StopAll never touches it.
            smoke->Play(true);
        }
    }
}

}  // namespace game
