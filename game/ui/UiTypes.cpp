/*
 * Tells the type registry about the UI classes, under the string names that serialised data refers
 * to them by. The single function runs straight through: first the easing curves, then the base
 * form class and the widgets, then the forms grouped by where they appear. Most classes describe
 * themselves through their own static RegisterType, so this code only decides which types take
 * part and in what order. A new serialisable UI type has to be added to the list to become known
 * through this call.
 */
#include "game/ui/UiTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/ButtonClickEffect.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/UpgradeButton.h"
#include "game/ui/forms/UpgradeList.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/CarTransformController.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/ControlForm.h"
#include "game/ui/hud/CurrentLevelProcessUpdater.h"
#include "game/ui/hud/NoviceGuidanceForm.h"
#include "game/ui/hud/PerfectChangeCarForm.h"
#include "game/ui/hud/TransformCarSlot.h"
#include "game/ui/widgets/InputWidgets.h"
#include "game/ui/widgets/MoveInAndOutPanel.h"
#include "game/ui/widgets/ScrollListEnhancement.h"

namespace game {

// There is no guard flag, so a second call runs the whole list again. Being callable repeatedly
// therefore rests on each registration being repeatable, and any line added here must keep to
// that.
void RegisterUiTypes() {
    using engine::Ease;
    // Maps text to enum values: Linear plus ten curve families with an In, Out and InOut form
    // each, 31 pairs in all. The strings are data, not code: changing one would stop existing
    // assets that use the old spelling from matching, even though everything still compiles. A
    // curve added to Ease needs its own pair here before it can be named in data. The enum goes in
    // ahead of the classes, so it is already known when they list their fields.
    engine::TypeRegistry::RegisterEnum<Ease>("Ease", {{"Linear", Ease::Linear},
                                                      {"InSine", Ease::InSine},
                                                      {"OutSine", Ease::OutSine},
                                                      {"InOutSine", Ease::InOutSine},
                                                      {"InQuad", Ease::InQuad},
                                                      {"OutQuad", Ease::OutQuad},
                                                      {"InOutQuad", Ease::InOutQuad},
                                                      {"InCubic", Ease::InCubic},
                                                      {"OutCubic", Ease::OutCubic},
                                                      {"InOutCubic", Ease::InOutCubic},
                                                      {"InQuart", Ease::InQuart},
                                                      {"OutQuart", Ease::OutQuart},
                                                      {"InOutQuart", Ease::InOutQuart},
                                                      {"InQuint", Ease::InQuint},
                                                      {"OutQuint", Ease::OutQuint},
                                                      {"InOutQuint", Ease::InOutQuint},
                                                      {"InExpo", Ease::InExpo},
                                                      {"OutExpo", Ease::OutExpo},
                                                      {"InOutExpo", Ease::InOutExpo},
                                                      {"InCirc", Ease::InCirc},
                                                      {"OutCirc", Ease::OutCirc},
                                                      {"InOutCirc", Ease::InOutCirc},
                                                      {"InElastic", Ease::InElastic},
                                                      {"OutElastic", Ease::OutElastic},
                                                      {"InOutElastic", Ease::InOutElastic},
                                                      {"InBack", Ease::InBack},
                                                      {"OutBack", Ease::OutBack},
                                                      {"InOutBack", Ease::InOutBack},
                                                      {"InBounce", Ease::InBounce},
                                                      {"OutBounce", Ease::OutBounce},
                                                      {"InOutBounce", Ease::InOutBounce}});
    // Registered by name alone, with no base or fields listed, so it needs no RegisterType of its
    // own. Classes with private serialised members cannot be handled this way: AppScoreForm, for
    // one, has to take the addresses of its fields from inside the class.
    engine::TypeRegistry::Register<StaticUIElement>("StaticUIElement");
    // Kept ahead of the forms because they name it as their base: BlackForm, CommonForm and
    // AppScoreForm all register with .Base<GameUIFormLogic>().
    GameUIFormLogic::RegisterType();
    ScrollListEnhancement::RegisterType();
    MoveInAndOutPanel::RegisterType();
    UIGrayHandler::RegisterType();
    MultiClickInvoker::RegisterType();
    ToggleButton::RegisterType();
    ClickAudioPlayer::RegisterType();
    PropagateEventTrigger::RegisterType();
    RectTransformNotchAdapter::RegisterType();
    // The forms start here, after the shared widgets above.
    BlackForm::RegisterType();
    CommonForm::RegisterType();
    LoadingForm::RegisterType();
    // The race HUD and the guide prompt.
    TransformCarSlot::RegisterType();
    CarTransformController::RegisterType();
    CurrentLevelProcessUpdater::RegisterType();
    BattleForm::RegisterType();
    ControlForm::RegisterType();
    ChooseCarTypeForm::RegisterType();
    PerfectChangeCarForm::RegisterType();
    NoviceGuidanceForm::RegisterType();
    // Home and upgrades.
    HomeForm::RegisterType();
    UpgradeList::RegisterType();
    UpgradeButton::RegisterType();
    // Result screens.
    ButtonClickEffect::RegisterType();
    // ButtonClickEffect goes in just before the result screens. It is a plain struct with no base,
    // registered so that its scale and duration can be set in data like a component's fields.
    WinForm::RegisterType();
    LoseForm::RegisterType();
    WinNewCarUnlockingForm::RegisterType();
    // Listed like any other form although no game flow opens it, so its name and fields are known
    // to the registry all the same.
    AppScoreForm::RegisterType();
}

}  // namespace game
