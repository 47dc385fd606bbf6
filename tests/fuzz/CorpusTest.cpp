// Each fuzz target over its kept corpus once, so `make test` catches a regression on any input a
// fuzzing run found worth keeping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/GlobalState.h"
#include "fuzz/FuzzTargets.h"

namespace {

TEST(FuzzCorpusTest, EveryTargetTakesEveryInputOfItsCorpus) {
    const std::filesystem::path corpora = std::filesystem::path(RACER_SOURCE_DIR) / "tests/fuzz/corpus";
    for (const racer_fuzz::NamedTarget& target : racer_fuzz::kTargets) {
        int inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(corpora / target.name)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            target.run(bytes.data(), bytes.size());
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << target.name;
    }
    engine::ResetGlobalState();
}

}  // namespace
