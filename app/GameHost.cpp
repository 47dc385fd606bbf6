#include "app/GameHost.h"

#include <cstdio>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Backends.h"
#include "engine/core/MainLoop.h"
#include "engine/math/Random.h"

namespace app {

int RunGame(const CommandLine& options) {
    engine::ApplicationInfo info;
    info.persistentDataPath = options.dataDir;
    info.isEditor = options.editor;
    engine::Application::Configure(info);
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    }

    std::unique_ptr<engine::PlatformBackend> backend;
    if (options.headless) {
        backend = std::make_unique<engine::HeadlessBackend>();
    } else {
        backend = std::make_unique<engine::RealtimeBackend>();
    }
    std::printf("racer %s started (%s)\n", engine::Application::version().c_str(),
                options.headless ? "headless" : "real time");
    std::fflush(stdout);
    const int64_t frames = engine::MainLoop::Run(*backend, options.frames);
    std::printf("racer stopped after %lld frames\n", static_cast<long long>(frames));
    return 0;
}

}  // namespace app
