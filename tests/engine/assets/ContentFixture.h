/*
 * Gives each test fresh global state, a private temporary directory as content root and a list of
 * the errors logged. SetUp resets and registers before it points the database at the directory;
 * TearDown undoes this in an order that keeps the sink and files available during the reset. A
 * derived fixture that overrides SetUp has to call this one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"

namespace engine::testing {

// A clean process with an empty content root of its own (removed afterwards) and the engine
// console captured: tests write the few files they need.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        RegisterEngineTypes();
        static int counter = 0;
        // The process id separates test processes running in parallel and the counter separates
        // tests within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("racer-content-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        AssetDatabase::SetContentRoot(root_);
        Debug::SetSink([this](LogType type, std::string_view message) {
            if (type == LogType::Error || type == LogType::Exception) {
                errors_.emplace_back(message);
            }
        });
    }

    void TearDown() override {
        ResetGlobalState();
        // The sink captures `this`, so it has to be replaced before the fixture is destroyed.
        Debug::SetSink({});
        std::filesystem::remove_all(root_);
    }

    void Write(const std::string& path, std::string_view content) {
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode writes the bytes as given, with no newline conversion.
        std::ofstream(file, std::ios::binary) << content;
    }
    void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Errors logged that mention `text`.
    int ErrorsMentioning(std::string_view text) const {
        int count = 0;
        for (const auto& e : errors_) {
            // Counts messages and not occurrences: one error naming the text twice adds 1.
            count += e.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path root_;
    std::vector<std::string> errors_;
};

}  // namespace engine::testing
