/*
 * Funnels each log call through Write, which hands the message to the installed sink or, when
 * there is none, prints it to the console.
 */
#include "engine/core/Debug.h"

#include <cstdio>

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}

GlobalResetRegistrar resetSink(ResetOrder::Engine, [] { CurrentSink() = nullptr; });

}  // namespace

void Debug::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void Debug::Write(LogType type, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(type, message);
        return;
    }
    std::FILE* out = type == LogType::Log ? stdout : stderr;
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(out);
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(const std::exception& exception) {
    Write(LogType::Exception, exception.what());
}
void Debug::LogException(std::exception_ptr exception) {
    Write(LogType::Exception, DescribeException(exception));
}

std::string DescribeException(std::exception_ptr exception) {
    try {
        if (exception) {
            // An exception_ptr can't be inspected directly, so it is rethrown and caught by type;
            // a null pointer skips this and, like a non-std exception, falls to the last line.
            std::rethrow_exception(exception);
        }
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}

}  // namespace engine
