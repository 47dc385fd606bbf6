/*
 * Checks the shipped road segments themselves: what each obstacle terrain must contain, how crop
 * plants are drawn as their state changes, and how drums dent and recover. Segments are shown by
 * id through the race world, then their elements are found by dynamic_cast and their colliders by
 * layer. The crop test has to call the field's update before reading its matrices, since they are
 * not refreshed by reading; the drum test drives Deform directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameLayer.h"
#include "game/level/BrickWallRoadElement.h"
#include "game/level/CropsBehaviour.h"
#include "game/level/CropsRoadElement.h"
#include "game/level/DeformableObject.h"
#include "game/level/FinishRoadBanner.h"
#include "game/level/RoadEntity.h"
#include "game/look/LookMeshes.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

class ObstacleContentTest : public test::ShippedRaceWorld {
protected:
    RoadEntity* ShowSegment(int id) { return ShowEntity<RoadEntity>("Road/" + std::to_string(id)); }
};

// The trigger colliders on `layer` below the segment, by the lane (x < 0 the player's) they stand in.
std::set<bool> LanesWithVolumes(const RoadEntity& road, int layer) {
    std::vector<engine::BoxCollider*> boxes;
    road.gameObject()->GetComponentsInChildren(boxes, true);
    std::set<bool> lanes;
    for (const engine::BoxCollider* box : boxes) {
        if (box->gameObject()->layer() == layer && box->isTrigger()) {
            // Stores just the side, so a set of size 2 means at least one trigger on either side
            // of the road, however many boxes there are. A box at exactly x = 0 counts as the x >
            // 0 side.
            lanes.insert(box->transform()->position().x < 0);
        }
    }
    return lanes;
}

TEST_F(ObstacleContentTest, EachTerrainCarriesWhatMakesItItself) {
    for (const int id : {401, 402, 403}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(LanesWithVolumes(*ShowSegment(id), GameLayer::StopVolume).size(), 2u) << "both lanes are blocked";
    }
    for (const int id : {501, 502, 503}) {
        SCOPED_TRACE(id);
        RoadEntity* road = ShowSegment(id);
        std::vector<engine::BoxCollider*> boxes;
        road->gameObject()->GetComponentsInChildren(boxes, true);
        const float z = road->transform()->position().z;
        // One and the same water box has to hold three points of a lane: 1.2 m up at the segment's
        // origin, and ground level half a metre inside the entrance and the exit. Several boxes
        // that cover the lane between them would not pass.
        for (const float x : {-4.0f, 4.0f}) {
            // Deep enough over both lanes that a car's body is under the surface.
            const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const engine::BoxCollider* box) {
                return box->gameObject()->layer() == GameLayer::Water && box->bounds().Contains({x, 1.2f, z}) &&
                       box->bounds().Contains({x, 0.0f, road->Entrance()->position().z + 0.5f}) &&
                       box->bounds().Contains({x, 0.0f, road->Exit()->position().z - 0.5f});
            });
            EXPECT_TRUE(covered) << "lane x = " << x;
        }
    }
    for (const int id : {601, 602, 603}) {
        SCOPED_TRACE(id);
        RoadEntity* road = ShowSegment(id);
        int walls = 0;
        std::set<bool> lanes;
        for (RoadElement* element : road->AllRoadElements()) {
            auto* wall = dynamic_cast<BrickWallRoadElement*>(element);
            if (!wall) {
                continue;
            }
            ++walls;
            ASSERT_NE(wall->VolumeTriggerCollider(), nullptr);
            EXPECT_EQ(wall->VolumeTriggerCollider()->gameObject()->layer(), GameLayer::Wall);
            // The link on the trigger leads from the collider back to its wall, so it must name
            // this very wall and not a neighbour.
            const auto* link = wall->VolumeTriggerCollider()->GetComponent<BrickWallColliderLink>();
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->Owner(), wall);
            EXPECT_FALSE(wall->Rigidbodies().empty());
            for (const engine::Rigidbody* brick : wall->Rigidbodies()) {
                // Kinematic bodies are not moved by gravity or contacts, so an untouched wall
                // keeps its shape.
                EXPECT_TRUE(brick->isKinematic());
            }
            lanes.insert(wall->transform()->position().x < 0);
        }
        // The count alone would accept two walls in the same lane; the set of sides makes sure
        // that both lanes have one.
        EXPECT_GE(walls, 2);
        EXPECT_EQ(lanes.size(), 2u);
    }
    for (const int id : {701, 702, 703}) {
        SCOPED_TRACE(id);
        RoadEntity* road = ShowSegment(id);
        // A single element is required so that front() below is sure to be the field.
        ASSERT_EQ(road->AllRoadElements().size(), 1u);
        auto* field = dynamic_cast<CropsRoadElement*>(road->AllRoadElements().front());
        ASSERT_NE(field, nullptr);
        EXPECT_GT(field->Crops().size(), 20u);
        EXPECT_TRUE(field->UseInstancedDraw());
        for (const CropsBehaviour* crop : field->Crops()) {
            ASSERT_NE(crop->Collider(), nullptr);
            EXPECT_EQ(crop->gameObject()->layer(), GameLayer::Crop);
            EXPECT_EQ(crop->CurrentStatus(), CropsStatus::Normal);
        }
        EXPECT_EQ(LanesWithVolumes(*road, GameLayer::Crop).size(), 2u);
    }
    for (int id = 20; id <= 27; ++id) {
        SCOPED_TRACE(id);
        RoadEntity* road = ShowSegment(id);
        FinishRoadBanner* banner = nullptr;
        int deformables = 0;
        for (RoadElement* element : road->AllRoadElements()) {
            // Keeps the first banner found and goes on through the list, because the deformable
            // objects may come before or after it.
            banner = banner ? banner : dynamic_cast<FinishRoadBanner*>(element);
            deformables += dynamic_cast<DeformableObject*>(element) ? 1 : 0;
        }
        // Stops the test here if there is no banner, as the checks below dereference it.
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->VolumeTriggerCollider()->gameObject()->layer(), GameLayer::FinishRoadBanner);
        EXPECT_EQ(banner->VolumeTriggerCollider()->GetComponent<FinishRoadBannerColliderLink>()->Owner(), banner);
        EXPECT_NE(banner->FireworkFx(), nullptr);
        EXPECT_GT(deformables, 0);
    }
}

// A plant of a shipped crop field as its field draws it: flattened forward along the road while a
// car holds it down, standing again after it has passed, cut to stubble by the harvester.
TEST_F(ObstacleContentTest, TheDrawnPlantsFollowTheirCropsState) {
    engine::Graphics::SetRenderWithoutDevice(true);  // drawn frames, as in a window
    LookMeshes::Register();
    RoadEntity* road = ShowSegment(702);
    auto* field = dynamic_cast<CropsRoadElement*>(road->AllRoadElements().front());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->UseInstancedDraw());
    CropsBehaviour* crop = field->Crops()[0];
    ASSERT_NE(crop->MeshRenderer(), nullptr);
    EXPECT_FALSE(crop->MeshRenderer()->enabled()) << "drawn by the field";
    // Where the top of a standing plant (1 m above its root) is drawn.
    auto top = [&] {
        // Matrices are rewritten by the update, so without this call a stale one would be read.
        // Subtracting the plant's root leaves an offset close to (0, 1, 0) for a standing plant,
        // wherever the plant is on the road.
        field->OnRoadUpdate(0.02f, 0.02f);
        return field->DrawInstanceMatrixArray()[0].MultiplyPoint3x4({0.0f, 1.0f, 0.0f}) - crop->transform()->position();
    };
    const engine::Vector3 standing = top();
    EXPECT_NEAR(standing.y, 1.0f, 1e-4f);

    crop->CrushDown();
    // Half a second of frames lets the flattening finish before it is measured.
    engine::MainLoop::Step(30, 1.0 / 60.0);
    const engine::Vector3 flat = top();
    EXPECT_LT(flat.y, 0.3f) << "not flattened";
    // Low y and large z together tell a plant laid over from one that shrank. Tipped 80 degrees
    // forward, a 1 m plant has its top at about y = 0.17, z = 0.98.
    EXPECT_GT(flat.z, 0.9f) << "not laid forward, the way the cars go";
    // This height is a world position with no root subtracted, so it also relies on the
    // neighbour's root standing at y = 0.
    EXPECT_NEAR(field->DrawInstanceMatrixArray()[1].MultiplyPoint3x4({0.0f, 1.0f, 0.0f}).y, 1.0f, 1e-4f)
        << "its neighbour still stands";

    crop->ResetFromCrushDown();
    // Six frames, 0.1 s, catch the plant partway up: a jump straight to standing would fail the
    // upper limit of 0.99, and no movement at all would fail the lower one.
    engine::MainLoop::Step(6, 1.0 / 60.0);
    const engine::Vector3 rising = top();
    EXPECT_GT(rising.y, flat.y + 0.1f) << "springs back over a few frames";
    EXPECT_LT(rising.y, 0.99f);
    // Another 1.5 s lets the recovery settle, after which the whole offset is compared, so a
    // leftover lean would show as well as a wrong height.
    engine::MainLoop::Step(90, 1.0 / 60.0);
    EXPECT_LT((top() - standing).magnitude(), 1e-4f) << "stands where it stood";

    crop->Harvested();
    engine::MainLoop::Step(30, 1.0 / 60.0);
    const engine::Vector3 stubble = top();
    EXPECT_LT(stubble.y, 0.2f);
    // A crushed plant's top also ends up low, but far forward; z near 0 is what tells stubble from
    // a flattened plant.
    EXPECT_NEAR(stubble.z, 0.0f, 1e-3f) << "cut where it stands, not laid down";
    // Calls the hook directly, so the field stays alive and top() can still update and read it
    // afterwards.
    field->OnRoadHide();
    engine::MainLoop::Step(90, 1.0 / 60.0);
    EXPECT_LT((top() - standing).magnitude(), 1e-4f) << "a hidden field stands again";
}

// The drums beside the walls and after the banner draw a mesh of the game's own, fine enough that a
// brick hitting a drum's side leaves a dent there and nowhere else; hiding the segment restores it.
TEST_F(ObstacleContentTest, DrumsHaveAMeshThatDentsWhereTheyAreHit) {
    // Meshes are registered before a segment is shown, because the drum's template looks its mesh
    // up in the library.
    LookMeshes::Register();
    for (const int id : {601, 20}) {
        SCOPED_TRACE(id);
        RoadEntity* road = ShowSegment(id);
        int drums = 0;
        for (RoadElement* element : road->AllRoadElements()) {
            auto* drum = dynamic_cast<DeformableObject*>(element);
            if (!drum) {
                continue;
            }
            ++drums;
            ASSERT_EQ(drum->DeformablePartsMeshFilters().size(), 1u);
            engine::MeshFilter* part = drum->DeformablePartsMeshFilters()[0];
            ASSERT_NE(part->sharedMesh(), nullptr) << "the template's mesh is not in the library";
            // A copy, not a reference: the hit changes the vertices, and both the dent and the
            // restored shape are compared with these.
            const std::vector<engine::Vector3> rest = part->sharedMesh()->vertices();
            ASSERT_GT(rest.size(), 300u);
            // A brick flying in along +X into the drum's -X side at half its height.
            const engine::Vector3 centre = part->transform()->TransformPoint({0.0f, 0.6f, 0.0f});
            engine::ContactPoint contact;
            // The contact lies 0.55 m from the drum's axis on its -X side, and the hit velocity
            // below points to +X, so the dent goes inward.
            contact.point = centre + engine::Vector3(-0.55f, 0.0f, 0.0f);
            const engine::ContactPoint contacts[] = {contact};
            // Deform is called without a collider, past the layer, speed and time gates of the
            // collision callback, so each drum dents without waiting.
            drum->Deform(engine::Collision(nullptr, {8.0f, 0.0f, 0.0f}, contacts, false));
            const std::vector<engine::Vector3> dented = part->sharedMesh()->vertices();
            int moved = 0;
            for (std::size_t i = 0; i < rest.size(); ++i) {
                // Moves of 1 cm or less are not counted, which leaves out the rim of the dent
                // where the falloff nears zero. The distance is taken from the rest position in
                // world space, since the contact is a world point.
                if ((dented[i] - rest[i]).magnitude() > 0.01f) {
                    ++moved;
                    EXPECT_LE((part->transform()->TransformPoint(rest[i]) - contact.point).magnitude(), 0.41f)
                        << "moved beyond the dent's radius";
                }
            }
            EXPECT_GT(moved, 8) << "too coarse for a dent to show";
            drum->OnRoadHide();
            // Exact equality, so hiding must put back the original vertices and leave no trace of
            // the dent for the segment's next use.
            EXPECT_EQ(part->sharedMesh()->vertices(), rest);
        }
        // Guards the loop above: with no drums found, its checks would pass without having run.
        EXPECT_EQ(drums, 2);
    }
}

}  // namespace
}  // namespace game
