#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Asset paths are relative to the content root, '/'-separated: "Assets/Game/Setting/X.asset".
class AssetPath {
public:
    // The canonical form: "./" segments and repeated or trailing slashes dropped. Throws
    // AssetPathError for an empty path, an absolute one (leading '/', a drive letter), a '\\' or a
    // ".." segment (which could escape the root), and for NUL characters.
    static std::string Normalize(std::string_view path);
    // The file of an asset below `root`.
    static std::filesystem::path ToFile(const std::filesystem::path& root, std::string_view path);
    // Lower-case extension with the dot (".prefab"), empty when none.
    static std::string Extension(std::string_view path);
    // Last segment without extension: "Assets/Game/Car/Tank.prefab" -> "Tank".
    static std::string FileStem(std::string_view path);
};

}  // namespace engine
