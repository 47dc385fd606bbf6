// The kernel's tick and the event bus allocate nothing in steady state. Every global allocation in
// this program is counted; each benchmark warms up first, then reports the allocations of the
// timed loop per frame in the counter "allocs_per_frame", which must be 0.

#include <benchmark/benchmark.h>

#include <utility>

#include "counting/CountingAllocator.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "framework/events/EventComponent.h"
#include "game/core/SystemBase.h"
#include "game/core/SystemEntry.h"
#include "game/events/GameStateEventArgs.h"

namespace {

constexpr int kSystems = 50;
constexpr int kEvents = 1000;
constexpr int kWarmUpFrames = 5;

float tickSink = 0.0f;

// Fifty system types, one system each, as the kernel allows.
template <int N>
class BenchSystem final : public game::SystemOf<BenchSystem<N>> {
protected:
    void OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) override { tickSink += elapseSeconds; }
};

template <int... N>
void CreateSystems(std::integer_sequence<int, N...>) {
    (game::SystemBase::Create<BenchSystem<N>>(), ...);
}

// A coin display: a handler that takes the concrete event type.
struct CoinListener {
    long long total = 0;
    void OnCoins(void* /*sender*/, game::OnCoinCountChangedEventArgs& e) { total += e.Count(); }
    void OnAny(void* /*sender*/, framework::BaseEventArgs& e) { total += e.Id(); }
};

void FireEvents(framework::EventComponent& bus, void* sender) {
    for (int i = 0; i < kEvents; ++i) {
        bus.Fire(sender, game::OnCoinCountChangedEventArgs::Create(i));
    }
}

// Fires the bus's events from inside the kernel's tick, as game systems do.
class FiringSystem final : public game::SystemOf<FiringSystem> {
public:
    explicit FiringSystem(framework::EventComponent* bus) : bus(bus) {}

protected:
    void OnUpdate(float, float) override { FireEvents(*bus, this); }

private:
    framework::EventComponent* bus;
};

game::SystemEntry* MakeKernel() {
    return engine::GameObject::Create("SystemEntry")->AddComponent<game::SystemEntry>();
}

framework::EventComponent* MakeBus(CoinListener& listener) {
    auto* bus = engine::GameObject::Create("EventComponent")->AddComponent<framework::EventComponent>();
    const int id = game::OnCoinCountChangedEventArgs::UniqueId();
    bus->Subscribe(id, &listener, &CoinListener::OnCoins);
    bus->Subscribe(id, &listener, &CoinListener::OnAny);
    return bus;
}

void ReportAllocations(benchmark::State& state, long before) {
    const auto counted = static_cast<double>(counting::Allocations() - before);
    state.counters["allocs_per_frame"] = benchmark::Counter(counted, benchmark::Counter::kAvgIterations);
}

void BM_KernelTick50Systems(benchmark::State& state) {
    engine::ResetGlobalState();
    game::SystemEntry* kernel = MakeKernel();
    CreateSystems(std::make_integer_sequence<int, kSystems>());
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine::BehaviourCalls::Update(*kernel);
    }
    const long before = counting::Allocations();
    for (auto _ : state) {
        engine::BehaviourCalls::Update(*kernel);
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(tickSink);
    engine::ResetGlobalState();
}
BENCHMARK(BM_KernelTick50Systems);

void BM_Bus1000EventsFiredAndDelivered(benchmark::State& state) {
    engine::ResetGlobalState();
    CoinListener listener;
    framework::EventComponent* bus = MakeBus(listener);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        FireEvents(*bus, nullptr);
        engine::BehaviourCalls::Update(*bus);
    }
    const long before = counting::Allocations();
    for (auto _ : state) {
        FireEvents(*bus, nullptr);
        engine::BehaviourCalls::Update(*bus);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kEvents);
    benchmark::DoNotOptimize(listener.total);
    engine::ResetGlobalState();
}
BENCHMARK(BM_Bus1000EventsFiredAndDelivered);

// A whole engine frame: 50 systems (one of them firing 1,000 events) and the bus delivering them
// on the next frame, through the main loop.
void BM_FrameWithKernelAndBus(benchmark::State& state) {
    engine::ResetGlobalState();
    CoinListener listener;
    framework::EventComponent* bus = MakeBus(listener);
    MakeKernel();
    CreateSystems(std::make_integer_sequence<int, kSystems - 1>());
    game::SystemBase::Create<FiringSystem>(bus);
    engine::MainLoop::Step(kWarmUpFrames);
    const long before = counting::Allocations();
    for (auto _ : state) {
        engine::MainLoop::Step(1);
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(listener.total);
    engine::ResetGlobalState();
}
BENCHMARK(BM_FrameWithKernelAndBus);

}  // namespace

BENCHMARK_MAIN();
