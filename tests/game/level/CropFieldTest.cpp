/*
 * Checks how a crop field draws its plants: as one instanced request holding a matrix per plant,
 * or through the plants' own renderers when there are too many. The tests move a plant, call
 * OnRoadUpdate by hand, then read the matrix array and the pending requests in Graphics. Both the
 * drawn-frames switch and the main camera are global state that decides what an update does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/MaterialAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/CommonUtility.h"
#include "game/level/CropsBehaviour.h"
#include "game/level/CropsRoadElement.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using test::Json;

class CropFieldTest : public test::RaceWorld {
protected:
    // The camera hook and the mesh library outlive a test, so both are reset here; a hook left set
    // would hand the next test a camera from a scene already torn down.
    void TearDown() override {
        CameraLocator::mainCamera = nullptr;
        engine::MeshLibrary::Reset();
        RaceWorld::TearDown();
    }

    // Plants stand 1 m apart in rows of ten, so index 11 starts at (1, 0, 1). The material goes on
    // the shelf first because the field's JSON refers to it by path.
    CropsRoadElement* CreateField(int count) {
        shelf.AddAsset<engine::MaterialAsset>("Assets/Game/Material/Wheat.mat");
        return CreateCropField(
            count, [](int i) { return engine::Vector3(static_cast<float>(i % 10), 0, static_cast<float>(i / 10)); },
            [](const std::string& name) {
                return Json::array({{{"type", "MeshFilter"}},
                                    {{"type", "MeshRenderer"}},
                                    {{"type", "CropsBehaviour"}, {"meshRenderer", {{"path", name}}}}});
            },
            0, {{"instancedDrawMesh", "TestWheat"}, {"instancedDrawMaterial", "Assets/Game/Material/Wheat.mat"}});
    }
};

TEST_F(CropFieldTest, AFieldIsOneInstancedDrawPerFrameWithTheMatricesOfItsPlants) {
    engine::Graphics::SetRenderWithoutDevice(true);  // drawn frames, as in a window
    engine::MeshLibrary::Register("TestWheat", std::make_shared<engine::Mesh>("TestWheat"));
    CropsRoadElement* field = CreateField(12);
    ASSERT_TRUE(field->UseInstancedDraw());
    ASSERT_NE(field->ActualInstancedDrawMaterial(), nullptr);
    for (const CropsBehaviour* crop : field->Crops()) {
        EXPECT_FALSE(crop->MeshRenderer()->enabled()) << "the batch draws the plant";
    }
    // Index 11 is the last of the 12 plants. Multiplying the zero point by its matrix yields the
    // matrix's translation, which is where the plant is drawn.
    field->Crops()[11]->transform()->SetPosition(engine::Vector3(5, 0, 40));

    field->OnRoadUpdate(0.02f, 0.02f);  // no camera yet: matrices refresh, nothing is drawn
    EXPECT_EQ(field->DrawInstanceMatrixArray()[11].MultiplyPoint3x4(engine::Vector3::zero()),
              engine::Vector3(5, 0, 40));
    field->Crops()[11]->transform()->SetPosition(engine::Vector3(6, 0, 41));  // a kept matrix follows a move
    field->OnRoadUpdate(0.02f, 0.02f);
    EXPECT_EQ(field->DrawInstanceMatrixArray()[11].MultiplyPoint3x4(engine::Vector3::zero()),
              engine::Vector3(6, 0, 41));
    // Zero requests here means the single one counted below comes from the update that had a
    // camera.
    const std::size_t before = engine::Graphics::pendingRequests().size();
    EXPECT_EQ(before, 0u);

    // Being static, the pointer can be used in the lambda without a capture. It is assigned on its
    // own line because a static's initializer runs just once, while the camera is new on each run
    // of the test.
    static engine::Camera* camera = nullptr;
    camera = engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
    CameraLocator::mainCamera = [] { return camera; };
    field->OnRoadUpdate(0.02f, 0.02f);
    ASSERT_EQ(engine::Graphics::pendingRequests().size(), 1u);
    const engine::InstancedDrawRequest& request = engine::Graphics::pendingRequests().front();
    EXPECT_EQ(request.matrices.size(), 12u);
    EXPECT_EQ(request.material, field->ActualInstancedDrawMaterial());
}

TEST_F(CropFieldTest, AFieldInFramesNotDrawnNeitherRefreshesNorDraws) {
    engine::MeshLibrary::Register("TestWheat", std::make_shared<engine::Mesh>("TestWheat"));
    CropsRoadElement* field = CreateField(12);
    static engine::Camera* camera = nullptr;
    camera = engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
    CameraLocator::mainCamera = [] { return camera; };
    // Moved before any drawn frame, so a matrix that shows the new place must come from the later
    // update.
    field->Crops()[11]->transform()->SetPosition(engine::Vector3(5, 0, 40));
    field->OnRoadUpdate(0.02f, 0.02f);
    EXPECT_TRUE(engine::Graphics::pendingRequests().empty());

    engine::Graphics::SetRenderWithoutDevice(true);  // drawn from now on: the move made meanwhile shows
    field->OnRoadUpdate(0.02f, 0.02f);
    EXPECT_EQ(field->DrawInstanceMatrixArray()[11].MultiplyPoint3x4(engine::Vector3::zero()),
              engine::Vector3(5, 0, 40));
    EXPECT_EQ(engine::Graphics::pendingRequests().size(), 1u);
}

// 1023 plants is the most one batch takes, so 1024 is the smallest count that falls back. The
// matrix array then stays empty and the renderers stay enabled, or the plants would not be seen.
TEST_F(CropFieldTest, AFieldOfMoreThan1023PlantsKeepsThePlantsOwnRenderers) {
    CropsRoadElement* field = CreateField(1024);
    EXPECT_FALSE(field->UseInstancedDraw());
    EXPECT_TRUE(field->Crops().front()->MeshRenderer()->enabled());
    EXPECT_TRUE(field->DrawInstanceMatrixArray().empty());
}

}  // namespace
}  // namespace game
