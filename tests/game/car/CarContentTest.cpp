/*
 * Checks the shipped car templates against the code that races them. A table states which effects,
 * wheels and tracks each of eight vehicles has, and one test walks the Player and Npc template of
 * every row. Two lookup helpers turn an effect name into a cast to the matching effect interface,
 * so what a car's class offers is checked apart from what its template fills in. The remaining
 * tests drive single cars: the hovercraft's spray and height lock, a copied change effect, and the
 * request made when a SmartNpc is attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/car/HovercraftEntity.h"
#include "game/car/ICarWithTrack.h"
#include "game/car/RaceContext.h"
#include "game/car/SmartNpc.h"
#include "game/car/effects/CarEffectInterfaces.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/GameLayer.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;
using namespace effects;

class CarContentTest : public test::ShippedRaceWorld {};

// The effect kinds each vehicle offers (the road effects pick from these).
struct ContentCase {
    // Joined to a side to form the template name: "Npc" and "Tank" give "NpcTank".
    const char* type;
    // True demands exactly four wheel controllers and four wheel views, false demands none of
    // either.
    bool wheels;
    // A complete list, not a minimum: a kind left out here must be missing from the car too. It is
    // only searched, so the order has no effect.
    std::vector<const char*> particleKinds;
    std::vector<const char*> trailKinds;
    // Whether the car implements ICarWithTrack. This is separate from the "TyreHighway" trail,
    // which MudCar has without tracks.
    bool tracks;
};

// clang-format off
const ContentCase kVehicles[] = {
    {"SportsCar", true, {"Stone", "TyreSpark", "SnowSmoke", "TailSmoke", "GrassSmoke", "TyreSmoke", "ObstacleSmoke"},
     {}, false},
    {"Train", true, {"TyreSpark", "TrainSpark", "SnowSmoke", "GrassSmoke", "TyreSmoke", "ObstacleSmoke"},
     {"TyreTrail"}, false},
    {"SnowBike", true, {"TyreSpark", "Stone", "SnowSmoke", "GrassSmoke", "TyreSmoke", "ObstacleSmoke"},
     {"TyreTrail", "TyreHighway"}, true},
    {"BigFeetCar", true, {"TyreSpark", "Stone", "SnowSmoke", "GrassSmoke", "TyreSmoke", "ObstacleSmoke"},
     {"TyreTrail"}, false},
    {"Hovercraft", false,
     {"TyreSpark", "Stone", "TyreSmoke", "SnowSmoke", "WaterTravel", "GrassSmoke", "ObstacleSmoke"}, {}, false},
    {"Tank", true, {"GrassSmoke", "TyreSpark", "Stone", "SnowSmoke", "TyreSmoke", "ObstacleSmoke"},
     {"TyreHighway"}, true},
    {"Harvester", true, {"TyreSmoke", "Stone", "SnowSmoke", "ObstacleSmoke", "GrassSmoke"}, {"TyreTrail"}, false},
    {"MudCar", true, {"SnowSmoke", "Stone", "ObstacleSmoke", "GrassSmoke", "TyreSmoke"}, {"TyreHighway"}, false},
};
// clang-format on

// The particle effect of one kind, when the car offers that kind; `offered` tells whether it does.
engine::ParticleSystem* ParticleOf(const CarEntity& car, const std::string& kind, bool& offered) {
    // The cast gives null when the car's class lacks the interface, which sets `offered` to false.
    // A class that has the interface but an unfilled slot gives `offered` true with a null effect,
    // and the caller relies on telling these two apart. The parameters are generic because each
    // interface is its own type with its own getter.
    auto pick = [&offered](const auto* effect, auto getter) -> engine::ParticleSystem* {
        offered = effect != nullptr;
        return effect ? (effect->*getter)() : nullptr;
    };
    if (kind == "Stone") return pick(dynamic_cast<const ICarStoneEffect*>(&car), &ICarStoneEffect::StoneFx);
    if (kind == "TyreSpark")
        return pick(dynamic_cast<const ICarTyreSparkEffect*>(&car), &ICarTyreSparkEffect::TyreSparkFx);
    if (kind == "SnowSmoke")
        return pick(dynamic_cast<const ICarSnowSmokeEffect*>(&car), &ICarSnowSmokeEffect::SnowSmokeFx);
    if (kind == "TailSmoke")
        return pick(dynamic_cast<const ICarTailSmokeEffect*>(&car), &ICarTailSmokeEffect::TailSmokeFx);
    if (kind == "GrassSmoke")
        return pick(dynamic_cast<const ICarGrassSmokeEffect*>(&car), &ICarGrassSmokeEffect::GrassSmoke);
    if (kind == "TyreSmoke")
        return pick(dynamic_cast<const ICarTyreSmokeEffect*>(&car), &ICarTyreSmokeEffect::TyreSmokeFx);
    if (kind == "TrainSpark")
        return pick(dynamic_cast<const ICarTrainSparkEffect*>(&car), &ICarTrainSparkEffect::TrainSparkFx);
    if (kind == "WaterTravel")
        return pick(dynamic_cast<const ICarWaterTravelEffect*>(&car), &ICarWaterTravelEffect::WaterTravelFx);
    if (kind == "ObstacleSmoke") {
        return pick(dynamic_cast<const ICarTyreSmokeInObstacleRoad*>(&car),
                    &ICarTyreSmokeInObstacleRoad::TyreSmokeFxInObstalce);
    }
    // A name without a branch above counts as not offered, so a new kind in the table needs a
    // branch here as well.
    offered = false;
    return nullptr;
}

// Null means that the car's class does not offer the trail; an offered trail gives the address of
// its list, which may still be empty. Any name other than "TyreTrail" is looked up as the highway
// trail.
const TrailRendererList* TrailOf(const CarEntity& car, const std::string& kind) {
    if (kind == "TyreTrail") {
        const auto* effect = dynamic_cast<const ICarTyreTrailEffect*>(&car);
        return effect ? &effect->TyreTrailFxs() : nullptr;
    }
    const auto* effect = dynamic_cast<const ICarTyreHighwayEffect*>(&car);
    return effect ? &effect->TyreHighwayFx() : nullptr;
}

TEST_F(CarContentTest, EveryShippedCarIsWiredForTheRace) {
    // Holds all nine kinds that ParticleOf knows, not just those of the current row, so a car that
    // offers too much fails like one that offers too little.
    const char* allParticleKinds[] = {"Stone",     "TyreSpark",  "SnowSmoke",   "TailSmoke",    "GrassSmoke",
                                      "TyreSmoke", "TrainSpark", "WaterTravel", "ObstacleSmoke"};
    for (const ContentCase& c : kVehicles) {
        for (const char* side : {"Player", "Npc"}) {
            const std::string name = std::string(side) + c.type;
            // The same checks run for 16 cars, so each failure has to carry the template name.
            SCOPED_TRACE(name);
            CarEntity* car = ShowCar(name);
            // ASSERT is used where later lines follow the pointer. It ends the whole test, so cars
            // further down the table are then not checked.
            ASSERT_NE(car->Rigidbody(), nullptr);
            EXPECT_GE(car->Rigidbody()->mass(), 1000.0f);
            EXPECT_LE(car->Rigidbody()->mass(), 1500.0f);
            ASSERT_NE(car->BodyVolume(), nullptr);
            // Fetched from the body volume's own object, so a collider placed elsewhere on the car
            // does not count.
            auto* body = car->BodyVolume()->gameObject()->GetComponent<engine::BoxCollider>();
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->gameObject()->layer(), GameLayer::Car);
            EXPECT_EQ(body->bounds().size(), car->BodyVolume()->lossyScale()) << "the collider is the body box";
            EXPECT_NE(car->CarCommonSetting(), nullptr);
            EXPECT_NE(car->CarShell(), nullptr);
            EXPECT_NE(car->FloatingIndicatorPoint(), nullptr);
            EXPECT_NE(car->CameraLookAtPoint(), nullptr);
            ASSERT_NE(car->ChangeCarFxRoot(), nullptr);
            EXPECT_GE(car->ChangeCarFxRoot()->childCount(), 1);
            // These three effects do not depend on the table row: every car must have them, and
            // none may be running right after it is shown.
            for (engine::ParticleSystem* fx : {car->ChangeCarCorrectFxs(), car->SpeedLineFx(), car->MudRoadFx()}) {
                ASSERT_NE(fx, nullptr);
                EXPECT_FALSE(fx->isPlaying()) << "effects wait for the race to start them";
            }
            const std::size_t wheels = c.wheels ? 4 : 0;
            EXPECT_EQ(car->AllWheelControllers().size(), wheels);
            EXPECT_EQ(car->AllWheelViewTransforms().size(), wheels);
            for (const WheelController* wheel : car->AllWheelControllers()) {
                ASSERT_NE(wheel, nullptr);
                // A wheel bound to another body would act on the wrong car, and its ray mask must
                // be the road mask and nothing more.
                EXPECT_EQ(wheel->ParentRigidbody(), car->Rigidbody());
                EXPECT_EQ(wheel->WheelRayTargetLayerMask(), GameLayerMask::Road);
            }
            for (const char* kind : allParticleKinds) {
                bool offered = false;
                engine::ParticleSystem* fx = ParticleOf(*car, kind, offered);
                const bool expected = std::find_if(c.particleKinds.begin(), c.particleKinds.end(), [&](const char* k) {
                                          return std::string(k) == kind;
                                      }) != c.particleKinds.end();
                // The first check compares the car's class with the table, the second its
                // template. For MudCar and "TyreSpark" both expect false; a MudCar whose "Stone"
                // slot was left unset would pass the first and fail the second.
                EXPECT_EQ(offered, expected) << kind;
                EXPECT_EQ(fx != nullptr, expected) << kind << " is set on the template";
            }
            for (const char* kind : {"TyreTrail", "TyreHighway"}) {
                const TrailRendererList* trails = TrailOf(*car, kind);
                const bool expected = std::find_if(c.trailKinds.begin(), c.trailKinds.end(), [&](const char* k) {
                                          return std::string(k) == kind;
                                      }) != c.trailKinds.end();
                // Offering is judged by the pointer and filling by the list's content, since an
                // offered trail is non-null even when its list is empty.
                ASSERT_EQ(trails != nullptr, expected) << kind;
                if (trails) {
                    EXPECT_FALSE(trails->empty()) << kind;
                }
            }
            const auto* tracked = dynamic_cast<const ICarWithTrack*>(car);
            ASSERT_EQ(tracked != nullptr, c.tracks);
            if (tracked) {
                // Compared exactly, because the track has to turn at the same rate as the wheels.
                EXPECT_EQ(tracked->RotateSpeed(), car->WheelRotateSpeedRate());
                EXPECT_EQ(tracked->TrackRenderers().size(), 2u);
            }
        }
    }
}

TEST_F(CarContentTest, HovercraftSpraysAndCanBeHeldInTheRacePlane) {
    auto* hovercraft = ShowCar<HovercraftEntity>("PlayerHovercraft");
    ASSERT_NE(hovercraft->SprayFx(), nullptr);
    EXPECT_FALSE(hovercraft->SprayFx()->activeSelf());
    // Both directions are tried from the hidden start state, so a call that merely toggled or
    // ignored its argument would show up.
    hovercraft->SprayOn(true);
    EXPECT_TRUE(hovercraft->SprayFx()->activeSelf());
    hovercraft->SprayOn(false);
    EXPECT_FALSE(hovercraft->SprayFx()->activeSelf());

    EXPECT_NE(hovercraft->FloatingOnWaterSetting(), nullptr);
    EXPECT_EQ(hovercraft->BuoyancyForcePoints().size(), 4u);
    // The body is read once through the water interface and once through CarEntity by a qualified
    // call; both routes must lead to the same object.
    const IFloatingOnWaterVehicle& floating = *hovercraft;
    EXPECT_EQ(floating.Rigidbody(), hovercraft->CarEntity::Rigidbody());

    using C = engine::RigidbodyConstraints;
    // These three bits stay set whether or not the height is frozen: no sideways movement along X,
    // no turning about Y or Z. Rotation about X stays free. The last check shows that releasing
    // the height clears its own bit alone.
    const C plane = C::FreezePositionX | C::FreezeRotationY | C::FreezeRotationZ;
    hovercraft->FreezePositionY(true);
    EXPECT_EQ(hovercraft->Rigidbody()->constraints(), plane | C::FreezePositionY);
    hovercraft->FreezePositionY(false);
    EXPECT_EQ(hovercraft->Rigidbody()->constraints(), plane);
}

TEST_F(CarContentTest, ChangeSmokeCanBeCopiedAndPlayedOnItsOwn) {
    CarEntity* car = ShowCar("PlayerSportsCar");
    engine::GameObject* original = car->ChangeCarCorrectFxs()->gameObject();
    engine::GameObject* copy = engine::Instantiate(*original);
    auto* fx = copy->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    // With playOnAwake set, a copy could start by itself instead of waiting for Play.
    EXPECT_FALSE(fx->main().playOnAwake);
    fx->Play(true);
    EXPECT_TRUE(fx->isPlaying());
    // The copy must have its own playing state; starting it may not start the effect still on the
    // car.
    EXPECT_FALSE(car->ChangeCarCorrectFxs()->isPlaying());
    fx->Stop(true);
    fx->Clear(true);
    EXPECT_FALSE(fx->isPlaying());
}

// Stands in for the opponent's change system of a race.
struct AskedChanges final : IOpponentCarChange {
    void NpcChangeBestCar(CarEntity* carEntity) override { asked.push_back(carEntity); }
    // Keeps every request in order, repeats included, so a test can check the number of calls as
    // well as the cars.
    std::vector<CarEntity*> asked;
};

TEST_F(CarContentTest, SmartOpponentAsksItsRacesChangeSystemForTheBestTypeOfItsRoadWhenAttached) {
    AskedChanges changes;
    RaceContext race;
    race.opponentCarChange = &changes;
    CarEntity* car = ShowCar("NpcTank");
    // The race has to be set before SmartNpc is added, because the request goes out while the
    // component is being attached: it is expected in the list with no simulation step in between.
    car->SetRace(&race);
    car->AddComponent<SmartNpc>();
    EXPECT_EQ(changes.asked, std::vector<CarEntity*>{car});
    ShowCar("NpcTrain")->AddComponent<SmartNpc>();  // outside a race there is nobody to ask
    // The count stays at 1, so the train without a race neither added a request nor failed on the
    // missing one.
    EXPECT_EQ(changes.asked.size(), 1U);
}

}  // namespace
}  // namespace game
