#pragma once

#include <string>

namespace testing_support {

// `inner` wrapped `depth` times in `open` ... `close`: content nested deeper than any loader takes.
inline std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text;
    text.reserve((open.size() + close.size()) * static_cast<std::size_t>(depth) + inner.size());
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

}  // namespace testing_support
