/*
 * Shows the coin balance and flies reward coins into the counter. While open it listens for
 * balance changes on the event bus, and each one rewrites the number and makes it bounce. A burst
 * is held in pendingBurst until SettleBurst adds its coins to the save data and calls the caller
 * back. Landing, closing and starting another burst all lead to SettleBurst, so a reward is paid
 * once however the animation ends.
 */
#include "game/ui/forms/CommonForm.h"

#include <algorithm>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/EventComponent.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/events/GameStateEventArgs.h"
#include "game/services/sound/SoundUtility.h"
#include "game/ui/widgets/BurstItemAnimator.h"

namespace game {

// Defined here, where BurstItemAnimator is a complete type, as a unique_ptr needs in order to
// delete one.
CommonForm::CommonForm() = default;
CommonForm::~CommonForm() = default;

void CommonForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (coinCountText) {
        // Remembers the designed size before ShowCoin can shrink the text.
        coinCountFontSize = coinCountText->fontSize();
    }
    if (burstCoinTemplate) {
        burstCoinAnimator = std::make_unique<BurstItemAnimator>(burstCoinTemplate);
    }
}

void CommonForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    // The flag keeps subscribing and unsubscribing paired. Without a bus the balance is still
    // shown below, but it does not follow later changes.
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && !subscribed) {
        bus->Subscribe(OnCoinCountChangedEventArgs::UniqueId(), this, &CommonForm::OnCoinCountChanged);
        subscribed = true;
    }
    const GameDataSystem* data = GameDataSystem::Get();
    ShowCoin(data ? data->Coin() : 0);
}

void CommonForm::OnClose(bool isShutdown, const std::any& userData) {
    // Unsubscribing comes first, so coins paid out further down do not set off the counter's
    // bounce on a closing form.
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && subscribed) {
        bus->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), this, &CommonForm::OnCoinCountChanged);
    }
    subscribed = false;
    // The coins in flight are the player's: closing lands them at once.
    if (burstCoinAnimator) {
        burstCoinAnimator->Complete(true);
    }
    // Does nothing if the landing has already settled the burst. Otherwise it pays the coins, and
    // the callback is left out on shutdown.
    SettleBurst(!isShutdown);
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void CommonForm::OnDestroy() {
    // Covers a form destroyed while still subscribed: the bus would otherwise keep a pointer to a
    // dead object.
    if (subscribed) {
        if (framework::EventComponent* bus = Framework::EventComponent()) {
            bus->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), this, &CommonForm::OnCoinCountChanged);
        }
        subscribed = false;
    }
    if (burstCoinAnimator) {
        burstCoinAnimator->Complete(true);
        burstCoinAnimator->Dispose();
    }
}

void CommonForm::ShowCoin(std::int32_t coin) {
    if (!coinCountText) {
        return;
    }
    coinCountText->SetText(std::to_string(coin));
    // A long balance shrinks to its box instead of running over the coin icon.
    coinCountText->SetFontSize(coinCountFontSize);
    const auto* box = coinCountText->GetComponent<engine::RectTransform>();
    const float room = box ? box->rect().width : 0.0f;
    const float needed = coinCountText->PreferredSize().x;
    // Scales in proportion: at size 40 with 100 of room and 125 needed, the text becomes 32. A
    // missing or zero-width box leaves the size alone.
    if (room > 0.0f && needed > room) {
        coinCountText->SetFontSize(coinCountFontSize * room / needed);
    }
}

void CommonForm::OnCoinCountChanged(void* /*sender*/, OnCoinCountChangedEventArgs& e) {
    ShowCoin(e.Count());
    if (!coinCountText) {
        return;
    }
    engine::Transform* counter = coinCountText->transform();
    // Changes can come faster than the bounce lasts, so the old tween is stopped before the scale
    // is set again.
    engine::Tweens::KillTarget(counter);
    counter->SetLocalScale(engine::Vector3::one() * scaleDownWhenCoinCountChanged);
    engine::DOScale(counter, 1.0f, scaleDurationWhenCoinCountChanged).SetEase(engine::Ease::OutBack);
}

// `coinCount` is the amount paid, while the field burstCoinCount sets how many coins fly: a reward
// of 500 looks the same as one of 5.
void CommonForm::BurstCoinAndDiamondAnimation(std::int32_t coinCount, std::int32_t /*diamondCount*/,
                                              const engine::Vector3& burstPoint, std::function<void()> onComplete) {
    // A running burst lands (and is paid) before the new one flies.
    if (burstCoinAnimator && !burstCoinAnimator->IsAnimationComplete()) {
        burstCoinAnimator->Complete(true);
    }
    SettleBurst(true);
    // Stored before checking whether anything can fly, so the instant path and the animated one
    // both pay through SettleBurst. A negative amount is stored as 0 and pays nothing, but its
    // callback still runs.
    pendingBurst = PendingBurst{std::max(coinCount, 0), std::move(onComplete)};
    if (coinCount <= 0 || !burstCoinAnimator || !burstCoinEndPoint) {
        SettleBurst(true);  // nothing to fly: pay at once
        return;
    }
    burstCoinAnimator->PlayAnimation(
        burstCoinCount, burstPoint, burstCoinStartSpawnRange, burstCoinStartControlPointRange,
        burstCoinEndPoint->transform()->position(), burstCoinEndRange, burstCoinEndControlPointRange, burstCoinAnimTime,
        burstCoinSpawnInterval, [this] { SettleBurst(true); },
        // Each coin clinks as it reaches the counter.
        [] { SoundUtility::Play(GameSound::CoinClink); });
}

// Pays and forgets the pending burst; with none pending it does nothing, so it can be called from
// several places.
void CommonForm::SettleBurst(bool notify) {
    if (!pendingBurst) {
        return;
    }
    // Moved out and cleared before anything else is called. If the callback starts a new burst, it
    // finds the slot empty and the old reward is not paid twice.
    PendingBurst burst = std::move(*pendingBurst);
    pendingBurst.reset();
    if (burst.coinCount > 0) {
        if (GameDataSystem* data = GameDataSystem::Get()) {
            data->IncreaseCoin(burst.coinCount);
        }
    }
    // Comes after the payment, so the callback runs once the coins have been handed over.
    if (notify && burst.onComplete) {
        burst.onComplete();
    }
}

// Lists what can be set in data. Running state such as `subscribed` and `pendingBurst` is left
// out.
void CommonForm::RegisterType() {
    engine::TypeRegistry::Register<CommonForm>("CommonForm")
        .Base<GameUIFormLogic>()
        .Field("coinCountText", &CommonForm::coinCountText)
        .Field("scaleDownWhenCoinCountChanged", &CommonForm::scaleDownWhenCoinCountChanged)
        .Field("scaleDurationWhenCoinCountChanged", &CommonForm::scaleDurationWhenCoinCountChanged)
        .Field("burstCoinTemplate", &CommonForm::burstCoinTemplate)
        .Field("burstCoinEndPoint", &CommonForm::burstCoinEndPoint)
        .Field("burstCoinCount", &CommonForm::burstCoinCount)
        .Field("burstCoinAnimTime", &CommonForm::burstCoinAnimTime)
        .Field("burstCoinSpawnInterval", &CommonForm::burstCoinSpawnInterval)
        .Field("burstCoinStartSpawnRange", &CommonForm::burstCoinStartSpawnRange)
        .Field("burstCoinStartControlPointRange", &CommonForm::burstCoinStartControlPointRange)
        .Field("burstCoinEndRange", &CommonForm::burstCoinEndRange)
        .Field("burstCoinEndControlPointRange", &CommonForm::burstCoinEndControlPointRange);
}

}  // namespace game
