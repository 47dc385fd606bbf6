#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// The fuzz targets, each a plain function of one input: built into a libFuzzer program each by
// `make fuzz` (tests/fuzz/Entry.cpp), and run over their corpora by the corpus test of `make test`.
// A target returns normally for any input it refuses; a fault aborts (a crash, a sanitizer report,
// or FUZZ_CHECK: what decodes must encode back to the same value).
namespace racer_fuzz {

using Target = void (*)(const std::uint8_t* data, std::size_t size);

void Tables(const std::uint8_t* data, std::size_t size);   // the binary tables and table sources
void Save(const std::uint8_t* data, std::size_t size);     // the save decoder and loader
void Content(const std::uint8_t* data, std::size_t size);  // settings, templates and scenes
void Text(const std::uint8_t* data, std::size_t size);     // the text helpers
void Image(const std::uint8_t* data, std::size_t size);    // the PNG reader, against stb_image

struct NamedTarget {
    std::string_view name;  // also the corpus folder under tests/fuzz/corpus
    Target run;
};
inline constexpr NamedTarget kTargets[] = {
    {"tables", &Tables}, {"save", &Save}, {"content", &Content}, {"text", &Text}, {"image", &Image},
};

// A scratch folder of this process for one target (parallel fuzzing jobs never share one), removed
// when the process exits.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name)
        : path_(std::filesystem::temp_directory_path() /
                ("racer-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace racer_fuzz

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::racer_fuzz::Fail(#condition, __FILE__, __LINE__))
