/*
 * Reads settings assets from short JSON texts through their registered types, then checks the
 * given values and the defaults that fill the rest. Each text sets a single field, so nearly every
 * number expected here is a default.
 */
#include <gtest/gtest.h>

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "game/car/CarCommonSetting.h"
#include "game/car/CarRegistration.h"
#include "game/car/wheels/WheelSuspensionSetting.h"
#include "game/data/settings/CarSetting.h"

namespace game {
namespace {

// Reads a settings asset of the registered type `name` from JSON, as the asset loader does.
template <class T>
T Read(const char* name, const char* json) {
    // Has to come before Find, which looks the type up by its registered name.
    RegisterCarTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
    EXPECT_NE(type, nullptr);
    auto asset = type->CreateSettingsAsset();
    engine::ReadContext context;
    type->Read(type->ObjectOf(asset.get()), engine::Json::parse(json), context, {"type"});
    // Returned by value, because the asset itself goes out of scope here.
    return *engine::AssetAs<T>(asset.get());
}

TEST(CarSettingsTest, NewSpeedSetsPushFullyFromStandstillAndFadeToNothingAtTheTarget) {
    const CarSetting setting = Read<CarSetting>("CarSetting", R"({"slowProperty": {"baseSpeed": 12}})");
    EXPECT_EQ(setting.SlowProperty().BaseSpeed(), 12.0f);
    // The JSON sets only the slow speed, so the fast set shows pure defaults.
    const CarSpeedProperty& fast = setting.FastProperty();
    EXPECT_EQ(fast.BaseSpeed(), 50.0f);
    EXPECT_EQ(fast.MAXTorqueForce(), 30000.0f);
    for (const engine::AnimationCurve* curve : {&fast.SpeedUpCurve(), &fast.SpeedDownCurve()}) {
        EXPECT_FLOAT_EQ(curve->Evaluate(0.0f), 1.0f);
        EXPECT_FLOAT_EQ(curve->Evaluate(0.25f), 0.75f);
        EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 0.0f);
    }
}

TEST(CarSettingsTest, CommonAndSuspensionSettingsKeepTheirDefaultsWhereTheAssetIsSilent) {
    const CarCommonSetting common =
        Read<CarCommonSetting>("CarCommonSetting", R"({"angularParameter": {"rollAngleLimit": 30}})");
    const CarAngularParameter& angular = common.AngularParameter();
    // Setting one nested field must leave its neighbours at their defaults.
    EXPECT_EQ(angular.RollAngleLimit(), 30.0f);
    EXPECT_EQ(angular.MAXPitchAngularSpeed(), 45.0f);
    EXPECT_EQ(angular.AngularVelocityDrag(), 1.0f);
    EXPECT_EQ(angular.PitchUpAngleLimited(), 60.0f);
    EXPECT_EQ(angular.PitchDownAngleLimited(), 60.0f);
    EXPECT_EQ(angular.AdjustForwardSpeed(), 10.0f);
    EXPECT_EQ(common.SinkInWaterGravityCancelRate(), 0.6f);

    const WheelSuspensionSetting wheel =
        Read<WheelSuspensionSetting>("WheelSuspensionSetting", R"({"springMaxForce": 6000})");
    EXPECT_EQ(wheel.SpringMaxForce(), 6000.0f);
    EXPECT_EQ(wheel.SpringMaxLength(), 0.5f);
    EXPECT_EQ(wheel.DamperBumpForce(), 4200.0f);
    EXPECT_EQ(wheel.DamperReboundForce(), 4400.0f);
    EXPECT_EQ(wheel.RecoilMaxSpeed(), 1.0f);
    EXPECT_EQ(wheel.RecoilDamp(), 5.0f);
    // The default curve returns its input, so 0.3 gives 0.3; a smoothstep would give about 0.22.
    EXPECT_FLOAT_EQ(wheel.SpringForceCurve().Evaluate(0.3f), 0.3f);
}

}  // namespace
}  // namespace game
