#pragma once

#include <array>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/GameLayer.h"

namespace game::testing {

// A wheel under `body` at `localPosition`, woken after its fields are set (as a template does).
inline WheelController* AddWheel(engine::Rigidbody* body, const engine::Vector3& localPosition,
                                 const WheelSuspensionSetting* setting, const Wheel& wheel = Wheel{},
                                 const std::string& name = "Wheel") {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    object->transform()->SetParent(body->transform(), false);
    object->transform()->SetLocalPosition(localPosition);
    auto* controller = object->AddComponent<WheelController>();
    controller->SetParentRigidbody(body);
    controller->Wheel() = wheel;
    controller->Suspension().suspensionSetting = setting;
    object->SetActive(true);
    return controller;
}

// A 1.2 t box body (2 x 0.8 x 4 m) on four wheels of radius 0.4, tuned as the shipped cars are.
struct WheeledBox {
    engine::Rigidbody* body = nullptr;
    std::array<WheelController*, 4> wheels{};
};

inline WheelSuspensionSetting CarLikeSuspension() {
    WheelSuspensionSetting s;
    s.springMaxLength = 0.5f;
    s.springMaxForce = 5500.0f;  // about 1.9 x a wheel's share of 1.2 t
    s.damperBumpForce = 55000.0f;
    s.damperReboundForce = 55000.0f;
    return s;
}

inline Wheel CarLikeWheel() {
    Wheel w;
    w.radius = 0.4f;
    w.raycastCount = 24;  // 8 rays, two of them vertical
    return w;
}

inline WheeledBox CreateWheeledBox(const engine::Vector3& position, const WheelSuspensionSetting* setting) {
    engine::GameObject* object = engine::GameObject::Create("WheeledBox");
    object->SetLayer(GameLayer::Car);
    object->transform()->SetPosition(position);
    object->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(2, 0.8f, 4));
    WheeledBox car;
    car.body = object->AddComponent<engine::Rigidbody>();
    car.body->SetMass(1200.0f);
    const engine::Vector3 mounts[4] = {
        {-0.9f, -0.2f, 1.4f}, {0.9f, -0.2f, 1.4f}, {-0.9f, -0.2f, -1.4f}, {0.9f, -0.2f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        car.wheels[i] = AddWheel(car.body, mounts[i], setting, CarLikeWheel(), "Wheel" + std::to_string(i));
    }
    return car;
}

}  // namespace game::testing
