/*
 * Dents a one-part DeformableObject and compares the vertices with values worked out by hand. The
 * fixture builds the part from a list of x coordinates, and hits go in either straight through
 * Deform or through the collision callback, where the layer, speed and time gates apply. A vertex
 * ahead of the contact and within the radius r moves along the hit by max * (1 - d * d / (r * r)),
 * with d its distance from the contact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/DeformableObject.h"
#include "game/level/LevelTypes.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using test::Json;

using engine::Vector3;

// One part whose vertices lie on the x axis, 1 m from the object's origin at `xs`.
class DeformableObjectTest : public test::RaceWorld {
protected:
    // The part sits at z = 1 below the root, so the entries of `xs` are also world x values, and a
    // contact at (0, 0, 1) lies on the part's origin. The mesh is assigned before OnRoadShow, so
    // the object is shown with its vertices in place. `part` is set on the way for Xs().
    DeformableObject* Create(const std::vector<float>& xs, float radius, float maxReplacement) {
        DeformSetting& setting = shelf.Add<DeformSetting>("Assets/Game/Setting/Deform.asset");
        setting.collideMeshDeformRadius = radius;
        setting.collideMeshDeformMaxReplacement = maxReplacement;
        engine::GameObject* root = Build(
            {{"name", "Deformable"},
             {"components", Json::array({{{"type", "DeformableObject"},
                                          {"setting", "Assets/Game/Setting/Deform.asset"},
                                          {"deformablePartsMeshFilters", {{{"path", "Part"}}}},
                                          {"deformablePartsMeshRenderers", {{{"path", "Part"}}}}}})},
             {"children",
              Json::array({{{"name", "Part"},
                            {"localPosition", {0, 0, 1}},
                            {"components", Json::array({{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}})}}})}});
        auto mesh = std::make_shared<engine::Mesh>("Part");
        std::vector<Vector3> vertices;
        for (float x : xs) {
            vertices.emplace_back(x, 0, 0);
        }
        mesh->SetVertices(vertices);
        part = root->transform()->Find("Part")->gameObject()->GetComponent<engine::MeshFilter>();
        part->SetSharedMesh(mesh);
        auto* object = root->GetComponent<DeformableObject>();
        object->OnRoadShow();
        return object;
    }

    // A hit at `point` (world) by something moving along `velocity`.
    static void Hit(DeformableObject* object, const Vector3& point, const Vector3& velocity) {
        engine::ContactPoint contact;
        contact.point = point;
        const engine::ContactPoint contacts[] = {contact};
        object->Deform(engine::Collision(nullptr, velocity, contacts, false));
    }

    // Reads the part's current vertices, in the order given to Create, and keeps just x, the axis
    // the denting hits here drive along.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const Vector3& v : part->mesh()->vertices()) {
            xs.push_back(v.x);
        }
        return xs;
    }

    engine::MeshFilter* part = nullptr;
};

TEST_F(DeformableObjectTest, VerticesNearTheHitMoveAlongItWithALinearFalloffInTheSquaredDistance) {
    // Contact at the part's origin (world z = 1), hit driving toward +X, radius 0.2 m, up to 0.3 m.
    DeformableObject* object = Create({-0.1f, 0.0f, 0.05f, 0.1f, 0.15f, 0.3f}, 0.2f, 0.3f);
    Hit(object, Vector3(0, 0, 1), Vector3(1, 0, 0));
    const std::vector<float> xs = Xs();
    EXPECT_FLOAT_EQ(xs[0], -0.1f) << "behind the hit's direction";
    EXPECT_FLOAT_EQ(xs[1], 0.0f) << "on the contact point: no direction to move in";
    // For x = 0.05 the share is 1 - 0.0625 = 0.9375, a move of 0.28125 to 0.33125. The vertex at
    // 0.1 gets 0.75 of the maximum and ends at 0.325, so nearer vertices can overtake farther
    // ones.
    EXPECT_NEAR(xs[2], 0.05f + 0.3f * (1 - 0.0025f / 0.04f), 1e-5f);
    EXPECT_NEAR(xs[3], 0.1f + 0.3f * (1 - 0.01f / 0.04f), 1e-5f);
    EXPECT_NEAR(xs[4], 0.15f + 0.3f * (1 - 0.0225f / 0.04f), 1e-5f);
    EXPECT_FLOAT_EQ(xs[5], 0.3f) << "outside the radius";
}

TEST_F(DeformableObjectTest, DentsAccumulateAHitOutsideTheBoundsDoesNothingAndHidingRestores) {
    // The vertex at -1 lies behind every hit here and keeps the part's bounds around the contact.
    DeformableObject* object = Create({-1.0f, 0.5f, 3.0f}, 1.0f, 0.1f);
    Hit(object, Vector3(0, 0, 1), Vector3(1, 0, 0));
    // The squared distance is 0.25 and the radius 1, so the vertex moves 0.1 * 0.75, from 0.5 to
    // 0.575.
    const float once = 0.5f + 0.1f * 0.75f;
    EXPECT_NEAR(Xs()[1], once, 1e-5f);
    Hit(object, Vector3(0, 0, 1), Vector3(1, 0, 0));
    // The second falloff is measured from the dented position: 0.575 squared is 0.330625, so the
    // move is about 0.067 and the vertex ends near 0.642. Measuring from the rest position would
    // give 0.65.
    EXPECT_NEAR(Xs()[1], once + 0.1f * (1 - once * once), 1e-5f);
    const std::vector<float> dented = Xs();
    Hit(object, Vector3(0, 0, 10), Vector3(0, 0, -1));  // far beyond the part's grown bounds
    EXPECT_EQ(Xs(), dented);
    object->OnRoadHide();
    // Compared exactly: hiding has to bring back the stored vertices, not undo the moves by
    // arithmetic that could leave rounding errors.
    EXPECT_EQ(Xs(), (std::vector<float>{-1.0f, 0.5f, 3.0f}));
}

// Hits by objects on the gated layer (the flying bricks) dent only when fast, and at most once per
// 0.1 s; a hit by anything else always dents.
TEST_F(DeformableObjectTest, GatedHitsMustBeFastAndApartOthersAlwaysDent) {
    DeformableObject* object = Create({-1.0f, 0.5f, 3.0f}, 1.0f, 0.1f);
    auto collider = [](const char* name, int layer) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        return go->AddComponent<engine::BoxCollider>();
    };
    engine::BoxCollider* brick = collider("Brick", 0);  // the test drum gates layer 0, as shipped drums gate theirs
    engine::BoxCollider* car = collider("Car", GameLayer::Car);
    engine::ContactPoint contact;
    contact.point = Vector3(0, 0, 1);
    const engine::ContactPoint contacts[] = {contact};
    // Tells whether the hit dented, by watching the vertex that starts at 0.5. Its three dents
    // take it to about 0.70, still inside the 1 m radius, so a later hit that gets through the
    // gate still shows.
    auto hit = [&](engine::Collider* by, float speed) {
        const float before = Xs()[1];
        engine::BehaviourCalls::CollisionEnter(*object, engine::Collision(by, Vector3(speed, 0, 0), contacts, false));
        return Xs()[1] != before;
    };
    EXPECT_FALSE(hit(brick, 9.9f)) << "under the 10 m/s of the setting";
    EXPECT_TRUE(hit(brick, 10.5f));
    EXPECT_FALSE(hit(brick, 30.0f)) << "within 0.1 s of the last dent";
    // Eight steps of 1/60 s are about 0.133 s, just past the 0.1 s gap.
    Step(8, 1.0 / 60.0);
    EXPECT_TRUE(hit(brick, 30.0f));
    // The car hits at 1 m/s with no step since the brick's dent, so it would fail both the speed
    // and the time gate if they applied to its layer.
    EXPECT_TRUE(hit(car, 1.0f)) << "only the one layer is gated";
}

TEST_F(DeformableObjectTest, ABigPartGivesTheSameDentsWithOneThreadAndMany) {
    std::vector<float> xs;
    for (int i = 0; i < 20000; ++i) {
        xs.push_back(-1.0f + 2.0f * static_cast<float>(i) / 20000.0f);
    }
    DeformableObject* object = Create(xs, 0.8f, 0.2f);
    Hit(object, Vector3(0.1f, 0, 1), Vector3(1, 0, 0));
    // The reference is a plain serial loop over the same formula, with 0.64 as the squared radius.
    // For x = 0.5, d is 0.4, the share is 0.75 and the result 0.65.
    std::vector<float> expected = xs;
    for (float& x : expected) {
        const float d = x - 0.1f;
        if (d > 0 && d * d <= 0.64f) {
            x += 0.2f * (1 - d * d / 0.64f);
        }
    }
    const std::vector<float> actual = Xs();
    // A stride of 97 samples about 200 vertices spread over the whole array, so a range left
    // undone or moved twice would show.
    for (std::size_t i = 0; i < xs.size(); i += 97) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
    }
}

}  // namespace
}  // namespace game
