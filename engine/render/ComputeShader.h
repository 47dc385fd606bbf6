#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/memory/BlockPool.h"

namespace engine {

class ComputeShader;
class RenderTexture;

// A structured buffer: `count` elements of `stride` bytes, zero at creation. Kernels read and write
// it in place; uploads copy into it. Released buffers keep their size and hold no data.
class ComputeBuffer {
public:
    ComputeBuffer(int count, int stride);
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int count() const { return count_; }
    int stride() const { return stride_; }
    bool IsValid() const { return !bytes_.empty(); }

    // Uploads all elements from `data` (count × stride bytes).
    void SetData(const void* data);
    // Uploads `count` elements of `data` starting at `sourceStart` into the buffer at `bufferStart`;
    // a range outside either side throws std::out_of_range.
    void SetData(const void* data, int sourceStart, int bufferStart, int count, int sourceCount);
    void GetData(void* out) const;
    void Release();

    std::byte* data() { return bytes_.data(); }
    const std::byte* data() const { return bytes_.data(); }
    template <class T>
    T* As() {
        return reinterpret_cast<T*>(bytes_.data());
    }
    template <class T>
    const T* As() const {
        return reinterpret_cast<const T*>(bytes_.data());
    }

    // Bytes uploaded since creation (whole and partial uploads), for tests and statistics.
    std::int64_t uploadedBytes() const { return uploadedBytes_; }

private:
    int count_;
    int stride_;
    std::vector<std::byte> bytes_;
    std::int64_t uploadedBytes_ = 0;
};

// The thread group a kernel runs: its id and the work-group size the kernel declared.
struct ThreadGroup {
    int x = 0, y = 0, z = 0;
    int sizeX = 1, sizeY = 1, sizeZ = 1;

    // Calls fn(idX, idY, idZ) for every thread of the group, x fastest (dispatch thread ids).
    template <class F>
    void ForEachThread(F&& fn) const {
        for (int k = 0; k < sizeZ; ++k) {
            for (int j = 0; j < sizeY; ++j) {
                for (int i = 0; i < sizeX; ++i) {
                    fn(x * sizeX + i, y * sizeY + j, z * sizeZ + k);
                }
            }
        }
    }
};

// A kernel: C++ run once per thread group (it walks its threads itself, so per-group work such as
// picking what touches the group is done once). Groups run in any order and concurrently, each
// writing only its own outputs.
struct ComputeKernel {
    std::string name;
    int threadsX = 1, threadsY = 1, threadsZ = 1;  // the declared work-group size
    double nanosecondsPerThread = 20.0;            // cost hint: small dispatches stay on the caller
    void (*run)(const ComputeShader& shader, const ThreadGroup& group) = nullptr;
};

// A compute program: named kernels over parameters set by name. Programs are registered once by
// name (their kernels are C++: WebGL 2 has no compute, and headless runs need the results); each
// ComputeShader made from one keeps its own parameters. Dispatch runs the kernel on the job layer and
// marks the random-write textures it was given as written, so devices upload what shaders sample.
class ComputeShader {
public:
    static void Register(std::string name, std::vector<ComputeKernel> kernels);
    // A program of this name with empty parameters; nullptr for an unknown name.
    static std::unique_ptr<ComputeShader> Create(std::string_view name);

    const std::string& name() const { return name_; }
    // The kernel's index, or -1 (the engine raises; callers here check).
    int FindKernel(std::string_view kernelName) const;
    bool HasKernel(std::string_view kernelName) const { return FindKernel(kernelName) >= 0; }
    int kernelCount() const { return static_cast<int>(kernels_.size()); }
    void GetKernelThreadGroupSizes(int kernel, int& x, int& y, int& z) const;

    // By name or by property id (Shader::PropertyToID; per-step callers keep the ids).
    void SetInt(int id, int value) { ints_[id] = value; }
    void SetFloat(int id, float value) { floats_[id] = value; }
    void SetVector(int id, const Vector4& value) { vectors_[id] = value; }
    void SetMatrix(int id, const Matrix4x4& value) { matrices_[id] = value; }
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetBuffer(int kernel, std::string_view name, ComputeBuffer* buffer);
    void SetTexture(int kernel, std::string_view name, RenderTexture* texture);

    // Property ids come from Shader::PropertyToID; absent values read as zero (matrices as identity).
    int GetInt(int id) const;
    float GetFloat(int id) const;
    Vector4 GetVector(int id) const;
    Matrix4x4 GetMatrix(int id) const;
    ComputeBuffer* GetBuffer(int kernel, int id) const;
    // A destroyed texture reads as none.
    RenderTexture* GetTexture(int kernel, int id) const;

    // Runs the kernel over groupsX × groupsY × groupsZ groups and waits for it. An index out of range
    // throws std::out_of_range; no groups does nothing.
    void Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

    ComputeShader(std::string name, std::vector<ComputeKernel> kernels);

private:
    const ComputeKernel& Kernel(int kernel) const;

    std::string name_;
    std::vector<ComputeKernel> kernels_;
    std::map<int, int> ints_;
    // Pooled: a step sets its floats, which the first step of a race adds.
    std::map<int, float, std::less<>, PoolAllocator<std::pair<const int, float>>> floats_;
    std::map<int, Vector4> vectors_;
    std::map<int, Matrix4x4> matrices_;
    std::map<std::pair<int, int>, ComputeBuffer*> buffers_;  // (kernel, id)
    std::map<std::pair<int, int>, int> textures_;            // (kernel, id) -> texture instance id
};

}  // namespace engine
