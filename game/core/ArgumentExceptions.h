#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace game {

// An argument a function cannot work with. what() is the message alone; the parameter's name is
// kept apart so callers can tell which argument was refused.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName(std::move(paramName)) {}

    const std::string& ParamName() const noexcept { return paramName; }

private:
    std::string paramName;
};

// A required text or object was null. The default message is "<name> parameter is null".
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException(paramName + " parameter is null", paramName) {}
    ArgumentNullException(const std::string& paramName, const std::string& message)
        : ArgumentException(message, paramName) {}
};

// A number argument outside the range the function accepts. Derives from ArgumentException only
// (not also from std::out_of_range) so that `catch (const std::exception&)` stays unambiguous.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
        : ArgumentException(message, paramName) {}
};

}  // namespace game
