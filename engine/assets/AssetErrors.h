#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A path that is not a plain relative path below the content root ("..", absolute, empty).
// Paths come from content and callers, so they are checked before any file is touched.
class AssetPathError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An asset that could not be loaded: missing file, malformed content, wrong type. The message is
// "<path>: <reason>".
class AssetLoadError : public std::runtime_error {
public:
    AssetLoadError(std::string path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(reason) {}
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// References nesting deeper than AssetDatabase::MaxReferenceDepth, reported for the asset whose load
// began the chain: passed up through the referring assets' loads as it is, not wrapped in each.
class AssetReferenceDepthError : public AssetLoadError {
public:
    using AssetLoadError::AssetLoadError;
};

}  // namespace engine
