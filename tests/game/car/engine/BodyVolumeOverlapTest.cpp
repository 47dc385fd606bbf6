/*
 * Compares overlap queries made one by one with the same queries made while a
 * SharedBodyVolumeOverlaps object is alive, which must not change an answer. Each test first
 * records the plain answers, then opens the shared scope and asks again. The scope has to notice a
 * moved box by itself, but a change to the world must be announced through ForgetSharedOverlaps.
 * The last test goes past the shared capacity.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/physics/BoxCollider.h"
#include "game/car/engine/BodyVolumeOverlap.h"
#include "game/core/GameLayer.h"
#include "support/PhysicsWorld.h"

namespace game {
namespace {

using engine::Collider;
using engine::Vector3;

class BodyVolumeOverlapTest : public ::testing::Test {
protected:
    // The world is global state, so it is cleared before and after each test; a collider left over
    // from another test would turn up in the answers.
    void SetUp() override {
        engine::ResetGlobalState();
        engine::GameObject* object = engine::GameObject::Create("BodyVolume");
        object->transform()->SetPosition(Vector3(0, 1, 0));
        object->transform()->SetLocalScale(Vector3(2, 1, 4));
        volume = object->transform();
    }
    void TearDown() override { engine::ResetGlobalState(); }

    static Collider* Box(int layer, float z) {
        return test::CreateStaticBox(Vector3(0, 1, z), Vector3(1, 1, 1), true, layer);
    }
    // Every layer's answer, one query each.
    std::vector<std::vector<Collider*>> Answers(std::size_t room = 4) const {
        // The answers come in mask order: index 0 is the wall, 1 the crops, 2 the stop volume, 3
        // the banner and 4 the finish line. The assertions below use these positions.
        std::vector<std::vector<Collider*>> answers;
        for (const int mask : {GameLayerMask::Wall, GameLayerMask::Crop, GameLayerMask::StopVolume,
                               GameLayerMask::FinishRoadBanner, GameLayerMask::FinishLine}) {
            std::vector<Collider*> buffer(room);
            const std::span<Collider*> found = OverlapBodyVolume(volume, mask, buffer);
            // The hits are copied out because the buffer lives for one turn of the loop only.
            answers.emplace_back(found.begin(), found.end());
        }
        return answers;
    }

    engine::Transform* volume = nullptr;
};

TEST_F(BodyVolumeOverlapTest, ASharedStepAnswersEveryLayerAsItsOwnQueryAndFollowsTheBox) {
    Box(GameLayer::Crop, 1.5f);
    Collider* wall = Box(GameLayer::Wall, 1.0f);
    Box(GameLayer::Crop, -1.0f);
    Box(GameLayer::Crop, 0.0f);
    Box(GameLayer::FinishLine, 0.5f);
    Collider* stop = Box(GameLayer::StopVolume, 20.0f);
    Box(GameLayer::Crop, 21.0f);
    const auto alone = Answers();
    // Three crops overlap the box but there is room for two, so this records which two a plain
    // query keeps; the shared one must keep the same.
    const auto fewAlone = Answers(2);
    ASSERT_EQ(alone[0], std::vector<Collider*>{wall});
    // Guards the comparison: if the boxes missed the volume, empty answers would match empty
    // answers and prove nothing.
    ASSERT_EQ(alone[1].size(), 3u);
    {
        const SharedBodyVolumeOverlaps shared(volume);
        EXPECT_EQ(Answers(), alone);
        EXPECT_EQ(Answers(2), fewAlone);
        EXPECT_EQ(OverlapBodyVolume(volume, GameLayerMask::Wall), wall);
        // The box moves from z 0 to z 20 inside the scope. The old wall must drop out and the stop
        // volume come in without a call to ForgetSharedOverlaps.
        volume->SetPosition(Vector3(0, 1, 20));
        EXPECT_EQ(OverlapBodyVolume(volume, GameLayerMask::Wall), nullptr);
        EXPECT_EQ(OverlapBodyVolume(volume, GameLayerMask::StopVolume), stop);
        // What a component does about its answer may change the world: it says so, and the next
        // query asks again.
        Collider* newWall = Box(GameLayer::Wall, 19.5f);
        SharedBodyVolumeOverlaps::ForgetSharedOverlaps();
        EXPECT_EQ(OverlapBodyVolume(volume, GameLayerMask::Wall), newWall);
    }
    // Outside a step each query asks the physics: a change is seen at once.
    EXPECT_EQ(OverlapBodyVolume(volume, GameLayerMask::FinishRoadBanner), nullptr);
    Collider* banner = Box(GameLayer::FinishRoadBanner, 20.0f);
    EXPECT_EQ(OverlapBodyVolume(volume, GameLayerMask::FinishRoadBanner), banner);
}

TEST_F(BodyVolumeOverlapTest, MoreHitsThanTheSharedRoomAreAnsweredInFull) {
    std::vector<Collider*> crops;
    // Six more crops than the capacity, 0.04 apart so that they all still overlap the one box.
    for (std::size_t i = 0; i < SharedBodyVolumeOverlaps::kCapacity + 6; ++i) {
        crops.push_back(Box(GameLayer::Crop, -1.5f + 0.04f * static_cast<float>(i)));
    }
    Collider* wall = Box(GameLayer::Wall, 1.9f);
    // One place more than there are crops, so the caller's buffer is not what limits the answer.
    const auto alone = Answers(crops.size() + 1);
    ASSERT_EQ(alone[1].size(), crops.size());
    const SharedBodyVolumeOverlaps shared(volume);
    EXPECT_EQ(Answers(crops.size() + 1), alone);
    // The single-result form must find the wall too, although the crops alone exceed the shared
    // room.
    EXPECT_EQ(OverlapBodyVolume(volume, GameLayerMask::Wall), wall);
}

}  // namespace
}  // namespace game
