#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/platform/SdlPlatform.h"

namespace engine {
namespace {

// Regression: with a window open, SIGTERM became a quit event that only a polled frame saw, so a
// level loading for minutes ignored it.
TEST(SdlPlatformDeathTest, ATerminationSignalIsNotTurnedIntoAWindowEvent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            WindowOptions options;
            options.width = 64;
            options.height = 64;
            options.hidden = true;
            SdlPlatform platform(options);
            std::raise(SIGTERM);
            std::_Exit(0);  // SDL's handler took the signal
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace engine
