/*
 * Checks the pooled event arguments used by the game. An event is taken from the reference pool by
 * Create, travels through a pool or bus that returns it after delivery, and is then handed out
 * again by a later Create. The tests cover distinct ids, reuse of the instance, what each type
 * forgets when released, and typed handlers that ignore foreign events. Ids and pools are global,
 * so each test starts and ends with a reset.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "framework/events/EventComponent.h"
#include "framework/events/EventPool.h"
#include "framework/pool/ReferencePool.h"
#include "game/events/GameEvents.h"

namespace game {
namespace {

using framework::ReferencePool;

class GameEventsTest : public ::testing::Test {
protected:
    // The reuse test expects exactly one created instance, which holds only if no earlier test has
    // left events in the pool.
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }
};

template <class Event>
std::pair<int, int> IdOf() {
    // Reads the id both from the type and from an instance. The instance comes straight from the
    // pool and not from Create, so one helper fits events whatever payload they take.
    Event* e = ReferencePool::Acquire<Event>();
    const std::pair<int, int> ids{Event::UniqueId(), e->Id()};
    ReferencePool::Release(e);
    return ids;
}

template <class... Events>
std::vector<std::pair<int, int>> IdsOf() {
    // One pair for each type in the pack, in the order listed.
    return {IdOf<Events>()...};
}

// Payload types of other parts of the game are only pointed to; any address stands for one.
template <class T>
T* StandIn(int& storage) {
    // The result may be stored and compared but never dereferenced, because no object of that type
    // lives at the address.
    return reinterpret_cast<T*>(&storage);
}

TEST_F(GameEventsTest, EveryEventTypeHasItsOwnIdAndReportsIt) {
    const auto ids =
        IdsOf<OnCarReachNewTypeRoadEventArgs, OnCarReachNewTypeRoadInnerEventArgs, OnCarReachFinishLineEventArgs,
              OnPlayerClickChangeCarEventArgs, OnPlayerTouchDownEventArgs, OnCoinCountChangedEventArgs,
              OnGameFocusChangedEventArgs, OnFormOpenedEventArgs, OnQualityLevelChangedEventArgs, OnFormClosedEventArgs,
              OnRoadUnloadEventArgs, OnLevelRaceStartedEventArgs, OnUnlockCarFirstGuideEventArgs,
              OnPlayerCarStateChangeFastInnerEventArgs, OnPlayerCarStateChangeSlowInnerEventArgs,
              OnNpcCarChangeBestTypeInnerEventArgs>();
    std::set<int> distinct;
    for (const auto& [unique, reported] : ids) {
        EXPECT_EQ(unique, reported);
        distinct.insert(unique);
    }
    // A set drops repeats, so equal sizes mean that no two event types share an id.
    EXPECT_EQ(distinct.size(), ids.size());
}

TEST_F(GameEventsTest, CreateTakesTheInstanceTheChannelReturned) {
    // AllowNoHandler is needed because nothing subscribes here. FireNow delivers and releases the
    // event before it returns, so the next Create finds it in the pool.
    framework::EventPool<GameEventArgs> inner(framework::EventPoolMode::AllowNoHandler |
                                              framework::EventPoolMode::AllowMultiHandler);
    auto* first = OnCoinCountChangedEventArgs::Create(10);
    inner.FireNow(nullptr, first);
    auto* second = OnCoinCountChangedEventArgs::Create(20);
    // Comparing addresses is all that may be done with the first pointer now: it names the same
    // object, which already carries the new payload of 20.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Count(), 20);
    EXPECT_EQ(ReferencePool::CreatedCount<OnCoinCountChangedEventArgs>(), 1u);
    ReferencePool::Release(second);
}

// The state a pooled instance keeps once it has gone back to the pool.
TEST_F(GameEventsTest, ClearResetsOnlyWhatEachTypeDrops) {
    // Four separate ints give four different addresses, so a pointer that ended up in the wrong
    // field would be noticed.
    int storage[4] = {};
    CarEntity* car = StandIn<CarEntity>(storage[0]);
    RoadEntity* roadEntity = StandIn<RoadEntity>(storage[3]);
    GameUIFormLogic* form = StandIn<GameUIFormLogic>(storage[1]);
    const QualityConfig* config = StandIn<QualityConfig>(storage[2]);
    engine::PointerEventData touch;
    touch.pointerId = 3;

    auto* formOpened = OnFormOpenedEventArgs::Create(form, 42);
    auto* formClosed = OnFormClosedEventArgs::Create(42);
    auto* touchDown = OnPlayerTouchDownEventArgs::Create(touch, {540.0f, 960.0f});
    auto* quality = OnQualityLevelChangedEventArgs::Create(2, config);
    auto* road = OnCarReachNewTypeRoadEventArgs::Create(CarType::Tank);
    auto* innerRoad = OnCarReachNewTypeRoadInnerEventArgs::Create(CarType::Train, roadEntity);
    auto* finish = OnCarReachFinishLineEventArgs::Create(car);
    auto* click = OnPlayerClickChangeCarEventArgs::Create(CarType::Hovercraft);
    auto* coins = OnCoinCountChangedEventArgs::Create(120);
    auto* focus = OnGameFocusChangedEventArgs::Create(true);
    auto* unlock = OnUnlockCarFirstGuideEventArgs::Create(CarType::MudCar);
    // Checked before the release, so the null found afterwards is known to come from clearing and
    // not from a payload that was never stored.
    EXPECT_EQ(touchDown->PointerEventData()->pointerId, 3);
    // Releasing clears the events but does not delete them, so the typed pointers can still be
    // read below. Outside a test, an event must not be used once it has been released.
    for (framework::IReference* e : std::vector<framework::IReference*>{
             formOpened, formClosed, touchDown, quality, road, innerRoad, finish, click, coins, focus, unlock}) {
        ReferencePool::Release(e);
    }

    EXPECT_EQ(formOpened->OpenedForm(), nullptr);
    EXPECT_EQ(formOpened->OpenedFormType(), 0);
    EXPECT_EQ(formClosed->ClosedFormType(), 0);
    EXPECT_EQ(touchDown->PointerEventData(), nullptr);
    // Clearing is partial even within one type: the pointer is dropped while the plain size stays,
    // and the quality event likewise drops its config but keeps its level.
    EXPECT_FLOAT_EQ(touchDown->ControlPanelSize().y, 960.0f);
    EXPECT_EQ(quality->QualityConfig(), nullptr);
    EXPECT_EQ(quality->QualityLevel(), 2);
    // The others reset nothing: the last payload stays until Create overwrites it.
    EXPECT_EQ(road->RoadBestCarType(), CarType::Tank);
    EXPECT_EQ(innerRoad->RoadBestCarType(), CarType::Train);
    EXPECT_EQ(innerRoad->Road(), roadEntity);
    // Create was called without a road here, so this null was there from the start and is not the
    // work of clearing.
    EXPECT_EQ(road->Road(), nullptr);
    EXPECT_EQ(finish->CarEntity(), car);
    EXPECT_EQ(click->CarType(), CarType::Hovercraft);
    EXPECT_EQ(coins->Count(), 120);
    EXPECT_TRUE(focus->IsFocus());
    EXPECT_EQ(unlock->CarTypeToAdd(), CarType::MudCar);
}

// A form's coin display: its handler takes the concrete type and never sees other events.
struct CoinDisplay {
    std::vector<int> shown;
    void OnCoinCountChanged(void* /*sender*/, OnCoinCountChangedEventArgs& e) { shown.push_back(e.Count()); }
};

TEST_F(GameEventsTest, TypedHandlerOnTheBusSeesOnlyItsEvent) {
    auto* bus = engine::GameObject::Create("bus")->AddComponent<framework::EventComponent>();
    CoinDisplay display;
    // Subscribed under another event's id as well: arguments of the wrong type are ignored.
    bus->Subscribe(OnCoinCountChangedEventArgs::UniqueId(), &display, &CoinDisplay::OnCoinCountChanged);
    // The bus accepts this pairing and filters at delivery: the focus event reaches the
    // subscription but not the method, so only the 5 is shown.
    bus->Subscribe(OnGameFocusChangedEventArgs::UniqueId(), &display, &CoinDisplay::OnCoinCountChanged);
    bus->Fire(nullptr, OnCoinCountChangedEventArgs::Create(5));
    bus->Fire(nullptr, OnGameFocusChangedEventArgs::Create(false));
    // Fire only queues the events; they are delivered during a frame, so without this step nothing
    // would be shown yet.
    engine::MainLoop::Step(1);
    EXPECT_EQ(display.shown, (std::vector<int>{5}));
    // The subscription is found by the same object and method. Only the one under this id is
    // removed; the one under the focus id is separate.
    bus->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), &display, &CoinDisplay::OnCoinCountChanged);
    EXPECT_EQ(bus->Count(OnCoinCountChangedEventArgs::UniqueId()), 0);
}

}  // namespace
}  // namespace game
