#include "engine/physics/RaycastCommand.h"

#include <stdexcept>
#include <string>

#include "engine/jobs/ParallelFor.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {
// What one ray costs against a level's road (the physics benchmark measures about 100 ns, a race
// with crops and walls about 150): a wheel's fan, or all wheels' together, stays on the calling thread.
constexpr double kNanosecondsPerRay = 150.0;
}  // namespace

JobHandle RaycastCommand::ScheduleBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results,
                                        int minCommandsPerJob) {
    if (results.size() < commands.size()) {
        throw std::invalid_argument("RaycastCommand.ScheduleBatch: results hold " + std::to_string(results.size()) +
                                    " hits for " + std::to_string(commands.size()) + " commands");
    }
    PhysicsScene& scene = PhysicsScene::Default();
    scene.PrepareQueries();
    const bool hitTriggers = scene.queriesHitTriggers();
    if (RunsOnCallingThread(static_cast<int>(commands.size()), minCommandsPerJob, kNanosecondsPerRay)) {
        scene.RaycastBatch(commands, results, hitTriggers);
        return JobHandle{};
    }
    const RaycastCommand* in = commands.data();
    RaycastHit* out = results.data();
    return ParallelFor::Schedule(
        static_cast<int>(commands.size()), minCommandsPerJob,
        [&scene, in, out, hitTriggers](int i) {
            const RaycastCommand& c = in[i];
            scene.RaycastConcurrent(c.from, c.direction, c.distance, c.layerMask, hitTriggers, out[i]);
        },
        kNanosecondsPerRay);
}

}  // namespace engine
