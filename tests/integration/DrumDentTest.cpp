#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/core/MainLoop.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "game/level/DeformableObject.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"
#include "tests/integration/LoadedModules.h"

namespace app::race {
namespace {

// Ids of the drums on the shown road whose mesh is dented now.
void CollectDented(std::set<int>& dented) {
    const game::RoadSystem* roads = game::RoadSystem::Get();
    if (!roads) {
        return;
    }
    for (game::RoadEntity* road : roads->AllRoadEntities()) {
        if (!road || !road->Available()) {
            continue;
        }
        for (game::RoadElement* element : road->AllRoadElements()) {
            auto* drum = dynamic_cast<game::DeformableObject*>(element);
            if (!drum) {
                continue;
            }
            for (engine::MeshFilter* part : drum->DeformablePartsMeshFilters()) {
                const engine::Mesh* mesh = part ? part->sharedMesh() : nullptr;
                const engine::Mesh* rest = mesh ? engine::MeshLibrary::Find("Obstacle/Barrel").get() : nullptr;
                if (!mesh || !rest || mesh == rest || mesh->vertices().size() != rest->vertices().size()) {
                    continue;
                }
                for (std::size_t i = 0; i < mesh->vertices().size(); ++i) {
                    if ((mesh->vertices()[i] - rest->vertices()[i]).magnitude() > 0.01f) {
                        dented.insert(drum->GetInstanceID());
                        break;
                    }
                }
            }
        }
    }
}

// The drums stand where the race reaches them, so the player sees them dent: beside the lanes behind
// brick walls, where the tank's bricks fly, and under the ends of the finish banner, whose pieces
// fall on them.
TEST(DrumDentTest, DrumsDentInPerfectPlay) {
    test::KeepLoadedModulesMapped();
    for (int level : {11, 14, 20, 27}) {
        RaceOptions options;
        options.level = level;
        options.autoplay = Autoplay::Perfect;
        HeadlessRace race(options);
        ASSERT_TRUE(race.Load()) << race.Result().error;
        race.Start();
        std::set<int> dented;
        for (int frame = 0; frame < 120 * 60 && race.StepFrame(); ++frame) {
            if (frame % 5 == 0) {
                CollectDented(dented);
            }
        }
        for (int frame = 0; frame < 120; ++frame) {  // the banner's pieces still flying
            engine::MainLoop::Step(1, 1.0 / 60.0);
            CollectDented(dented);
        }
        EXPECT_GE(dented.size(), 2u) << "level " << level << ": the finish drums at least";
    }
}

}  // namespace
}  // namespace app::race
