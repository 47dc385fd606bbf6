#pragma once

#include <stdexcept>
#include <string>

namespace framework {

// Misuse of a framework service (an invalid handler, a duplicate subscription, a reference released
// twice...). what() is the message as given.
class GameFrameworkException : public std::runtime_error {
public:
    explicit GameFrameworkException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace framework
