// Physics benchmarks: the wheel ray batch over a road of 30 box segments, and whole physics steps
// of two ray-wheeled cars on that road. A counting global allocator reports allocations per step,
// which must be 0 in steady state.

#include <benchmark/benchmark.h>

#include <string>

#include "counting/CountingAllocator.h"
#include "engine/core/GlobalState.h"
#include "engine/jobs/NativeArray.h"
#include "engine/physics/RaycastCommand.h"
#include "support/PhysicsWorld.h"

namespace {

using engine::Quaternion;
using engine::RaycastCommand;
using engine::RaycastHit;
using engine::Vector3;

constexpr int kWheels = 8;
constexpr int kRays = test::TestWheels::kRaysPerWheel;

// Wheel centres of two cars standing on the road.
Vector3 WheelCentre(int wheel) {
    const float car = wheel < 4 ? 40.0f : 120.0f;
    const int w = wheel % 4;
    return Vector3(w % 2 == 0 ? -0.9f : 0.9f, 0.32f, car + (w < 2 ? 1.5f : -1.5f));
}

void FillFans(engine::NativeArray<RaycastCommand>& commands) {
    for (int w = 0; w < kWheels; ++w) {
        for (int i = 0; i < kRays; ++i) {
            const Vector3 d =
                Quaternion::AngleAxis(360.0f / kRays * static_cast<float>(i), Vector3::right()) * Vector3::forward();
            commands[w * kRays + i] = RaycastCommand{WheelCentre(w) - d * test::TestWheels::kRadius, d,
                                                     2 * test::TestWheels::kRadius, 1 << test::kRoadLayer};
        }
    }
}

// 72 rays (9-ray fans of 8 wheels) as one batch; reported per ray.
void BM_RayBatchPerRay(benchmark::State& state) {
    engine::ResetGlobalState();
    test::CreateRoad(30);
    engine::NativeArray<RaycastCommand> commands(kWheels * kRays);
    engine::NativeArray<RaycastHit> hits(kWheels * kRays);
    FillFans(commands);
    const int perJob = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RaycastCommand::ScheduleBatch(commands.AsSpan(), hits.AsSpan(), perJob).Complete();
        benchmark::DoNotOptimize(hits.data());
    }
    int grounded = 0;
    for (const RaycastHit& h : hits) {
        grounded += h.distance > 0 ? 1 : 0;
    }
    state.counters["rays"] = kWheels * kRays;
    state.counters["grounded"] = grounded;
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWheels * kRays,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::ResetGlobalState();
}
BENCHMARK(BM_RayBatchPerRay)->Arg(8)->Arg(72)->Unit(benchmark::kMicrosecond);

// The same 72 rays cast one by one on the main thread, for comparison.
void BM_SingleRaycastPerRay(benchmark::State& state) {
    engine::ResetGlobalState();
    test::CreateRoad(30);
    engine::NativeArray<RaycastCommand> commands(kWheels * kRays);
    FillFans(commands);
    for (auto _ : state) {
        for (const RaycastCommand& c : commands) {
            RaycastHit hit;
            benchmark::DoNotOptimize(engine::Physics::Raycast(c.from, c.direction, hit, c.distance, c.layerMask));
        }
    }
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWheels * kRays,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::ResetGlobalState();
}
BENCHMARK(BM_SingleRaycastPerRay)->Unit(benchmark::kMicrosecond);

// Keeps a car rolling along the road at about 15 m/s and moves it 240 m back near the end (both
// cars jump by the same distance, so they never meet).
class Drive final : public engine::Behaviour {
public:
    engine::Rigidbody* body = nullptr;

protected:
    void FixedUpdate() override {
        if (body->position().z > 280.0f) {
            body->SetPosition(body->position() - Vector3(0, 0, 240.0f));
        }
        const float speed = body->velocity().z;
        body->AddForce(Vector3(0, 0, (15.0f - speed) * 2000.0f));
    }
};

// Counts the trigger gates a car drives through.
class GateCounter final : public engine::Behaviour {
public:
    int entered = 0;

protected:
    void OnTriggerEnter(engine::Collider&) override { ++entered; }
};

// One whole frame with one fixed step: the cars' wheel batches (8 batches of 25 commands), the
// world step and the contact pass. Beside the cars, boxes rest on the road (collision contacts every
// step) and a trigger gate spans it (trigger enter, stay and exit each lap), so the contact path is
// measured too.
void BM_PhysicsStepTwoCars(benchmark::State& state) {
    engine::ResetGlobalState();
    test::CreateRoad(30);
    for (int i = 0; i < 6; ++i) {
        test::CreateBox(Vector3(3.2f, 0.5f, 30.0f + 40.0f * static_cast<float>(i)));
    }
    test::CreateStaticBox(Vector3(0, 1.5f, 150.0f), Vector3(8, 3, 1), true, 0, "Gate");
    for (int i = 0; i < 2; ++i) {
        test::TestCar car =
            test::CreateCar(Vector3(0, 1.4f, 20.0f + 40.0f * static_cast<float>(i)), "Car" + std::to_string(i));
        car.body->gameObject()->AddComponent<Drive>()->body = car.body;
        car.body->gameObject()->AddComponent<GateCounter>();
    }
    test::Simulate(3.0f);  // settle on the springs and warm every buffer
    const long before = counting::Allocations();
    for (auto _ : state) {
        test::Step(1);
    }
    const long allocated = counting::Allocations() - before;
    state.counters["allocs_per_step"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    // The cars must still be on their wheels for the numbers to mean anything.
    int gates = 0;
    for (const char* name : {"Car0", "Car1"}) {
        engine::GameObject* car = engine::GameObject::Find(name);
        const engine::Rigidbody* body = car->GetComponent<engine::Rigidbody>();
        if (body->position().y < 1.0f || body->position().y > 1.6f) {
            state.SkipWithError("a car left its wheels");
        }
        gates += car->GetComponent<GateCounter>()->entered;
    }
    state.counters["gates_passed"] = gates;
    engine::ResetGlobalState();
}
BENCHMARK(BM_PhysicsStepTwoCars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
