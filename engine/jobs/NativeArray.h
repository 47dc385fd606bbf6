#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// A long-lived, fixed-length array of plain data handed to jobs and the physics layer. Created
// zero-cleared; freed by Dispose() (or at the latest by the destructor, so it never leaks). Move only.
// Element access is bounds-checked and throws std::out_of_range; data() gives unchecked access for
// hot loops.
template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "NativeArray holds plain data: memory is zero-cleared and copied bytewise");

public:
    NativeArray() = default;
    explicit NativeArray(int length) {
        if (length < 0) {
            throw std::invalid_argument("NativeArray length must be >= 0, got " + std::to_string(length));
        }
        if (length > 0) {
            data_ = static_cast<T*>(
                ::operator new (sizeof(T) * static_cast<std::size_t>(length), std::align_val_t{alignof(T)}));
            std::memset(static_cast<void*>(data_), 0, sizeof(T) * static_cast<std::size_t>(length));
        }
        length_ = length;
        created_ = true;
    }
    NativeArray(const NativeArray&) = delete;
    NativeArray& operator=(const NativeArray&) = delete;
    NativeArray(NativeArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          length_(std::exchange(other.length_, 0)),
          created_(std::exchange(other.created_, false)) {}
    NativeArray& operator=(NativeArray&& other) noexcept {
        if (this != &other) {
            Dispose();
            data_ = std::exchange(other.data_, nullptr);
            length_ = std::exchange(other.length_, 0);
            created_ = std::exchange(other.created_, false);
        }
        return *this;
    }
    ~NativeArray() { Dispose(); }

    // Frees the memory; the array then has length 0 and isCreated() is false. Safe to call twice.
    void Dispose() {
        if (data_) {
            ::operator delete (data_, std::align_val_t{alignof(T)});
        }
        data_ = nullptr;
        length_ = 0;
        created_ = false;
    }

    bool isCreated() const { return created_; }
    int length() const { return length_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    std::span<T> AsSpan() { return {data_, static_cast<std::size_t>(length_)}; }
    std::span<const T> AsSpan() const { return {data_, static_cast<std::size_t>(length_)}; }
    T* begin() { return data_; }
    T* end() { return data_ + length_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + length_; }

    T& operator[](int index) {
        Check(index);
        return data_[index];
    }
    const T& operator[](int index) const {
        Check(index);
        return data_[index];
    }

private:
    void Check(int index) const {
        if (index < 0 || index >= length_) {
            throw std::out_of_range("NativeArray index " + std::to_string(index) + " out of range [0, " +
                                    std::to_string(length_) + ")");
        }
    }

    T* data_ = nullptr;
    int length_ = 0;
    bool created_ = false;
};

}  // namespace engine
