/*
 * Checks ray casts, batched ray casts and overlap boxes against answers known by other means.
 * Small worlds are compared with tables of literal hits, a random field of boxes with a plain loop
 * over the same boxes, and the batch calls with the single-ray call, which serves as their
 * reference. A test places its colliders first and queries afterwards; only the two batch tests
 * step the simulation in between. The trigger setting and the random seed are global, so tests
 * that depend on them set them before their queries or draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/jobs/NativeArray.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/RaycastCommand.h"

namespace engine {
namespace {

using test::CreateStaticBox;

class QueryTest : public PhysicsTest {};

// An absolute bound, used for points and distances in metres and for unit normals alike. It works
// because the compared values stay near ten, where neighbouring floats are about 1e-6 apart.
constexpr float kEps = 1e-4f;

TEST_F(QueryTest, RaycastReportsTheClosestHit) {
    // Centred half a metre down with a height of 1, so the top face lies exactly at y = 0.
    BoxCollider* floor = CreateStaticBox(Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    // Spans x 1 to 3, y 0 to 2 and z -1 to 1, so it stands on the floor. The ray at x = 2 passes
    // over both and has to report the block.
    BoxCollider* block = CreateStaticBox(Vector3(2, 1, 0), Vector3(2, 2, 2));
    struct Case {
        Vector3 origin, direction;
        Collider* collider;
        Vector3 point, normal;
    };
    const Case cases[] = {
        {{0, 5, 0}, {0, -1, 0}, floor, {0, 0, 0}, {0, 1, 0}},   // straight down onto the floor
        {{2, 5, 0}, {0, -2, 0}, block, {2, 2, 0}, {0, 1, 0}},   // the block is nearer; direction normalised
        {{-5, 1, 0}, {1, 0, 0}, block, {1, 1, 0}, {-1, 0, 0}},  // side face
        {{2, 1, -5}, {0, 0, 1}, block, {2, 1, -1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // ASSERT leaves the whole test on a miss, since the checks after it would read a hit that
        // has no collider.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit)) << c.origin;
        EXPECT_EQ(hit.collider(), c.collider) << c.origin;
        EXPECT_NEAR(Vector3::Distance(hit.point, c.point), 0.0f, kEps) << c.origin;
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, kEps) << c.origin;
        // The distance is in metres along the ray, not in multiples of the direction. The second
        // row has a direction of length 2 and still expects 5 - 2 = 3, not 1.5.
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), kEps) << c.origin;
        // Both colliders are static, so there is no body to report.
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
    RaycastHit hit;
    // The floor is 5 m below the origin; a ray of 4.9 m ends at y = 0.1.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit, 4.9f));  // too short
    EXPECT_EQ(hit.collider(), nullptr);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::up(), hit));
    // A zero direction cannot be normalised; it has to count as a miss and not give a hit made of
    // NaNs.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::zero(), hit));
    // The origin is the centre of the block. The ray leaves through the top face at y = 2, and
    // that exit is not reported either.
    EXPECT_FALSE(Physics::Raycast(Vector3(2, 1, 0), Vector3::up(), hit)) << "a ray starting inside misses";
}

// The four objects stand 10 m apart along X at z = 10, so every ray can meet only the shape its
// row names.
TEST_F(QueryTest, RaycastHitsEveryShapeKind) {
    GameObject* sphere = GameObject::Create("Sphere");
    sphere->transform()->SetPosition(Vector3(0, 0, 10));
    sphere->AddComponent<SphereCollider>()->SetRadius(1.0f);

    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition(Vector3(10, 0, 10));
    auto* c = capsule->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    // The height includes both round caps: the straight part runs from y = -1 to 1, and the cap
    // centres sit at its two ends.
    c->SetHeight(3.0f);  // along Y: top at 1.5

    // A 4 × 4 m ground quad, triangles facing up, and the same quad as a convex hull lifted by 1 m.
    const std::vector<Vector3> quad{{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
    // The winding decides the facing side. For the first triangle the edges from vertex 0 are
    // (0,0,4) and (4,0,4), whose cross product (0,16,0) points up; the second gives the same.
    const std::vector<int> up{0, 1, 2, 0, 2, 3};
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->transform()->SetPosition(Vector3(20, 0, 10));
    mesh->AddComponent<MeshCollider>()->SetMesh(quad, up);
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetPosition(Vector3(30, 0, 10));
    // Doubles the depth only: the corners at z = -1 and 1 land at z = 8 and 12 in the world, so
    // the ray from z = 0 travels 8 m. It proves that the hull takes the scale of its transform.
    hull->transform()->SetLocalScale(Vector3(1, 1, 2));
    std::vector<Vector3> cube;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the signs of x, y and z, which yields the eight corners once
        // each; i = 5 gives (1, -1, 1).
        cube.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    }
    auto* h = hull->AddComponent<MeshCollider>();
    // A hull needs only its points. The empty index list has to be accepted while the collider is
    // not yet convex, and setting the flag afterwards must still produce a shape that rays hit.
    h->SetMesh(cube, {});
    h->SetConvex(true);

    struct Case {
        Vector3 origin, direction;
        const char* name;
        float distance;
        Vector3 normal;
        // Applies to the distance alone: 1e-4 m for sphere and capsule, but 1 mm for the mesh and
        // 2 cm for the hull.
        float tolerance;
    };
    // The capsule row at y = 1.25 meets the upper cap 0.25 above its centre. There the cap reaches
    // sqrt(0.25 - 0.0625) = 0.433 towards the ray, so the distance is 5 - 0.433 = 4.567, and the
    // normal is (0, 0.25, -0.433) / 0.5 = (0, 0.5, -0.866).
    const Case cases[] = {
        {{0, 5, 10}, {0, -1, 0}, "Sphere", 4.0f, {0, 1, 0}, kEps},
        {{0, 0, 0}, {0, 0, 1}, "Sphere", 9.0f, {0, 0, -1}, kEps},
        {{10, 5, 10}, {0, -1, 0}, "Capsule", 3.5f, {0, 1, 0}, kEps},
        {{10, 0, 5}, {0, 0, 1}, "Capsule", 4.5f, {0, 0, -1}, kEps},
        {{10, 1.25f, 5}, {0, 0, 1}, "Capsule", 5.0f - std::sqrt(0.25f - 0.0625f), {0, 0.5f, -0.866f}, 1e-4f},
        {{20, 5, 10}, {0, -1, 0}, "Mesh", 5.0f, {0, 1, 0}, 1e-3f},
        {{30, 5, 10}, {0, -1, 0}, "Hull", 4.0f, {0, 1, 0}, 2e-2f},
        {{30, 0, 0}, {0, 0, 1}, "Hull", 8.0f, {0, 0, -1}, 2e-2f},  // scaled to 4 m deep
    };
    for (const Case& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(k.origin, k.direction, hit)) << k.name << " " << k.origin;
        EXPECT_EQ(hit.collider()->gameObject()->name(), k.name) << k.origin;
        EXPECT_NEAR(hit.distance, k.distance, k.tolerance) << k.name << " " << k.origin;
        // The length of the difference between two unit vectors: 0.05 allows them to be about 3
        // degrees apart.
        EXPECT_NEAR(Vector3::Distance(hit.normal, k.normal), 0.0f, 0.05f) << k.name << " " << k.origin;
    }
    // Same quad as the "Mesh" row, approached from below. A collider that accepted both sides
    // would report a hit after 5 m.
    EXPECT_FALSE(Physics::Raycast(Vector3(20, -5, 10), Vector3::up())) << "triangles are hit from the front only";
}

TEST_F(QueryTest, RaycastHonoursTheLayerMask) {
    // The three boxes are stacked under one ray, with tops at 0.5, -2.5 and -5.5. A layer left out
    // of the mask lets the ray through to the next box, so the name that is hit tells which layers
    // were seen.
    CreateStaticBox(Vector3(0, 0, 0), Vector3(1, 1, 1), false, 3, "Layer3");
    CreateStaticBox(Vector3(0, -3, 0), Vector3(1, 1, 1), false, 5, "Layer5");
    CreateStaticBox(Vector3(0, -6, 0), Vector3(1, 1, 1), false, 2, "IgnoreRaycast");
    struct Case {
        // One bit per layer: bit n admits layer n. With bits 5 and 3 both set the nearer box wins,
        // whichever bit is higher, and a mask of 0 admits nothing.
        int mask;
        // Null stands for a ray that must hit nothing.
        const char* expected;
    };
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, "Layer3"},
        {1 << 5, "Layer5"},
        {(1 << 5) | (1 << 3), "Layer3"},
        {1 << 2, "IgnoreRaycast"},                                           // only when asked for
        {Physics::kDefaultRaycastLayers & ~((1 << 3) | (1 << 5)), nullptr},  // the default leaves out layer 2
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit, 100, c.mask);
        if (c.expected) {
            ASSERT_TRUE(found) << c.mask;
            EXPECT_EQ(hit.collider()->gameObject()->name(), c.expected) << c.mask;
        } else {
            EXPECT_FALSE(found) << c.mask;
        }
    }
}

TEST_F(QueryTest, RaycastHitsTriggersOnlyWhenAsked) {
    // The trigger fills y -1 to 1 and the solid box -4 to -2, so a ray from above reaches the
    // solid one only when it passes through the trigger.
    CreateStaticBox(Vector3(0, 0, 0), Vector3(2, 2, 2), true, 0, "Trigger");
    CreateStaticBox(Vector3(0, -3, 0), Vector3(2, 2, 2), false, 0, "Solid");
    struct Case {
        QueryTriggerInteraction triggers;
        bool global;
        const char* expected;
    };
    // The first two rows pair an explicit choice with the opposite global setting, which shows
    // that the argument wins. The last two show that UseGlobal follows the setting.
    const Case cases[] = {
        {QueryTriggerInteraction::Collide, false, "Trigger"},
        {QueryTriggerInteraction::Ignore, true, "Solid"},
        {QueryTriggerInteraction::UseGlobal, true, "Trigger"},
        {QueryTriggerInteraction::UseGlobal, false, "Solid"},
    };
    for (const Case& c : cases) {
        // Set anew before every ray, so no row depends on the one before it.
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit, 100, Physics::kAllLayers, c.triggers));
        EXPECT_EQ(hit.collider()->gameObject()->name(), c.expected) << static_cast<int>(c.triggers) << c.global;
    }
}

TEST_F(QueryTest, OverlapBoxFindsTriggersWhenAskedInTheCallersBuffer) {
    CreateStaticBox(Vector3(0, 0, 0), Vector3(2, 2, 2), true, 10, "Finish");
    CreateStaticBox(Vector3(3, 0, 0), Vector3(2, 2, 2), false, 11, "Wall");
    // Room for a single collider, to see below what happens when more are found than fit.
    std::array<Collider*, 1> one{};
    // The second argument holds half extents: this box covers x -0.5 to 1.5, inside the reach of
    // "Finish" (-1 to 1) and short of "Wall" (2 to 4).
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0.5f, 0, 0), Vector3(1, 1, 1), one, Quaternion::identity(), 1 << 10,
                                          QueryTriggerInteraction::Collide),
              1);
    EXPECT_EQ(one[0]->gameObject()->name(), "Finish");
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(0.5f, 0, 0), Vector3(1, 1, 1), one, Quaternion::identity(), 1 << 10,
                                          QueryTriggerInteraction::Ignore),
              0);
    // A box over both finds both in instance-id order, and a short buffer keeps the first ones.
    std::array<Collider*, 4> four{};
    // Covers x 0.5 to 2.5 and so cuts both boxes. Without a mask or trigger argument, layers 10
    // and 11 and the trigger must all be included.
    ASSERT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1.5f, 0, 0), Vector3(1, 1, 1), four), 2);
    EXPECT_EQ(four[0]->gameObject()->name(), "Finish");
    EXPECT_EQ(four[1]->gameObject()->name(), "Wall");
    // The return value is the number of entries written, not the number of colliders touched: 1
    // here although two overlap. Callers can use it directly as the end of the valid part of their
    // buffer.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1.5f, 0, 0), Vector3(1, 1, 1), one), 1);
    EXPECT_EQ(one[0]->gameObject()->name(), "Finish");
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1.5f, 0, 0), Vector3(1, 1, 1), four, Quaternion::identity(), 1 << 11),
              1);
}

TEST_F(QueryTest, OverlapBoxIsOriented) {
    CreateStaticBox(Vector3(0, 0, 0), Vector3(1, 1, 1), true);
    std::array<Collider*, 1> one{};
    // A long thin box beside the cube: its AABB covers the cube when turned 45°, the box does not.
    const Vector3 half(3, 0.1f, 0.1f);
    // The centre is 1.2 * sqrt(2) = 1.7 m from the cube's, diagonally. Turned by 45° the long axis
    // runs along x + z = 2.4, about 1 m clear of the cube's corner at x + z = 1. Turned by -45° it
    // points at the cube's centre and, being 3 m long to each side, goes through it.
    const Vector3 beside(1.2f, 0, 1.2f);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(beside, half, one, Quaternion::Euler(0, 45, 0)), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(beside, half, one, Quaternion::Euler(0, -45, 0)), 1);
}

TEST_F(QueryTest, OverlapBoxTestsEveryShapeKind) {
    GameObject* sphere = GameObject::Create("Sphere");
    sphere->AddComponent<SphereCollider>()->SetRadius(1.0f);
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition(Vector3(10, 0, 0));
    capsule->AddComponent<CapsuleCollider>();  // radius 0.5, height 2 along Y
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->transform()->SetPosition(Vector3(20, 0, 0));
    // One triangle covering the half of the square where z >= x, so its bounding box also contains
    // an empty half.
    mesh->AddComponent<MeshCollider>()->SetMesh(std::vector<Vector3>{{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}},
                                                std::vector<int>{0, 1, 2});
    struct Case {
        Vector3 center;
        float half;
        int expected;
    };
    // First row: the box corner nearest the sphere is (0.6, 0.6), 0.85 from the centre, so it is
    // inside. Second row: the nearest corner is (0.8, 0.8, 0.8), at 1.39, so it is outside. Fourth
    // row: the cap centre is at y = 0.5 and the nearest box edge is 0.4 away in both x and y,
    // which makes 0.57 against a radius of 0.5.
    const Case cases[] = {
        {{0.8f, 0.8f, 0}, 0.2f, 1},        // box corner region near the sphere: inside its radius
        {{0.9f, 0.9f, 0.9f}, 0.1f, 0},     // in the sphere's bounding box but outside the sphere
        {{10, 0.95f, 0}, 0.1f, 1},         // capsule's upper cap
        {{10.45f, 0.95f, 0}, 0.05f, 0},    // beside the round cap, inside its bounding box
        {{20, 0.05f, 0}, 0.1f, 1},         // straddles the triangle
        {{21.5f, 0.05f, -1.5f}, 0.1f, 0},  // above the quad's missing half
    };
    for (const Case& c : cases) {
        // One slot more than any row expects, so a wrongly found second collider would show in the
        // count.
        std::array<Collider*, 2> found{};
        const Vector3 half(c.half, c.half, c.half);
        EXPECT_EQ(Physics::OverlapBoxNonAlloc(c.center, half, found), c.expected) << c.center;
    }
}

TEST_F(QueryTest, BatchResultsEqualSingleRaycasts) {
    test::CreateRoad(30);
    Rigidbody* car = test::CreateBox(Vector3(0, 1, 40), Vector3(2, 1, 4), 1000, test::kCarLayer);
    CreateStaticBox(Vector3(1, 0.5f, 80), Vector3(1, 1, 1), true, test::kRoadLayer, "RoadTrigger");
    test::Simulate(0.1f);
    // A fixed seed repeats the same rays on every run, so a failing index can be looked at again.
    Random::InitState(7);
    NativeArray<RaycastCommand> commands(300);
    NativeArray<RaycastHit> results(300);
    for (int i = 0; i < 290; ++i) {  // the last ten stay zero: no ray, no hit
        const Vector3 from(Random::Range(-6.0f, 6.0f), Random::Range(0.2f, 4.0f), Random::Range(-5.0f, 305.0f));
        // Steeply downwards and deliberately not of unit length: the batch has to normalise the
        // direction just as the single ray does, or the distances would differ.
        const Vector3 dir = Vector3(Random::Range(-0.5f, 0.5f), -1.0f, Random::Range(-0.5f, 0.5f));
        // Every third ray sees the road layer only and so passes through the car; the others can
        // hit anything, triggers included.
        const int mask = i % 3 == 0 ? (1 << test::kRoadLayer) : Physics::kAllLayers;
        commands[i] = RaycastCommand{from, dir, Random::Range(0.5f, 5.0f), mask};
    }
    // Complete has to come before the results are read, because until then the jobs may still be
    // writing into the span.
    RaycastCommand::ScheduleBatch(commands.AsSpan(), results.AsSpan(), 8).Complete();
    int hits = 0;
    for (int i = 0; i < commands.length(); ++i) {
        const RaycastCommand& c = commands[i];
        RaycastHit single;
        const bool found = Physics::Raycast(c.from, c.direction, single, c.distance, c.layerMask);
        const RaycastHit& batch = results[i];
        // Stops at the first disagreement on hit or miss. The comparisons below allow no
        // tolerance: a batched ray has to give the very same floats as a single one.
        ASSERT_EQ(found, batch.collider() != nullptr) << i;
        EXPECT_EQ(batch.collider(), single.collider()) << i;
        EXPECT_EQ(batch.distance, single.distance) << i;
        EXPECT_EQ(batch.point, single.point) << i;
        EXPECT_EQ(batch.normal, single.normal) << i;
        hits += found ? 1 : 0;
    }
    // Guards against an empty success: if nearly all 290 rays missed, the loop above would have
    // compared little more than blank hits.
    EXPECT_GT(hits, 100);
    // Index 295 is one of the untouched commands, which have no direction, no length and an empty
    // mask.
    EXPECT_EQ(results[295].distance, 0.0f);
    EXPECT_EQ(results[295].collider(), nullptr);
    EXPECT_NE(car, nullptr);
}

// Small batches share one walk of the static colliders for the region their rays stay in; each ray
// must still get exactly what it gets alone: near box edges, with masks and triggers, against a body,
// and when the region holds too many colliders for one walk.
TEST_F(QueryTest, SmallBatchesOfNearbyRaysEqualSingleRaycastsExactly) {
    test::CreateRoad(30);
    test::CreateBox(Vector3(0, 1, 40), Vector3(2, 1, 4), 1000, test::kCarLayer);
    CreateStaticBox(Vector3(1, 0.5f, 80), Vector3(1, 1, 1), true, test::kRoadLayer, "RoadTrigger");
    // One pebble per metre from z = 150 to 189, in a line that a single long ray can follow.
    for (int i = 0; i < 40; ++i) {  // more than one walk may hold
        CreateStaticBox(Vector3(-3, 0.25f, 150.0f + static_cast<float>(i)), Vector3(0.5f, 0.5f, 0.5f), false,
                        test::kRoadLayer, "Pebble");
    }
    test::Simulate(0.1f);
    Random::InitState(11);
    // The third point lies inside the trigger box, the fourth close to the car's end face at z =
    // 38, and the fifth 0.1 m above the top of a pebble.
    const Vector3 centres[] = {{0, 0.4f, 10}, {0, 0.4f, 30}, {1, 0.6f, 80}, {0, 1.2f, 38}, {-3, 0.6f, 160}};
    int hits = 0;
    for (const Vector3& centre : centres) {
        for (const bool triggers : {true, false}) {
            // ScheduleBatch gets no trigger argument, so this setting decides for it. It has to be
            // in place before the batch is scheduled.
            Physics::SetQueriesHitTriggers(triggers);
            NativeArray<RaycastCommand> commands(9);
            NativeArray<RaycastHit> results(9);
            for (int i = 0; i < 8; ++i) {  // the ninth stays zero: no ray, no hit
                const Vector3 dir(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 0.2f), Random::Range(-1.0f, 1.0f));
                const float length = centre.z > 100 ? 40.0f : 0.8f;  // the pebbles' ray crosses all of them
                const int mask = i % 3 == 0 ? (1 << test::kRoadLayer) : Physics::kAllLayers;
                // Starts 0.4 m before the centre, so the ray passes through that point. With a
                // length of 0.8 it ends 0.4 m beyond, which keeps the eight rays within a small
                // region; the 40 m rays make the region large instead.
                commands[i] = RaycastCommand{centre - dir.normalized() * 0.4f, dir, length, mask};
            }
            RaycastCommand::ScheduleBatch(commands.AsSpan(), results.AsSpan(), 8).Complete();
            // The same rays through Physics, with triggers asked for explicitly the other way round.
            const QueryTriggerInteraction other =
                triggers ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
            NativeArray<RaycastHit> otherResults(9);
            // The argument contradicts the global setting on purpose: a batch that still read the
            // setting would differ here from the single rays given the same argument.
            Physics::Raycasts(commands.AsSpan(), otherResults.AsSpan(), other);
            for (int i = 0; i < commands.length(); ++i) {
                const RaycastCommand& c = commands[i];
                RaycastHit otherSingle;
                Physics::Raycast(c.from, c.direction, otherSingle, c.distance, c.layerMask, other);
                EXPECT_EQ(otherResults[i].collider(), otherSingle.collider()) << centre << " ray " << i;
                EXPECT_EQ(otherResults[i].distance, otherSingle.distance) << centre << " ray " << i;
                RaycastHit single;
                Physics::Raycast(c.from, c.direction, single, c.distance, c.layerMask);
                const RaycastHit& batch = results[i];
                EXPECT_EQ(batch.collider(), single.collider()) << centre << " ray " << i;
                // Compares the plain floats, so no tolerance can enter through Vector3's own
                // operator. A NaN in either result fails as well, since it is not equal to itself.
                EXPECT_TRUE(batch.distance == single.distance && batch.point.x == single.point.x &&
                            batch.point.y == single.point.y && batch.point.z == single.point.z &&
                            batch.normal.x == single.normal.x && batch.normal.y == single.normal.y &&
                            batch.normal.z == single.normal.z)
                    << centre << " ray " << i;
                hits += single.collider() ? 1 : 0;
            }
        }
    }
    // The inner loop ends with false, so the setting is put back for whatever runs next.
    Physics::SetQueriesHitTriggers(true);
    EXPECT_GT(hits, 15);
}

// A field of boxes built one by one along a strip, as a level is: solid boxes on two layers and
// triggers on a third, with distinct heights. Straight-down rays and axis-aligned overlap boxes have
// answers that follow from the boxes alone, whatever the index does.
TEST_F(QueryTest, QueriesOverAFieldOfBoxesFindWhatTheBoxesSay) {
    // A plain copy of what was built, from which the expected answers are computed without asking
    // the physics world.
    struct Box {
        Vector3 min, max;
        int layer;
        bool trigger;
        Collider* collider;
    };
    // Indexed by i % 3: kinds 0 and 1 are solid, kind 2 is a trigger, which gives 100 boxes on
    // each layer.
    constexpr int kLayers[] = {test::kRoadLayer, 11, 12};
    std::vector<Box> boxes;
    Random::InitState(11);
    for (int i = 0; i < 300; ++i) {
        const int kind = i % 3;
        const Vector3 centre(Random::Range(-6.0f, 6.0f), Random::Range(-2.0f, 2.0f), Random::Range(0.0f, 200.0f));
        const Vector3 size(Random::Range(0.5f, 3.0f), Random::Range(0.5f, 3.0f), Random::Range(0.5f, 12.0f));
        Collider* c = CreateStaticBox(centre, size, kind == 2, kLayers[kind]);
        // The boxes are not rotated, so centre plus and minus half the size are their exact world
        // bounds.
        boxes.push_back(Box{centre - size * 0.5f, centre + size * 0.5f, kLayers[kind], kind == 2, c});
    }
    struct Query {
        int mask;
        QueryTriggerInteraction triggers;
    };
    // Used in turn through i % 5, 80 times each. Layer 12 holds triggers only, so the third query
    // must never find anything.
    const Query queries[] = {
        {1 << test::kRoadLayer, QueryTriggerInteraction::Ignore},  // the wheels' rays
        {1 << 12, QueryTriggerInteraction::Collide},               // triggers only
        {1 << 12, QueryTriggerInteraction::Ignore},                // nothing
        {Physics::kAllLayers, QueryTriggerInteraction::Collide},
        {Physics::kAllLayers, QueryTriggerInteraction::Ignore},
    };
    // The filter rule in its simplest form: the layer's bit is in the mask, and a trigger counts
    // only when asked for.
    const auto accepted = [](const Box& b, const Query& q) {
        return (q.mask & (1 << b.layer)) != 0 && (!b.trigger || q.triggers == QueryTriggerInteraction::Collide);
    };
    int hits = 0;
    int overlaps = 0;
    for (int i = 0; i < 400; ++i) {
        const Query& q = queries[i % 5];
        // No box reaches above 2 + 1.5 = 3.5 or below -3.5, so a ray from y = 10 starts outside
        // all of them, and its 20 m pass every box below it.
        const Vector3 from(Random::Range(-7.0f, 7.0f), 10.0f, Random::Range(-5.0f, 205.0f));
        const Box* top = nullptr;
        for (const Box& b : boxes) {
            const bool under = from.x > b.min.x && from.x < b.max.x && from.z > b.min.z && from.z < b.max.z;
            // For a ray straight down the first hit is the accepted box with the highest top, so
            // distance need not be computed.
            if (under && accepted(b, q) && (!top || b.max.y > top->max.y)) {
                top = &b;
            }
        }
        RaycastHit hit;
        const bool found = Physics::Raycast(from, Vector3::down(), hit, 20.0f, q.mask, q.triggers);
        ASSERT_EQ(found, top != nullptr) << i;
        if (top) {
            EXPECT_EQ(hit.collider(), top->collider) << i;
            EXPECT_NEAR(hit.point.y, top->max.y, kEps) << i;
            ++hits;
        }

        const Vector3 centre(Random::Range(-7.0f, 7.0f), Random::Range(-3.0f, 3.0f), Random::Range(-5.0f, 205.0f));
        const Vector3 half(Random::Range(0.1f, 2.0f), Random::Range(0.1f, 2.0f), Random::Range(0.1f, 8.0f));
        std::vector<Collider*> expected;
        for (const Box& b : boxes) {
            const Vector3 lo = centre - half;
            const Vector3 hi = centre + half;
            // Two axis-aligned boxes overlap when their intervals overlap on all three axes; one
            // separated axis is enough to reject.
            const bool touches = lo.x < b.max.x && hi.x > b.min.x && lo.y < b.max.y && hi.y > b.min.y &&
                                 lo.z < b.max.z && hi.z > b.min.z;
            if (touches && accepted(b, q)) {
                expected.push_back(b.collider);
            }
        }
        // Must be larger than any expected set: results beyond 64 would be cut off and the
        // comparison would fail.
        std::array<Collider*, 64> found64{};
        const int count =
            Physics::OverlapBoxNonAlloc(centre, half, found64, Quaternion::identity(), q.mask, q.triggers);
        std::vector<Collider*> got(found64.begin(), found64.begin() + count);
        // Both lists are sorted by address, so only the set of colliders matters here, not the
        // order of discovery. A collider reported twice still fails, as the lengths differ.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << i;
        overlaps += count;
    }
    // Only four of the five queries can match, so at most 320 of the 400 rays hit; these floors
    // make sure that enough of them did.
    EXPECT_GT(hits, 100);
    EXPECT_GT(overlaps, 100);
}

// The index the queries walk is built once and then kept in step: each row changes the world after a
// first query and checks what a ray straight down onto the box finds with each mask.
TEST_F(QueryTest, QueriesSeeEveryChangeOfTheWorld) {
    struct Case {
        const char* change;
        std::function<void(BoxCollider*)> apply;
        bool hitOnLayer3;      // a ray for layer 3 (the box's layer at first), triggers included
        bool hitOnLayer5;      // a ray for layer 5
        bool hitSolidLayer3;   // a ray for layer 3 that ignores triggers
        bool hitMovedByThree;  // a ray for layer 3 three metres along +X
    };
    // For example, the "trigger" row keeps the box visible to a ray that collides with triggers
    // and hides it from one that ignores them, so only the first flag stays true.
    const Case cases[] = {
        {"nothing", [](BoxCollider*) {}, true, false, true, false},
        {"layer", [](BoxCollider* b) { b->gameObject()->SetLayer(5); }, false, true, false, false},
        {"disabled", [](BoxCollider* b) { b->SetEnabled(false); }, false, false, false, false},
        {"deactivated and back",
         [](BoxCollider* b) {
             b->gameObject()->SetActive(false);
             RaycastHit ignored;
             // A query while the object is inactive makes the index deal with the removal first;
             // otherwise switching off and on could cancel out unseen.
             Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), ignored);
             b->gameObject()->SetActive(true);
         },
         true, false, true, false},
        {"trigger", [](BoxCollider* b) { b->SetIsTrigger(true); }, true, false, false, false},
        {"moved", [](BoxCollider* b) { b->transform()->SetPosition(Vector3(3, 0, 0)); }, false, false, false, true},
        {"now part of a body", [](BoxCollider* b) { b->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true); },
         true, false, true, false},
        {"a body, moved by its transform",
         [](BoxCollider* b) {
             b->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
             RaycastHit ignored;
             // Lets a query see the box as part of a body before it moves, so the row tests the
             // update of a known body and not its first entry.
             Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), ignored);
             b->transform()->SetPosition(Vector3(3, 0, 0));
         },
         false, false, false, true},
    };
    for (const Case& c : cases) {
        // Every row needs a fresh world, because the change made by the row before would otherwise
        // still apply.
        ResetGlobalState();
        CreateStaticBox(Vector3(0, -5, 0), Vector3(20, 1, 20), false, 4, "Floor");  // on a layer no ray asks for
        BoxCollider* box = CreateStaticBox(Vector3(0, 0, 0), Vector3(1, 1, 1), false, 3, "Box");
        // Neighbours on the same layer, from z = 9.75 onwards, that none of the rays at z = 0 can
        // touch.
        for (int i = 0; i < 5; ++i) {
            CreateStaticBox(Vector3(0, 0, 10.0f + static_cast<float>(i)), Vector3(0.5f, 0.5f, 0.5f), true, 3);
        }
        RaycastHit hit;
        // This first query has to come before the change: without it the index might be built only
        // afterwards and be right without any update.
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit, 20, 1 << 3)) << c.change;
        c.apply(box);
        // Counts a hit only when it is on the box itself, so another collider in the way cannot
        // make a row pass.
        const auto hits = [&](float x, int mask, QueryTriggerInteraction triggers) {
            RaycastHit h;
            return Physics::Raycast(Vector3(x, 5, 0), Vector3::down(), h, 20, mask, triggers) && h.collider() == box;
        };
        EXPECT_EQ(hits(0, 1 << 3, QueryTriggerInteraction::Collide), c.hitOnLayer3) << c.change;
        EXPECT_EQ(hits(0, 1 << 5, QueryTriggerInteraction::Collide), c.hitOnLayer5) << c.change;
        EXPECT_EQ(hits(0, 1 << 3, QueryTriggerInteraction::Ignore), c.hitSolidLayer3) << c.change;
        EXPECT_EQ(hits(3, 1 << 3, QueryTriggerInteraction::Collide), c.hitMovedByThree) << c.change;
        std::array<Collider*, 4> found{};
        // The overlap asks the same question as the first ray, layer 3 at the origin with
        // triggers, so it shares that ray's expected flag.
        const int count = Physics::OverlapBoxNonAlloc(Vector3(0, 0, 0), Vector3(0.2f, 0.2f, 0.2f), found,
                                                      Quaternion::identity(), 1 << 3, QueryTriggerInteraction::Collide);
        EXPECT_EQ(count, c.hitOnLayer3 ? 1 : 0) << c.change;
    }
}

TEST_F(QueryTest, ScheduleBatchRejectsAShortResultBuffer) {
    NativeArray<RaycastCommand> commands(4);
    NativeArray<RaycastHit> results(3);
    // There is no Complete here: the exception has to come from the scheduling call itself, on the
    // caller's side, and not from a job.
    EXPECT_THROW(RaycastCommand::ScheduleBatch(commands.AsSpan(), results.AsSpan(), 1), std::invalid_argument);
    EXPECT_THROW(Physics::Raycasts(commands.AsSpan(), results.AsSpan()), std::invalid_argument);
}

TEST_F(QueryTest, MeshColliderRejectsBadTriangles) {
    auto* mesh = GameObject::Create("Mesh")->AddComponent<MeshCollider>();
    const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three ways to be refused: a count that is not a multiple of three, an index equal to the
    // number of vertices (0 to 2 are valid), and a negative index.
    EXPECT_THROW(mesh->SetMesh(vertices, std::vector<int>{0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh(vertices, std::vector<int>{0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(mesh->SetMesh(vertices, std::vector<int>{0, -1, 2}), std::invalid_argument);
    // Also shows that the refused calls left the collider usable.
    EXPECT_NO_THROW(mesh->SetMesh(vertices, std::vector<int>{0, 2, 1}));
}

TEST_F(QueryTest, ColliderBoundsFollowScaleAndRotation) {
    BoxCollider* box = CreateStaticBox(Vector3(1, 2, 3), Vector3(2, 2, 2));
    box->transform()->SetLocalScale(Vector3(2, 1, 1));
    // The centre is in local space and scales with the transform: 0.5 * 2 = 1 m, which moves the
    // world centre from x = 1 to 2, while the width grows from 2 to 4.
    box->SetCenter(Vector3(0.5f, 0, 0));
    Bounds b = box->bounds();
    EXPECT_NEAR(Vector3::Distance(b.center, Vector3(2, 2, 3)), 0.0f, kEps);
    EXPECT_NEAR(Vector3::Distance(b.size(), Vector3(4, 2, 2)), 0.0f, kEps);
    // A quarter turn about Y swaps the X and Z extents, so the 4 m side now lies along Z.
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    b = box->bounds();
    EXPECT_NEAR(Vector3::Distance(b.size(), Vector3(2, 2, 4)), 0.0f, kEps);
    // The scaled shape is what rays see.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 2, 10), Vector3::back(), hit));
    EXPECT_NEAR(hit.point.z, b.max().z, kEps);
    // A disabled collider reports empty bounds instead of its last ones, and rays pass through
    // where it stood.
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds().size(), Vector3::zero());
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 2, 10), Vector3::back(), hit));
}

}  // namespace
}  // namespace engine
