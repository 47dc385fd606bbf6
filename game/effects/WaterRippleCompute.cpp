/*
 * Simulates water ripples as a fixed ring of records that compute kernels age and draw into a
 * texture around the player's car. AddRipple only queues requests; each fixed step ages the
 * records, draws them when frames are shown, then turns at most one request into a record. Init
 * must succeed before any of this runs, and Release returns the object to the idle state. Both
 * kernels work on the same buffer, while a CPU array serves to fill in new records. Quality
 * changes, disabling and destruction all end in Release.
 */
#include "game/effects/WaterRippleCompute.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Transform.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/core/CommonUtility.h"
#include "game/core/Framework.h"
#include "game/core/Ranges.h"
#include "game/effects/RippleKernels.h"
#include "game/effects/WaterRippleComputeSetting.h"
#include "game/effects/WaterRoadElement.h"
#include "game/events/GameStateEventArgs.h"
#include "game/services/quality/QualitySystem.h"

namespace game {
namespace {

// These must equal the thread counts RippleKernels::Register gives its kernels; smaller groups
// there would leave records or texels untouched.
constexpr int kUpdateThreads = 512;
constexpr int kDrawThreadsX = 32;
constexpr int kDrawThreadsY = 16;

struct StepIds {
    int deltaTime = engine::Shader::PropertyToID("deltaTime");
    int thicknessIncreaseSpeed = engine::Shader::PropertyToID("thicknessIncreaseSpeed");
    int uvToWorldMatrix = engine::Shader::PropertyToID("uvToWorldMatrix");
    int minSeparateSpeed = engine::Shader::PropertyToID("minSeparateSpeed");
};

// Looked up once: a name longer than the short-string buffer would allocate on every step.
// Made at start-up, not at a race's first step.
const StepIds kStepIds;

const StepIds& Ids() {
    return kStepIds;
}

// Rounds up so that a partly filled last group still runs: 512 records need one group, 513 need
// two. The kernels skip the threads past the end.
int GroupsFor(int count, int threads) {
    return (count + threads - 1) / threads;
}

}  // namespace

// Points into the live buffer, so it must not be kept across Release. Null means there is no
// simulation, which RippleRecordCount reports as 0.
const WaterRippleCompute::RippleData* WaterRippleCompute::RippleRecords() const {
    return rippleDataBuffer && rippleDataBuffer->IsValid() ? rippleDataBuffer->As<RippleData>() : nullptr;
}

int WaterRippleCompute::RippleRecordCount() const {
    return RippleRecords() ? rippleDataBuffer->count() : 0;
}

void WaterRippleCompute::OnEnable() {
    IWaterRippleSink::SetCurrent(this);
    // The flag prevents a second subscription and tells OnDisable whether there is one to remove.
    // Without a bus it stays false, and the next enable tries again.
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && !subscribed) {
        bus->Subscribe(OnQualityLevelChangedEventArgs::UniqueId(), this, &WaterRippleCompute::OnQualityLevelChanged);
        subscribed = true;
    }
}

void WaterRippleCompute::OnDisable() {
    // Another simulator may have become the current sink since; only our own entry is cleared.
    if (IWaterRippleSink::Current() == this) {
        IWaterRippleSink::SetCurrent(nullptr);
    }
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && subscribed) {
        bus->Unsubscribe(OnQualityLevelChangedEventArgs::UniqueId(), this, &WaterRippleCompute::OnQualityLevelChanged);
    }
    subscribed = false;
    Release();
}

void WaterRippleCompute::OnDestroy() {
    Release();
    WaterRoadElement::ForgetRippleCompute(this);
}

// Every early return leaves isInit false, which makes AddRipple and Simulate do nothing. Enabling
// the component does not call this, so after a Release it has to be called again.
void WaterRippleCompute::Init() {
    const QualitySystem* quality = QualitySystem::Get();
    if (isInit || !setting || !quality || !quality->HasCurrentConfig() ||
        !QualitySystem::EnableWaterInteractEffect(quality->CurrentConfig())) {
        return;
    }
    RippleKernels::Register();
    updateProgram = engine::ComputeShader::Create(rippleUpdateCS);
    textureWriteProgram = engine::ComputeShader::Create(rippleTextureWriteCS);
    // Both programs or neither: ageing without drawing, or the reverse, is no use.
    if (!updateProgram || !textureWriteProgram) {
        updateProgram.reset();
        textureWriteProgram.reset();
        return;
    }
    // At least one record, since the spawn index is taken modulo this count.
    const int count = std::max(1, setting->MAXRippleCount());
    rippleDataBuffer = std::make_unique<engine::ComputeBuffer>(count, static_cast<int>(sizeof(RippleData)));
    rippleDatas = engine::NativeArray<RippleData>(count);
    rippleDataBuffer->SetData(rippleDatas.data());
    // Sharing one buffer lets the draw kernel see what the update kernel has just written, with no
    // copy between them.
    for (engine::ComputeShader* program : {updateProgram.get(), textureWriteProgram.get()}) {
        program->SetBuffer(0, "rippleDataBuffer", rippleDataBuffer.get());
        program->SetInt("bufferSize", count);
    }
    const int width = std::max(1, static_cast<int>(setting->TextureSize().x));
    const int height = std::max(1, static_cast<int>(setting->TextureSize().y));
    rippleRenderTexture = engine::RenderTexture::New(width, height, 0, engine::RenderTextureFormat::ARGB32,
                                                     engine::RenderTextureReadWrite::Linear);
    rippleRenderTexture->SetName("RippleTexture");
    // Must come before Create, and the draw kernel returns without writing to a texture that lacks
    // it.
    rippleRenderTexture->SetEnableRandomWrite(true);
    rippleRenderTexture->Create();
    textureWriteProgram->SetTexture(0, "rippleTexture", rippleRenderTexture);
    textureWriteProgram->SetVector("textureSize", {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f});
    rippleDrawKernelIndex = std::max(0, textureWriteProgram->FindKernel(RippleKernels::DrawKernel));
    // Until a player car is seen, the area is centred on the world's origin.
    const engine::Vector2 area = setting->RippleRenderAreaSize();
    // The shift by one half applies first, then the scale: with an area of 40 by 20, uv (0, 0)
    // lands at (-20, -10) and uv (1, 1) at (20, 10).
    uvToWorldMatrix =
        engine::Matrix4x4::Scale({area.x, 1.0f, area.y}) * engine::Matrix4x4::Translate({-0.5f, 0.0f, -0.5f});
    spawnRippleIndex = 0;
    addRippleTimer = 0.0f;
    addedRippleDataBuffer.clear();
    // Starts asleep: the first positive step passes the limit, so nothing is dispatched until
    // AddRipple sets the timer to zero.
    notAddNewRippleTimer = SleepAfterSeconds;
    isInit = true;
}

// Also runs on an object that was never initialised, hence the null check. Queued requests are
// dropped, and the programs go along with the buffer and texture they were bound to.
void WaterRippleCompute::Release() {
    isInit = false;
    if (rippleDataBuffer) {
        rippleDataBuffer->Release();
    }
    rippleDataBuffer.reset();
    CommonUtility::DestroyRenderTexture(rippleRenderTexture);
    rippleDatas.Dispose();
    addedRippleDataBuffer.clear();
    updateProgram.reset();
    textureWriteProgram.reset();
}

void WaterRippleCompute::OnQualityLevelChanged(void* /*sender*/, OnQualityLevelChangedEventArgs& e) {
    // Turning the effect off frees the simulation; turning it on again waits for a new simulator.
    if (isInit && (!e.QualityConfig() || !QualitySystem::EnableWaterInteractEffect(*e.QualityConfig()))) {
        Release();
    }
}

void WaterRippleCompute::AddRipple(const engine::Vector3& position, const engine::Vector3& force) {
    if (!isInit) {
        return;
    }
    addedRippleDataBuffer.push_back({position.x, position.y, position.z, force.x, force.y, force.z});
    // Wakes the simulation, or keeps it awake, even if this request is later passed over in favour
    // of another.
    notAddNewRippleTimer = 0.0f;
}

void WaterRippleCompute::FixedUpdate() {
    Simulate(engine::Time::fixedDeltaTime());
}

// Without a player car the last matrix stays in use. The rotation is the identity whichever way
// the car faces, because the draw kernel takes the area to be aligned with the world's axes. uv
// (0.5, 0.5) falls on the car; in an area 40 wide, u = 0.75 is 10 to its +X side.
void WaterRippleCompute::UpdateUvToWorldMatrix() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    const CarEntity* car = player ? player->CurrentActiveCar() : nullptr;
    if (!car) {
        return;
    }
    const engine::Vector2 area = setting->RippleRenderAreaSize();
    uvToWorldMatrix =
        engine::Matrix4x4::TRS(car->transform()->position(), engine::Quaternion::identity(), {area.x, 1.0f, area.y}) *
        engine::Matrix4x4::Translate({-0.5f, 0.0f, -0.5f});
}

void WaterRippleCompute::Simulate(float deltaTime) {
    if (!isInit) {
        return;
    }
    notAddNewRippleTimer += deltaTime;
    // After this long without a request the dispatches stop, and the records and the texture stay
    // as the last step left them.
    if (notAddNewRippleTimer > SleepAfterSeconds) {
        return;
    }
    ++simulatedSteps;
    UpdateUvToWorldMatrix();
    updateProgram->SetFloat(Ids().deltaTime, deltaTime);
    updateProgram->SetFloat(Ids().thicknessIncreaseSpeed, setting->ThicknessIncreaseSpeed());
    // Ageing comes before drawing so the picture shows this step's state. A ripple spawned at the
    // end of the step is first aged and drawn in the next.
    updateProgram->Dispatch(0, GroupsFor(rippleDataBuffer->count(), kUpdateThreads), 1, 1);
    // The texture only feeds the water's pictures: a headless race draws none and skips it.
    if (engine::Graphics::framesDrawn()) {
        textureWriteProgram->SetMatrix(Ids().uvToWorldMatrix, uvToWorldMatrix);
        textureWriteProgram->SetFloat(Ids().minSeparateSpeed, setting->MINSeparateSpeed());
        textureWriteProgram->Dispatch(rippleDrawKernelIndex, GroupsFor(rippleRenderTexture->width(), kDrawThreadsX),
                                      GroupsFor(rippleRenderTexture->height(), kDrawThreadsY), 1);
    }
    // The timer stops at one interval: requests after a quiet spell spawn at once, but never more
    // than one ripple per interval.
    addRippleTimer = std::min(addRippleTimer + deltaTime, setting->AddRippleMinInterval());
    if (addRippleTimer >= setting->AddRippleMinInterval() && !addedRippleDataBuffer.empty()) {
        // The timer was capped at the interval, so this leaves zero and the next spawn waits a
        // full interval.
        addRippleTimer -= setting->AddRippleMinInterval();
        SpawnRipple();
    }
}

float WaterRippleCompute::Draw(const RangeFloat& range) {
    return random.Range(range.min, range.max);
}

// Picks one queued request at random and discards the rest, so many requests within an interval
// still make one ripple. The queue must not be empty; Simulate checks that.
void WaterRippleCompute::SpawnRipple() {
    const AddRippleData& request = addedRippleDataBuffer[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(addedRippleDataBuffer.size())))];
    // The kernels changed the records since the last spawn: start from what they hold.
    RippleData& record = rippleDatas[spawnRippleIndex];
    const engine::Vector3 force(request.forceX, request.forceY, request.forceZ);
    const float magnitude = force.magnitude();
    // A force of (3, 0, 4) gives magnitude 5 and direction (0.6, 0, 0.8). A force near zero gets
    // no direction, which avoids dividing by zero.
    const engine::Vector3 direction = magnitude > 1e-5f ? force / magnitude : engine::Vector3::zero();
    // The values must follow the field order of RippleData. Braces evaluate from left to right, so
    // moving a field also changes which random draw it receives.
    record = RippleData{request.positionX,
                        request.positionY,
                        request.positionZ,
                        0.0f,
                        Draw(setting->FadeSpeedRange()),
                        Draw(setting->RippleThicknessRange()),
                        Draw(setting->ThicknessAttenuation()),
                        Draw(setting->RippleStrengthRange()),
                        direction.x,
                        direction.y,
                        direction.z,
                        magnitude,
                        Draw(setting->ForceAttenuation())};
    // Uploads this one record only; sending the whole array would overwrite the ageing the kernel
    // has done on the others.
    rippleDataBuffer->SetData(rippleDatas.data(), spawnRippleIndex, spawnRippleIndex, 1, rippleDatas.length());
    // The index wraps, so with 4 records the fifth ripple replaces the first, even if that one is
    // still visible.
    spawnRippleIndex = (spawnRippleIndex + 1) % rippleDataBuffer->count();
    // Has to stay last, as `request` refers into this list.
    addedRippleDataBuffer.clear();
}

void WaterRippleCompute::RegisterType() {
    // Init relies on these three fields being filled in; it creates the buffer, texture and
    // programs itself.
    engine::TypeRegistry::Register<WaterRippleCompute>("WaterRippleCompute")
        .Field("rippleUpdateCS", &WaterRippleCompute::rippleUpdateCS)
        .Field("rippleTextureWriteCS", &WaterRippleCompute::rippleTextureWriteCS)
        .Field("setting", &WaterRippleCompute::setting);
}

}  // namespace game
