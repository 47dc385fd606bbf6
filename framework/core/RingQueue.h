#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace framework {

// FIFO queue over one growing buffer: once it has held its largest count it never allocates again,
// unlike std::deque, which allocates and frees blocks as elements come and go.
template <class T>
class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    void push(T value) {
        if (count_ == buffer_.size()) {
            Grow();
        }
        buffer_[(head_ + count_) % buffer_.size()] = std::move(value);
        ++count_;
    }

    // Precondition: !empty().
    T pop() {
        T value = std::move(buffer_[head_]);
        head_ = (head_ + 1) % buffer_.size();
        --count_;
        return value;
    }

    void clear() {
        head_ = 0;
        count_ = 0;
    }

private:
    void Grow() {
        std::vector<T> larger(buffer_.empty() ? 16 : buffer_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) {
            larger[i] = std::move(buffer_[(head_ + i) % buffer_.size()]);
        }
        buffer_ = std::move(larger);
        head_ = 0;
    }

    std::vector<T> buffer_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace framework
