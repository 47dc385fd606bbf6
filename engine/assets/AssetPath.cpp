/*
 * Checks and takes apart asset paths as plain text, without touching the disk. Normalize is the
 * gate: it refuses paths that could leave the root and gives equal paths one spelling, which the
 * asset cache uses as its key. ToFile goes through it, while Extension and FileStem work on the
 * text as given.
 */
#include "engine/assets/AssetPath.h"

#include <cctype>

#include "engine/assets/AssetErrors.h"

namespace engine {

std::string AssetPath::Normalize(std::string_view path) {
    // Throws on every call, so the code after a check can rely on it having passed.
    auto refuse = [&](const char* why) -> void {
        throw AssetPathError("asset path \"" + std::string(path) + "\" " + why);
    };
    if (path.empty()) {
        refuse("is empty");
    }
    // The cast is needed because isalpha is undefined for negative char values.
    if (path.front() == '/' ||
        (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')) {
        refuse("is absolute; asset paths are relative to the content root");
    }
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        refuse("contains a backslash or a NUL character");
    }
    std::string normalized;
    std::size_t start = 0;
    // Copies the segments worth keeping: "./Assets//Game/" becomes "Assets/Game". The bound
    // includes the size because a trailing slash leaves one last empty segment, which is dropped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            refuse("leaves the content root (\"..\")");
        }
        if (!segment.empty() && segment != ".") {
            if (!normalized.empty()) {
                normalized += '/';
            }
            normalized += segment;
        }
        start = end + 1;
    }
    // Reached by paths such as "." or "./", whose segments were all dropped.
    if (normalized.empty()) {
        refuse("names no file");
    }
    return normalized;
}

std::filesystem::path AssetPath::ToFile(const std::filesystem::path& root, std::string_view path) {
    return root / std::filesystem::path(Normalize(path));
}

std::string AssetPath::Extension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: "v1.2/readme" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    std::string extension(path.substr(dot));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

std::string AssetPath::FileStem(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Cuts at the last dot, so "a.b.prefab" gives "a.b".
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace engine
