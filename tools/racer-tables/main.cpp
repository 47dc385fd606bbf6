// racer-tables: compiles readable table sources (JSON) into the game's binary tables and prints a
// binary table back as JSON.
//
//   racer-tables compile SRC.json OUT.bytes
//   racer-tables dump FILE.bytes [--table NAME]    NAME defaults to the file name without ".bytes"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/save/AtomicFile.h"
#include "game/data/tables/TableSource.h"
#include "tools/ToolOutput.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: racer-tables compile SRC.json OUT.bytes\n"
           "       racer-tables dump FILE.bytes [--table Level|Car|UpgradePrice]\n";
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Compile(const std::filesystem::path& source, const std::filesystem::path& output) {
    std::ifstream in(source);
    if (!in) {
        throw std::runtime_error("cannot read " + source.string());
    }
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::runtime_error(source.string() + ": " + error.what());
    }
    const std::vector<std::uint8_t> bytes = game::table::CompileTableSource(json);
    // Never leaves a half-written table behind for the game to load; parallel builds may compile
    // the same table at once.
    game::WriteFileAtomically(output, bytes);
    return 0;
}

int Dump(const std::filesystem::path& file, std::string tableName) {
    if (tableName.empty()) {
        tableName = file.stem().string();
    }
    const nlohmann::ordered_json rows = game::table::DumpTable(tableName, ReadBytes(file));
    std::string text;
    try {
        text = rows.dump(2);
    } catch (const nlohmann::json::type_error&) {
        // The game reads such text as it stands; show it, marked, rather than fail on it.
        text = rows.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        std::cerr << "racer-tables: " << file.string()
                  << " holds text that is not valid UTF-8; it is shown with U+FFFD in its place, so compiling "
                     "this dump gives other bytes\n";
    }
    std::cout << text << '\n';
    return 0;
}

int Run(const std::vector<std::string_view>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return 0;
    }
    if (args.size() == 3 && args[0] == "compile") {
        return Compile(args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "dump") {
        return Dump(args[1], "");
    }
    if (args.size() == 4 && args[0] == "dump" && args[2] == "--table") {
        return Dump(args[1], std::string(args[3]));
    }
    PrintUsage(std::cerr);
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    tools::IgnoreClosedPipes();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        return tools::CheckedExit("racer-tables", Run(args));
    } catch (const std::exception& error) {
        std::cerr << "racer-tables: " << error.what() << '\n';
        return tools::CheckedExit("racer-tables", kFailure);
    }
}
