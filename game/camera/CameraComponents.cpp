/*
 * Drives the race camera rig through three components that share the CameraEntity owning them.
 * CameraSwitcher raises one shot above the others and remembers it; the shake component asks it
 * for that shot and swaps the shot's noise profile for a time. FinishLineCamera hangs the dolly
 * track on the player's car, runs a tween along it and switches to the finish shot through the
 * rig. What a component starts or borrows, such as a subscription, a tween or the track's parent,
 * it gives back on detach.
 */
#include "game/camera/CameraComponents.h"

#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/SmoothPath.h"
#include "engine/vcam/VirtualCamera.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarEntity.h"
#include "game/core/Framework.h"
#include "game/events/CarEventArgs.h"

namespace game {

void CameraSwitcher::OnComponentAttach() {
    EntityComponentOf::OnComponentAttach();
    // A copy taken once: cameras added to the rig's list after this are not switched.
    allVirtualCameras = OwnerEntityType()->AllVirtualCameras();
}

void CameraSwitcher::OnComponentDetach() {
    EntityComponentOf::OnComponentDetach();
    currentActiveVCConfig = nullptr;
    allVirtualCameras.clear();
}

// The config becomes current only when its camera is found in the list; otherwise the listed
// cameras all drop to low priority and the current config stays as it was. A false flag leaves
// that target of the camera untouched.
void CameraSwitcher::SwitchToVirtualCameraConfig(VirtualCameraConfig* config, bool isFollow, bool isLookAt) {
    if (!config || config == currentActiveVCConfig) {
        return;
    }
    CarEntity* car = OwnerEntityType()->PlayerCar();
    // Without a car the target is null, so a requested look-at or follow is cleared, not left on
    // an old car.
    engine::Transform* target = car ? car->CameraLookAtPoint() : nullptr;
    for (engine::VirtualCamera* camera : allVirtualCameras) {
        if (!camera) {
            continue;
        }
        if (camera == config->VirtualCamera()) {
            camera->SetPriority(CameraEntity::VirtualCameraHighPriority);
            if (isLookAt) {
                camera->SetLookAt(target);
            }
            if (isFollow) {
                camera->SetFollow(target);
            }
            if (engine::CameraBrain* brain = OwnerEntityType()->TavrinBrain()) {
                brain->defaultBlend = {config->BlendStyle(), config->BlendTime()};
            }
            currentActiveVCConfig = config;
        } else {
            camera->SetPriority(CameraEntity::VirtualCameraLowPriority);
        }
    }
}

// Sets both targets whatever flags the last switch was given, and clears both when there is no
// car.
void CameraSwitcher::UpdateTarget() {
    if (!currentActiveVCConfig || !currentActiveVCConfig->VirtualCamera()) {
        return;
    }
    CarEntity* car = OwnerEntityType()->PlayerCar();
    engine::Transform* root = car ? car->transform() : nullptr;
    currentActiveVCConfig->VirtualCamera()->SetLookAt(root);
    currentActiveVCConfig->VirtualCamera()->SetFollow(root);
}

void CarChangeCameraShake::OnComponentAttach() {
    EntityComponentOf::OnComponentAttach();
    // Kept so that detach can tell whether this same bus is still the framework's.
    subscribedBus = Framework::EventComponent();
    if (subscribedBus) {
        subscribedBus->Subscribe(OnPlayerClickChangeCarEventArgs::UniqueId(), this,
                                 &CarChangeCameraShake::OnPlayerClickChangeCar);
    }
}

void CarChangeCameraShake::OnComponentDetach() {
    EntityComponentOf::OnComponentDetach();
    // The bus may have gone first at shutdown (its handle is then cleared).
    if (subscribedBus && subscribedBus == Framework::EventComponent()) {
        subscribedBus->Unsubscribe(OnPlayerClickChangeCarEventArgs::UniqueId(), this,
                                   &CarChangeCameraShake::OnPlayerClickChangeCar);
    }
    subscribedBus = nullptr;
}

// Null until a shot has been chosen, or when the rig has no switcher; callers then leave the noise
// alone but still run the timer.
engine::VirtualCamera* CarChangeCameraShake::CurrentCamera() const {
    auto* switcher = OwnerEntityType()->GetComponent<CameraSwitcher>(CameraSwitcher::UniqueId());
    VirtualCameraConfig* config = switcher ? switcher->CurrentActiveVCConfig() : nullptr;
    return config ? config->VirtualCamera() : nullptr;
}

void CarChangeCameraShake::OnPlayerClickChangeCar(void* /*sender*/, OnPlayerClickChangeCarEventArgs& e) {
    if (engine::VirtualCamera* camera = CurrentCamera()) {
        camera->noise.profile = OwnerEntityType()->ChangeCarNoise();
    }
    isShake = true;
    // A tap during a shake starts the time again: with 0.5 s, taps at 0 and 0.3 shake until just
    // past 0.8.
    timer = 0.0f;
    if (e.CarType() == CarType::Train) {
        isSpeicalCar = true;
    }
}

void CarChangeCameraShake::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    if (!isShake) {
        return;
    }
    timer += elapseSeconds;
    // Reaching the time exactly still counts as shaking: with 0.5 s and steps of 0.25, the shake
    // ends on the third step.
    if (timer <= OwnerEntityType()->ChangeCarShakeTime()) {
        return;
    }
    isShake = false;
    timer = 0.0f;
    engine::VirtualCamera* camera = CurrentCamera();
    if (camera) {
        camera->noise.profile = nullptr;
    }
    // The shake's noise is cleared first, then the steady one put in its place; the flag is used
    // up here, so the next shake starts without it.
    if (isSpeicalCar) {
        isSpeicalCar = false;
        if (camera) {
            camera->noise.profile = OwnerEntityType()->SpecialCarCurrentNoise();
        }
    }
}

void FinishLineCamera::OnComponentAttach() {
    EntityComponentOf::OnComponentAttach();
    // The track and path position are prepared before the shot gains priority. When the switch
    // takes effect, it replaces the look-at and follow targets set in SlowDown with the car's
    // look-at point.
    SlowDown();
    OwnerEntityType()->SwitchToVirtualCameraConfig(&OwnerEntityType()->FinishLineCamera(), true, true);
}

void FinishLineCamera::SlowDown() {
    CameraEntity* rig = OwnerEntityType();
    engine::VirtualCamera* camera = rig->FinishLineCamera().VirtualCamera();
    engine::SmoothPath* path = rig->FinishTavrinTrackedDolly();
    CarEntity* car = OwnerEntityType()->PlayerCar();
    if (!camera || !path || !car) {
        return;
    }
    // The size becomes an int before the subtraction, so an empty path gives -1 and not a huge
    // unsigned value; the clamp below turns that into 0. Four waypoints give a run from 3 down to
    // 0.
    const float last = static_cast<float>(static_cast<int>(path->waypoints.size()) - 1);
    path->transform()->SetParent(car->transform());
    // Set only once the track has been moved under the car; detach reads null as never moved.
    dollyObject = path->gameObject();
    path->transform()->SetLocalPosition(engine::Vector3::zero());
    path->transform()->SetLocalRotation(engine::Quaternion::identity());
    camera->body = engine::CameraBody::TrackedDolly;
    camera->path = path;
    camera->SetLookAt(car->transform());
    camera->SetFollow(nullptr);
    // The id is shared text, so a run still going under it is stopped before it can fight over the
    // path position.
    engine::Tweens::Kill(SlowDownTweenId);
    const float start = std::max(0.0f, last);
    engine::Tweens::To(
        [camera, start] {
            // The getter also writes, so the camera stands at the last waypoint as soon as the
            // tween reads its start value.
            camera->pathPosition = start;
            return start;
        },
        [camera](float value) { camera->pathPosition = value; }, 0.0f, rig->FinishTavrinTrackedDollyTime())
        .SetId(SlowDownTweenId)
        .SetUpdate(engine::UpdateType::Late);
}

// Puts the track back on the car's origin at each update, undoing any local offset or turn it
// picked up.
void FinishLineCamera::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (engine::SmoothPath* path = OwnerEntityType()->FinishTavrinTrackedDolly()) {
        path->transform()->SetLocalPosition(engine::Vector3::zero());
        path->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
}

void FinishLineCamera::OnComponentDetach() {
    EntityComponentOf::OnComponentDetach();
    // The tween's lambdas hold a raw camera pointer, so it must not outlive this component.
    engine::Tweens::Kill(SlowDownTweenId);
    engine::SmoothPath* path = OwnerEntityType()->FinishTavrinTrackedDolly();
    // A track that went under the car is touched only while its object is alive. It then returns
    // to the rig, so that destroying the car later does not take it along.
    if (path && (!dollyObject || engine::SceneRuntime::IsAlive(dollyObject))) {
        path->transform()->SetParent(OwnerEntityType()->transform());
    }
    dollyObject = nullptr;
}

}  // namespace game
