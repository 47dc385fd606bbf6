#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/jobs/NativeArray.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"
#include "engine/memory/BlockPool.h"
#include "engine/scene/Behaviour.h"
#include "game/car/water/WaterRippleSink.h"
#include "game/effects/WaterRippleData.h"

namespace engine {
class ComputeBuffer;
class ComputeShader;
class RenderTexture;
}  // namespace engine

namespace game {

class OnQualityLevelChangedEventArgs;
struct QualityConfig;
struct RangeFloat;
struct WaterRippleComputeSetting;

// The ripple simulator shared by the shown water segments: a ring of ripple records aged every
// physics step by the update program and drawn by the texture program into a ripple texture that
// covers a rectangle of water centred on the player's car. It spawns at most one ripple per
// interval from the requests of floating vehicles, and sleeps after 5 s without any.
class WaterRippleCompute final : public engine::Behaviour, public IWaterRippleSink {
public:
    static constexpr float SleepAfterSeconds = 5.0f;

    using RippleData = game::RippleData;
    using AddRippleData = game::AddRippleData;

    bool IsInit() const { return isInit; }
    engine::RenderTexture* RippleRenderTexture() const { return rippleRenderTexture; }
    const engine::Matrix4x4& UVToWorldMatrix() const { return uvToWorldMatrix; }
    const WaterRippleComputeSetting* Setting() const { return setting; }
    int SpawnRippleIndex() const { return spawnRippleIndex; }
    float AddRippleTimer() const { return addRippleTimer; }
    float NotAddNewRippleTimer() const { return notAddNewRippleTimer; }
    std::size_t PendingRippleCount() const { return addedRippleDataBuffer.size(); }
    // The records as the kernels hold them; empty before Init.
    const RippleData* RippleRecords() const;
    int RippleRecordCount() const;
    // Physics steps in which the kernels ran (not asleep), for tests.
    int SimulatedSteps() const { return simulatedSteps; }

    // Needs the quality system's configuration to enable the water effect; otherwise stays
    // uninitialised and ignores requests.
    void Init();
    // Frees the GPU buffer, the texture and the records; the simulator stays uninitialised.
    void Release();
    void AddRipple(const engine::Vector3& position, const engine::Vector3& force) override;
    // One physics step of `deltaTime` seconds (FixedUpdate calls it).
    void Simulate(float deltaTime);

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void OnQualityLevelChanged(void* sender, OnQualityLevelChangedEventArgs& e);
    void UpdateUvToWorldMatrix();
    void SpawnRipple();
    float Draw(const RangeFloat& range);

    std::string rippleUpdateCS;  // compute program names
    std::string rippleTextureWriteCS;
    const WaterRippleComputeSetting* setting = nullptr;

    bool isInit = false;
    std::unique_ptr<engine::ComputeShader> updateProgram;
    std::unique_ptr<engine::ComputeShader> textureWriteProgram;
    std::unique_ptr<engine::ComputeBuffer> rippleDataBuffer;
    engine::NativeArray<RippleData> rippleDatas;
    int rippleDrawKernelIndex = 0;
    int spawnRippleIndex = 0;
    engine::RenderTexture* rippleRenderTexture = nullptr;
    float addRippleTimer = 0.0f;
    std::vector<AddRippleData, engine::PoolAllocator<AddRippleData>> addedRippleDataBuffer;
    engine::Matrix4x4 uvToWorldMatrix;
    float notAddNewRippleTimer = SleepAfterSeconds;
    bool subscribed = false;
    int simulatedSteps = 0;
    // Ripples draw from their own generator: the race's random sequence stays the same with them.
    engine::RandomGenerator random;
};

}  // namespace game
