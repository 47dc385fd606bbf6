#pragma once

#include <gtest/gtest.h>

#include <source_location>
#include <string_view>
#include <utility>

namespace test {

// Calls `call` and expects it to throw an E whose message is exactly `message`. Reports at the
// caller's line when nothing is thrown or the message differs; an error of another type goes on up
// (and fails the test as an uncaught exception).
template <class E, class F>
void ExpectThrowWithMessage(F&& call, std::string_view message,
                            std::source_location where = std::source_location::current()) {
    const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "expected error");
    try {
        std::forward<F>(call)();
    } catch (const E& e) {
        EXPECT_EQ(std::string_view(e.what()), message);
        return;
    }
    ADD_FAILURE() << "no error; expected: " << message;
}

}  // namespace test
