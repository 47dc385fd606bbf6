#pragma once

#include <string>
#include <string_view>

namespace framework {

// The framework's logger: every line goes to the engine console and, once a log file is set, is
// appended to it as "yyyy-MM-dd HH:mm:ss.fff [Level] message" (local time, UTF-8). Thread-safe.
class Logger {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // Appends to `path` from now on, creating its folder when needed. An empty path leaves the
    // console only; a file that cannot be opened too, and gives false (the failure is logged
    // there). A later failed write is logged once.
    static bool SetLogFile(const std::string& path);
    // The file lines go to, or empty.
    static std::string LogFile();
    // True once a line could not be written to the log file (a full disk), until SetLogFile.
    static bool WriteFailed();
    // Flushes and closes the file; the console stays.
    static void Close();
};

}  // namespace framework
