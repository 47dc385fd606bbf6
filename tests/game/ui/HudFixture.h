#pragma once

#include <any>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "framework/events/EventComponent.h"
#include "game/events/CarEventArgs.h"
#include "game/ui/UISystem.h"
#include "game/ui/UiTypes.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/CarTransformController.h"
#include "game/ui/hud/TransformCarSlot.h"
#include "tests/game/car/change/ChangeTestSupport.h"

namespace game::testing {

// A level of the shipped content (ChangeFixture) with the form system over it: the race forms
// load from the shipped templates and sprites. Records the HUD's change requests.
class HudFixture : public ChangeFixture {
protected:
    void SetUp() override {
        ChangeFixture::SetUp();
        RegisterUiTypes();
        ui = test::InstallUi(frameworkObject).ui;
        auto record = framework::EventComponent::Handler::Lambda(&requests, [this](void*, framework::BaseEventArgs& e) {
            requests.push_back(static_cast<OnPlayerClickChangeCarEventArgs&>(e).CarType());
        });
        eventBus->Subscribe(OnPlayerClickChangeCarEventArgs::UniqueId(), record);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        test::RemoveUi();
        ChangeFixture::TearDown();
    }

    // Opens the form and steps until it is open; null (and a failure) when it never opens.
    template <class T>
    T* Open(std::any userData = {}) {
        ui->OpenForm(T::UniqueId(), nullptr, std::move(userData));
        EXPECT_TRUE(StepUntil([&] { return ui->IsFormOpened(T::UniqueId()); }))
            << T::AssetName << " never opened: " << ::testing::PrintToString(errors);
        return ui->GetForm<T>(T::UniqueId());
    }
    // The HUD, once its row has every icon.
    BattleForm* OpenHud() {
        auto* hud = Open<BattleForm>();
        EXPECT_TRUE(hud && StepUntil([&] { return !hud->CarTransformMenu()->IsBuilding(); }));
        return hud;
    }
    std::vector<CarType> RowTypes(const BattleForm* hud) const {
        std::vector<CarType> types;
        for (const TransformCarSlot* slot : hud->CarTransformMenu()->CurrentCarTransformIcons()) {
            types.push_back(slot->IconCarType());
        }
        return types;
    }

    UISystem* ui = nullptr;
    std::vector<CarType> requests;  // delivered on the bus's update
};

}  // namespace game::testing
