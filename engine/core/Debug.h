#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

// The engine console. Everything without a better logger ends here.
class Debug {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& exception);
    static void LogException(std::exception_ptr exception);

    // Replaces the console output (tests capture with it); an empty sink restores stdout/stderr.
    static void SetSink(Sink sink);
    static void Write(LogType type, std::string_view message);
};

// Text of the exception held by `exception`, for logging; "unknown exception" for non-std ones.
std::string DescribeException(std::exception_ptr exception);

}  // namespace engine
