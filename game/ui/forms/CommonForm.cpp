#include "game/ui/forms/CommonForm.h"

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

CommonForm::CommonForm() = default;
CommonForm::~CommonForm() = default;

void CommonForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (burstCoinTemplate) {
        burstCoinAnimator = std::make_unique<BurstItemAnimator>(burstCoinTemplate);
    }
}

void CommonForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && !subscribed) {
        bus->Subscribe(OnCoinCountChangedEventArgs::UniqueId(), this, &CommonForm::OnCoinCountChanged);
        subscribed = true;
    }
    const GameDataSystem* data = GameDataSystem::Get();
    ShowCoin(data ? data->Coin() : 0);
}

void CommonForm::OnClose(bool isShutdown, const std::any& userData) {
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && subscribed) {
        bus->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), this, &CommonForm::OnCoinCountChanged);
    }
    subscribed = false;
    if (burstCoinAnimator) {
        burstCoinAnimator->Complete(false);
    }
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void CommonForm::OnDestroy() {
    if (subscribed) {
        if (framework::EventComponent* bus = Framework::EventComponent()) {
            bus->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), this, &CommonForm::OnCoinCountChanged);
        }
        subscribed = false;
    }
    if (burstCoinAnimator) {
        burstCoinAnimator->Dispose();
    }
}

void CommonForm::ShowCoin(std::int32_t coin) {
    if (coinCountText) {
        coinCountText->SetText(std::to_string(coin));
    }
}

void CommonForm::OnCoinCountChanged(void* /*sender*/, OnCoinCountChangedEventArgs& e) {
    ShowCoin(e.Count());
    if (!coinCountText) {
        return;
    }
    engine::Transform* counter = coinCountText->transform();
    engine::Tweens::KillTarget(counter);
    counter->SetLocalScale(engine::Vector3::one() * scaleDownWhenCoinCountChanged);
    engine::DOScale(counter, 1.0f, scaleDurationWhenCoinCountChanged).SetEase(engine::Ease::OutBack);
}

void CommonForm::BurstCoinAndDiamondAnimation(std::int32_t coinCount, std::int32_t /*diamondCount*/,
                                              const engine::Vector3& burstPoint, std::function<void()> onComplete) {
    if (coinCount <= 0 || !burstCoinAnimator || !burstCoinEndPoint) {
        if (coinCount > 0) {
            if (GameDataSystem* data = GameDataSystem::Get()) {
                data->IncreaseCoin(coinCount);  // nothing to fly: pay at once
            }
        }
        if (onComplete) {
            onComplete();
        }
        return;
    }
    burstCoinAnimator->PlayAnimation(
        burstCoinCount, burstPoint, burstCoinStartSpawnRange, burstCoinStartControlPointRange,
        burstCoinEndPoint->transform()->position(), burstCoinEndRange, burstCoinEndControlPointRange, burstCoinAnimTime,
        burstCoinSpawnInterval,
        [coinCount, onComplete = std::move(onComplete)] {
            if (GameDataSystem* data = GameDataSystem::Get()) {
                data->IncreaseCoin(coinCount);
            }
            if (onComplete) {
                onComplete();
            }
        },
        // Each coin clinks as it reaches the counter.
        [] { SoundUtility::Play(GameSound::CoinClink); });
}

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
