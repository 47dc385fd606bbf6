/*
 * Runs compute kernels, which are plain C++ functions, on the CPU. Register puts a program's
 * kernels in a process-wide table, and Create copies them into a ComputeShader that holds its own
 * parameters. Callers set values, buffers and textures, then Dispatch splits the work into thread
 * groups and hands them to ParallelFor, where each group reads its inputs back through the
 * getters. Parameters must be set before Dispatch, because the groups read the same maps
 * concurrently.
 */
#include "engine/render/ComputeShader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "engine/jobs/ParallelFor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Programs are code, like shaders: they survive global resets.
std::unordered_map<std::string, std::vector<ComputeKernel>>& Programs() {
    // Built on the first call, so a Register made from another file's static initialiser finds the
    // table constructed.
    static std::unordered_map<std::string, std::vector<ComputeKernel>> programs;
    return programs;
}

// V comes from the fallback, so its type matters: passing 0 instead of 0.0f for a float map would
// cut 0.75 down to 0.
template <class Map, class V>
V ValueOr(const Map& values, int id, V fallback) {
    auto it = values.find(id);
    return it == values.end() ? fallback : it->second;
}

}  // namespace

// A negative count becomes 0 and a stride below 1 becomes 1. A buffer of 0 elements holds no
// bytes, so IsValid is false from the start.
ComputeBuffer::ComputeBuffer(int count, int stride) : count_(std::max(0, count)), stride_(std::max(1, stride)) {
    bytes_.assign(static_cast<std::size_t>(count_) * static_cast<std::size_t>(stride_), std::byte{0});
}

void ComputeBuffer::SetData(const void* data) {
    SetData(data, 0, 0, count_, count_);
}

void ComputeBuffer::SetData(const void* data, int sourceStart, int bufferStart, int count, int sourceCount) {
    // With 10 elements, bufferStart 8 and count 3 reach 11 and throw. A released or zero-element
    // buffer throws too, even for a count of 0.
    if (count < 0 || sourceStart < 0 || bufferStart < 0 || sourceStart + count > sourceCount ||
        bufferStart + count > count_ || !IsValid()) {
        throw std::out_of_range("ComputeBuffer::SetData: range outside the data or the buffer");
    }
    const std::size_t stride = static_cast<std::size_t>(stride_);
    std::memcpy(bytes_.data() + static_cast<std::size_t>(bufferStart) * stride,
                static_cast<const std::byte*>(data) + static_cast<std::size_t>(sourceStart) * stride,
                static_cast<std::size_t>(count) * stride);
    uploadedBytes_ += static_cast<std::int64_t>(count) * stride_;
}

// `out` needs room for count × stride bytes; after Release there are none left to copy.
void ComputeBuffer::GetData(void* out) const {
    std::memcpy(out, bytes_.data(), bytes_.size());
}

void ComputeBuffer::Release() {
    bytes_ = {};
}

void ComputeShader::Register(std::string name, std::vector<ComputeKernel> kernels) {
    // Registering a name again replaces its kernels for later Create calls; shaders made before
    // keep the copy they were built with.
    Programs()[std::move(name)] = std::move(kernels);
}

std::unique_ptr<ComputeShader> ComputeShader::Create(std::string_view name) {
    auto it = Programs().find(std::string(name));
    if (it == Programs().end()) {
        return nullptr;
    }
    return std::make_unique<ComputeShader>(it->first, it->second);
}

ComputeShader::ComputeShader(std::string name, std::vector<ComputeKernel> kernels)
    : name_(std::move(name)), kernels_(std::move(kernels)) {}

int ComputeShader::FindKernel(std::string_view kernelName) const {
    for (std::size_t i = 0; i < kernels_.size(); ++i) {
        if (kernels_[i].name == kernelName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const ComputeKernel& ComputeShader::Kernel(int kernel) const {
    if (kernel < 0 || kernel >= kernelCount()) {
        throw std::out_of_range("compute program " + name_ + " has no kernel " + std::to_string(kernel));
    }
    return kernels_[static_cast<std::size_t>(kernel)];
}

void ComputeShader::GetKernelThreadGroupSizes(int kernel, int& x, int& y, int& z) const {
    const ComputeKernel& k = Kernel(kernel);
    x = k.threadsX;
    y = k.threadsY;
    z = k.threadsZ;
}

void ComputeShader::SetInt(std::string_view name, int value) {
    ints_[Shader::PropertyToID(name)] = value;
}
void ComputeShader::SetFloat(std::string_view name, float value) {
    floats_[Shader::PropertyToID(name)] = value;
}
void ComputeShader::SetVector(std::string_view name, const Vector4& value) {
    vectors_[Shader::PropertyToID(name)] = value;
}
void ComputeShader::SetMatrix(std::string_view name, const Matrix4x4& value) {
    matrices_[Shader::PropertyToID(name)] = value;
}
void ComputeShader::SetBuffer(int kernel, std::string_view name, ComputeBuffer* buffer) {
    // Called for its range check alone, so a bad index throws here and not later in a dispatch.
    Kernel(kernel);
    buffers_[{kernel, Shader::PropertyToID(name)}] = buffer;
}
void ComputeShader::SetTexture(int kernel, std::string_view name, RenderTexture* texture) {
    Kernel(kernel);
    // The instance id is stored, not the pointer, so each use looks the texture up again. Buffers
    // are stored as raw pointers and must outlive the dispatches that read them.
    textures_[{kernel, Shader::PropertyToID(name)}] = texture ? texture->GetInstanceID() : 0;
}

int ComputeShader::GetInt(int id) const {
    return ValueOr(ints_, id, 0);
}
float ComputeShader::GetFloat(int id) const {
    return ValueOr(floats_, id, 0.0f);
}
Vector4 ComputeShader::GetVector(int id) const {
    return ValueOr(vectors_, id, Vector4());
}
Matrix4x4 ComputeShader::GetMatrix(int id) const {
    return ValueOr(matrices_, id, Matrix4x4::identity());
}
ComputeBuffer* ComputeShader::GetBuffer(int kernel, int id) const {
    auto it = buffers_.find({kernel, id});
    return it == buffers_.end() ? nullptr : it->second;
}
RenderTexture* ComputeShader::GetTexture(int kernel, int id) const {
    auto it = textures_.find({kernel, id});
    return it == textures_.end() ? nullptr : RenderTexture::Find(it->second);
}

void ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
    const ComputeKernel& k = Kernel(kernel);
    if (groupsX < 1 || groupsY < 1 || groupsZ < 1 || !k.run) {
        return;
    }
    // Random-write targets get their texels before the groups write them concurrently.
    for (const auto& [key, textureId] : textures_) {
        if (RenderTexture* texture = key.first == kernel ? RenderTexture::Find(textureId) : nullptr) {
            texture->randomWriteTexels();
        }
    }
    const int groups = groupsX * groupsY * groupsZ;
    // A work-group of 8 × 8 × 1 threads at 20 ns each gives 1280 ns per group.
    const double perGroup = k.nanosecondsPerThread * k.threadsX * k.threadsY * k.threadsZ;
    const ComputeShader& self = *this;
    ParallelFor::Run(
        groups, std::max(1, groups / 8),
        [&self, &k, groupsX, groupsY](int index) {
            ThreadGroup group;
            // Unpacks the flat index, x fastest. With groupsX 4 and groupsY 3, index 17 gives x =
            // 1, y = 4 % 3 = 1, z = 17 / 12 = 1, and 1 + 1·4 + 1·12 is 17 again.
            group.x = index % groupsX;
            group.y = (index / groupsX) % groupsY;
            group.z = index / (groupsX * groupsY);
            group.sizeX = k.threadsX;
            group.sizeY = k.threadsY;
            group.sizeZ = k.threadsZ;
            k.run(self, group);
        },
        perGroup);
    for (const auto& [key, textureId] : textures_) {
        if (RenderTexture* texture = key.first == kernel ? RenderTexture::Find(textureId) : nullptr) {
            texture->MarkTexelsWritten();
        }
    }
}

}  // namespace engine
