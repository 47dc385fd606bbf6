#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

class CarRoadEffectsTest : public test::ShippedRaceWorld {
protected:
    // What of the car shows: its playing particle systems and emitting trails.
    static int ShownEffects(const CarEntity& car) {
        std::vector<engine::ParticleSystem*> particles;
        car.gameObject()->GetComponentsInChildren(particles, true);
        std::vector<engine::TrailRenderer*> trails;
        car.gameObject()->GetComponentsInChildren(trails, true);
        int shown = 0;
        for (const engine::ParticleSystem* fx : particles) {
            shown += fx->isPlaying() ? 1 : 0;
        }
        for (const engine::TrailRenderer* trail : trails) {
            shown += trail->emitting() ? 1 : 0;
        }
        return shown;
    }
};

// Every shipped vehicle driven over a road of each terrain: speed lines exactly on its own terrain;
// off it, the terrain shows on the car (sparks, stones, snow, smoke, mud) except on the obstacle road
// and in water, where a wrong vehicle only crawls; mud sprays from every vehicle on mud.
TEST_F(CarRoadEffectsTest, EachVehicleShowsItsTerrainsEffectsOnEveryRoad) {
    const std::vector<CarType> roads = {CarType::SportsCar,  CarType::Train, CarType::SnowBike,  CarType::BigFeetCar,
                                        CarType::Hovercraft, CarType::Tank,  CarType::Harvester, CarType::MudCar};
    CreateRoad(roads);
    const char* vehicles[] = {"PlayerSportsCar",  "PlayerTrain", "PlayerSnowBike",  "PlayerBigFeetCar",
                              "PlayerHovercraft", "PlayerTank",  "PlayerHarvester", "PlayerMudCar"};
    for (const char* vehicle : vehicles) {
        CarEntity* car = ShowCar(vehicle, Vector3(-4, 1.2f, 50));
        Attach<CarRoadDetector>(car);
        Attach<CarRoadFxEffectUpdater>(car);
        for (std::size_t i = 0; i < roads.size(); ++i) {
            const CarType road = roads[i];
            SCOPED_TRACE(std::string(vehicle) + " on the road of " + std::string(CarTypeName(road)));
            car->Rigidbody()->SetPosition(Vector3(-4, 1.2f, 50.0f + 100.0f * static_cast<float>(i)));
            Frames(1);
            const bool own = car->CarType() == road;
            ASSERT_NE(car->SpeedLineFx(), nullptr);
            EXPECT_EQ(car->SpeedLineFx()->isPlaying(), own);
            const bool quietRoad = road == CarType::BigFeetCar || road == CarType::Hovercraft;
            if (!own && !quietRoad) {
                EXPECT_GT(ShownEffects(*car), 0) << "nothing shows the terrain";
            }
            if (!own && quietRoad) {
                EXPECT_EQ(ShownEffects(*car), 0);
            }
            if (road == CarType::MudCar) {
                ASSERT_NE(car->MudRoadFx(), nullptr);
                EXPECT_TRUE(car->MudRoadFx()->isPlaying());
            }
        }
        car->RemoveComponent(CarRoadFxEffectUpdater::UniqueId());
        Frames(1);
        EXPECT_EQ(ShownEffects(*car), 0) << vehicle << ": removing the updater stops what it began";
        car->gameObject()->SetActive(false);
    }
    EXPECT_TRUE(CarRoadFxEffectUpdater::EffectsFor(CarType::None, CarType::SportsCar).empty());
}

}  // namespace
}  // namespace game
