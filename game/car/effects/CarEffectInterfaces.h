#pragma once

#include <type_traits>
#include <vector>

#include "engine/render/TrailRenderer.h"  // complete, so the vehicle classes can register trail fields

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game::effects {

// The trails of one trail effect (one per tyre).
using TrailRendererList = std::vector<engine::TrailRenderer*>;

// Every effect a vehicle's model may offer, one row each: the interface the game's code asks a car
// for, its getter, the type of the effect's slot and the slot, which is also the field's name in
// the car templates. A new effect is one row here.
#define RACER_CAR_EFFECTS(X)                                                                              \
    X(ICarGrassSmokeEffect, GrassSmoke, engine::ParticleSystem*, grassSmoke)                              \
    X(ICarSnowSmokeEffect, SnowSmokeFx, engine::ParticleSystem*, snowSmokeFx)                             \
    X(ICarStoneEffect, StoneFx, engine::ParticleSystem*, stoneFx)                                         \
    X(ICarTailSmokeEffect, TailSmokeFx, engine::ParticleSystem*, tailSmokeFx)                             \
    X(ICarTrainSparkEffect, TrainSparkFx, engine::ParticleSystem*, trainSparkFx)                          \
    X(ICarTyreHighwayEffect, TyreHighwayFx, TrailRendererList, tyreHighwayFx)                             \
    X(ICarTyreSmokeEffect, TyreSmokeFx, engine::ParticleSystem*, tyreSmokeFx)                             \
    X(ICarTyreSmokeInObstacleRoad, TyreSmokeFxInObstalce, engine::ParticleSystem*, tyreSmokeFxInObstalce) \
    X(ICarTyreSparkEffect, TyreSparkFx, engine::ParticleSystem*, tyreSparkFx)                             \
    X(ICarTyreTrailEffect, TyreTrailFxs, TrailRendererList, tyreTrailFxs)                                 \
    X(ICarWallSmokeEffect, WallSmokeFx, engine::ParticleSystem*, wallSmokeFx) /* no vehicle offers it */  \
    X(ICarWaterTravelEffect, WaterTravelFx, engine::ParticleSystem*, waterTravelFx)

// The effect objects of one car, one slot per effect. Every car has them all (a virtual base, so
// one set per car however many interfaces it offers); its template fills the offered ones.
struct CarEffectSlots {
#define RACER_CAR_EFFECT_SLOT(Interface, Getter, Type, slot) Type slot{};
    RACER_CAR_EFFECTS(RACER_CAR_EFFECT_SLOT)
#undef RACER_CAR_EFFECT_SLOT
};

// Pointers are answered by value, lists by reference.
template <class T>
using CarEffectGetterResult = std::conditional_t<std::is_pointer_v<T>, T, const T&>;

// One interface per effect kind; a vehicle class offers an effect by deriving from its interface,
// whose getter reads the car's slot. The road-effect updater skips kinds a vehicle does not offer.
// (A type argument cannot be parenthesised inside a template argument list.)
// NOLINTBEGIN(bugprone-macro-parentheses)
#define RACER_CAR_EFFECT_INTERFACE(Interface, Getter, Type, slot)         \
    class Interface : public virtual CarEffectSlots {                     \
    public:                                                               \
        CarEffectGetterResult<Type> Getter() const { return this->slot; } \
                                                                          \
    protected:                                                            \
        Interface() = default;                                            \
        ~Interface() = default;                                           \
    };
// NOLINTEND(bugprone-macro-parentheses)
RACER_CAR_EFFECTS(RACER_CAR_EFFECT_INTERFACE)
#undef RACER_CAR_EFFECT_INTERFACE

// Declares on Vehicle's type (an engine::TypeBuilder<Vehicle>) the fields of the effects it
// offers, under their slots' names.
template <class Vehicle, class Builder>
void RegisterCarEffectSlots(Builder& type) {
#define RACER_CAR_EFFECT_FIELD(Interface, Getter, Type, slot) \
    if constexpr (std::is_base_of_v<Interface, Vehicle>) {    \
        type.Field(#slot, &CarEffectSlots::slot);             \
    }
    RACER_CAR_EFFECTS(RACER_CAR_EFFECT_FIELD)
#undef RACER_CAR_EFFECT_FIELD
}

}  // namespace game::effects
