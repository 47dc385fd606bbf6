/*
 * Runs a small kernel written in C++ through the compute shader interface and compares its output
 * with a plain loop. The fixture registers the kernel before each test and resets the global state
 * after it. A test binds a buffer and a grid size by name, Dispatch calls WriteIds with those
 * bindings, and GetData copies the cells back. The remaining tests cover failed lookups, index
 * checks, partial uploads and textures bound for random writes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Writes each thread's dispatch id (x + 1000 y + 1000000 z) into the cell it owns of a W x H x D grid
// given by "size"; threads past the grid write nothing.
void WriteIds(const ComputeShader& shader, const ThreadGroup& group) {
    static const int bufferId = Shader::PropertyToID("cells");
    static const int sizeId = Shader::PropertyToID("size");
    // Kernel 0 is WriteIds itself, the sole kernel the fixture registers.
    ComputeBuffer* buffer = shader.GetBuffer(0, bufferId);
    const Vector4 size = shader.GetVector(sizeId);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y), d = static_cast<int>(size.z);
    int* cells = buffer->As<int>();
    group.ForEachThread([&](int x, int y, int z) {
        // Dispatches come in whole groups, so threads beyond the grid do arrive. In a grid 5 wide,
        // x = 5 of row 0 would otherwise overwrite the first cell of row 1.
        if (x < w && y < h && z < d) {
            cells[(z * h + y) * w + x] = x + 1000 * y + 1000000 * z;
        }
    });
}

class ComputeShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComputeKernel kernel;
        kernel.name = "WriteIds";
        kernel.threadsX = 8;
        kernel.threadsY = 4;
        kernel.threadsZ = 2;
        kernel.run = &WriteIds;
        ComputeShader::Register("Test/Ids", {kernel});
    }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(ComputeShaderTest, TheThreadGroupWalkCoversTheGridAsAPlainLoopDoes) {
    // Small grids stay on the calling thread; the large one is spread over the workers.
    for (const auto& [w, h, d] : {std::tuple{5, 3, 1}, std::tuple{17, 9, 3}, std::tuple{300, 200, 4}}) {
        auto shader = ComputeShader::Create("Test/Ids");
        ASSERT_NE(shader, nullptr);
        const int kernel = shader->FindKernel("WriteIds");
        ASSERT_EQ(kernel, 0);
        int tx = 0, ty = 0, tz = 0;
        shader->GetKernelThreadGroupSizes(kernel, tx, ty, tz);
        ComputeBuffer cells(w * h * d, static_cast<int>(sizeof(int)));
        shader->SetBuffer(kernel, "cells", &cells);
        shader->SetVector("size", {static_cast<float>(w), static_cast<float>(h), static_cast<float>(d), 0.0f});
        // The group counts round up so that the last partial group still runs: 17 x 9 x 3 with
        // groups of 8 x 4 x 2 takes 3 x 3 x 2 groups.
        shader->Dispatch(kernel, (w + tx - 1) / tx, (h + ty - 1) / ty, (d + tz - 1) / tz);

        std::vector<int> expected;
        for (int z = 0; z < d; ++z) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // With x innermost, this order matches the index WriteIds computes. Both w and
                    // h stay below 1000, so no two cells expect the same value.
                    expected.push_back(x + 1000 * y + 1000000 * z);
                }
            }
        }
        std::vector<int> actual(expected.size());
        cells.GetData(actual.data());
        EXPECT_EQ(actual, expected) << w << "x" << h << "x" << d;
    }
}

TEST_F(ComputeShaderTest, UnknownNamesAndKernelsAreAnsweredAndBadIndicesThrow) {
    EXPECT_EQ(ComputeShader::Create("Test/Missing"), nullptr);
    auto shader = ComputeShader::Create("Test/Ids");
    EXPECT_EQ(shader->FindKernel("Nope"), -1);
    // One kernel is registered, so index 1 is already past the end.
    EXPECT_THROW(shader->Dispatch(1, 1, 1, 1), std::out_of_range);
    EXPECT_THROW(shader->SetBuffer(3, "cells", nullptr), std::out_of_range);
    shader->Dispatch(0, 0, 1, 1);  // no groups: nothing runs, the missing buffer is never read
}

TEST_F(ComputeShaderTest, PartialUploadsWriteOnlyTheirRangeAndRejectRangesOutside) {
    ComputeBuffer buffer(4, static_cast<int>(sizeof(float) * 2));
    const float source[6] = {1, 2, 3, 4, 5, 6};
    buffer.SetData(source, 1, 2, 2, 3);  // elements 1 and 2 of the source into slots 2 and 3
    float out[8] = {};
    buffer.GetData(out);
    EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{0, 0, 0, 0, 3, 4, 5, 6}));
    // Two elements of 8 bytes each: the count covers the range written, not the whole buffer.
    EXPECT_EQ(buffer.uploadedBytes(), 16);
    // Slots 3 and 4 are asked for, but the buffer ends at slot 3.
    EXPECT_THROW(buffer.SetData(source, 0, 3, 2, 3), std::out_of_range);
    // Here the source is too short: elements 2 and 3 of an array of three.
    EXPECT_THROW(buffer.SetData(source, 2, 0, 2, 3), std::out_of_range);
    buffer.Release();
    EXPECT_FALSE(buffer.IsValid());
}

TEST_F(ComputeShaderTest, ADispatchMarksItsRandomWriteTexturesWrittenAndADestroyedOneReadsAsNone) {
    auto shader = ComputeShader::Create("Test/Ids");
    RenderTexture* texture = RenderTexture::New(4, 4, 0, RenderTextureFormat::ARGB32, RenderTextureReadWrite::Linear);
    texture->SetEnableRandomWrite(true);
    ComputeBuffer cells(1, 4);
    // WriteIds calls As on its buffer without a null check, so any dispatch that runs a group
    // needs one bound.
    shader->SetBuffer(0, "cells", &cells);
    shader->SetTexture(0, "target", texture);
    const std::uint64_t before = texture->texelVersion();
    shader->Dispatch(0, 1, 1, 1);
    // WriteIds never touches the texture, so the higher version comes from the dispatch having it
    // bound.
    EXPECT_GT(texture->texelVersion(), before);
    EXPECT_EQ(texture->randomWriteTexels().size(), 4u * 4u * 4u);
    RenderTexture::Destroy(texture);
    // The binding was not cleared by hand; the lookup must answer null instead of a pointer to the
    // destroyed texture.
    EXPECT_EQ(shader->GetTexture(0, Shader::PropertyToID("target")), nullptr);
}

}  // namespace
}  // namespace engine
