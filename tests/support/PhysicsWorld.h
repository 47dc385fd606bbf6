#pragma once

// The shared tiny physics world for tests and benchmarks: a floor, boxes and spheres, a straight road
// of box segments along +Z, and simple ray-wheeled cars. Header-only so that benchmarks, which do not
// link tests/support, can use it too.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/jobs/NativeArray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace test {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

// Layers the fixture uses.
constexpr int kRoadLayer = 7;
constexpr int kCarLayer = 8;

// A static box collider.
inline engine::BoxCollider* CreateStaticBox(const Vector3& center, const Vector3& size, bool trigger = false,
                                            int layer = 0, const std::string& name = "StaticBox") {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(center);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

// A static floor whose top face is at height `top`.
inline engine::BoxCollider* CreateFloor(float top = 0.0f, int layer = 0) {
    return CreateStaticBox(Vector3(0, top - 0.5f, 0), Vector3(200, 1, 200), false, layer, "Floor");
}

inline Rigidbody* CreateBox(const Vector3& position, const Vector3& size = Vector3::one(), float mass = 1.0f,
                            int layer = 0, const std::string& name = "Box") {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

inline Rigidbody* CreateSphere(const Vector3& position, float radius = 0.5f, float mass = 1.0f, int layer = 0,
                               const std::string& name = "Sphere") {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    object->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

// Runs whole frames of one fixed step each (frame time = the fixed step) for `seconds`.
inline void Simulate(float seconds) {
    const float step = engine::Time::fixedDeltaTime();
    const int frames = static_cast<int>(std::lround(seconds / step));
    engine::MainLoop::Step(frames, step);
}

// Runs `steps` frames of one fixed step each.
inline void Step(int steps = 1) {
    engine::MainLoop::Step(steps, engine::Time::fixedDeltaTime());
}

// A straight road along +Z: `segments` boxes of `length` metres, top face at y = 0.
inline std::vector<engine::BoxCollider*> CreateRoad(int segments = 30, float length = 10.0f, float width = 8.0f) {
    std::vector<engine::BoxCollider*> road;
    for (int i = 0; i < segments; ++i) {
        road.push_back(CreateStaticBox(Vector3(0, -0.5f, (static_cast<float>(i) + 0.5f) * length),
                                       Vector3(width, 1, length), false, kRoadLayer, "Road" + std::to_string(i)));
    }
    return road;
}

// Four ray-cast wheels carrying a box body, as the game's wheels do: each physics step every wheel
// casts a fan of rays across its disc as one batch and pushes the body up with a spring and damper.
class TestWheels final : public engine::Behaviour {
public:
    static constexpr int kWheels = 4;
    static constexpr int kRaysPerWheel = 9;
    static constexpr int kBufferSize = 25;  // the game's buffers are larger than the rays cast
    static constexpr float kRadius = 0.4f;
    static constexpr float kSpringLength = 0.5f;
    static constexpr float kSpringForce = 30000.0f;  // N at full compression
    static constexpr float kDamper = 3000.0f;        // N per m/s
    static constexpr float kRecoilSpeed = 1.0f;      // m/s while a wheel hangs free
    static constexpr float kSkin = 0.01f;            // m

    std::array<Vector3, kWheels> mounts{};  // in the body's frame
    Rigidbody* body = nullptr;
    int groundedRays = 0;

    TestWheels() {
        for (auto& buffer : commands) {
            buffer = engine::NativeArray<engine::RaycastCommand>(kBufferSize);
        }
        for (auto& buffer : hits) {
            buffer = engine::NativeArray<engine::RaycastHit>(kBufferSize);
        }
    }

protected:
    void FixedUpdate() override {
        groundedRays = 0;
        const Quaternion rotation = body->rotation();
        const Vector3 up = rotation * Vector3::up();
        const Vector3 forward = rotation * Vector3::forward();
        const Vector3 right = rotation * Vector3::right();
        for (int w = 0; w < kWheels; ++w) {
            const Vector3 root = body->position() + rotation * mounts[w];
            const Vector3 center = root - up * length[w];
            for (int i = 0; i < kRaysPerWheel; ++i) {
                const float angle = 360.0f / kRaysPerWheel * static_cast<float>(i);
                const Vector3 d = Quaternion::AngleAxis(angle, right) * forward;
                commands[w][i] = engine::RaycastCommand{center - d * kRadius, d, 2 * kRadius, 1 << kRoadLayer};
            }
            engine::RaycastCommand::ScheduleBatch(commands[w].AsSpan(), hits[w].AsSpan(), 8).Complete();
            ApplySpring(w, root, center, up);
        }
    }

private:
    void ApplySpring(int w, const Vector3& root, const Vector3& center, const Vector3& up) {
        float lowest = Mathf::Infinity;  // deepest ground point below the wheel centre
        for (const engine::RaycastHit& hit : hits[w]) {
            if (hit.distance > 0) {
                ++groundedRays;
                lowest = std::min(lowest, Vector3::Dot(hit.point - center, up));
            }
        }
        const float previous = length[w];
        const float dt = engine::Time::fixedDeltaTime();
        if (lowest == Mathf::Infinity) {
            length[w] = std::min(length[w] + kRecoilSpeed * dt, kSpringLength);  // hanging free
            return;
        }
        // Ground above the wheel's lowest point compresses the spring by that much; the skin keeps a
        // resting wheel just inside the ground so that it stays in contact.
        length[w] = std::clamp(length[w] - (lowest + kRadius) + kSkin, 0.0f, kSpringLength);
        const float compression = (kSpringLength - length[w]) / kSpringLength;
        const float force = std::max(0.0f, kSpringForce * compression - kDamper * (length[w] - previous) / dt);
        body->AddForceAtPosition(up * force, root);
    }

    using Mathf = engine::Mathf;
    std::array<engine::NativeArray<engine::RaycastCommand>, kWheels> commands;
    std::array<engine::NativeArray<engine::RaycastHit>, kWheels> hits;
    std::array<float, kWheels> length{kSpringLength, kSpringLength, kSpringLength, kSpringLength};
};

struct TestCar {
    Rigidbody* body = nullptr;
    TestWheels* wheels = nullptr;
};

// A 1 t box car (2 × 1 × 4 m) standing on its wheels at `position` (the body's centre).
inline TestCar CreateCar(const Vector3& position, const std::string& name = "Car") {
    Rigidbody* body = CreateBox(position, Vector3(2, 1, 4), 1000.0f, kCarLayer, name);
    auto* wheels = body->gameObject()->AddComponent<TestWheels>();
    wheels->body = body;
    wheels->mounts = {Vector3(-0.9f, -0.5f, 1.5f), Vector3(0.9f, -0.5f, 1.5f), Vector3(-0.9f, -0.5f, -1.5f),
                      Vector3(0.9f, -0.5f, -1.5f)};
    return TestCar{body, wheels};
}

}  // namespace test
