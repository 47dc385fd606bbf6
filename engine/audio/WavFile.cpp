/*
 * Converts between 16-bit PCM RIFF/WAVE files and samples, holding the whole file in memory.
 * ReadBytes loads a file and Parse walks its chunks into interleaved samples; ReadWavSamples hands
 * these out unmixed, while ReadWav reports why a file was refused and brings the samples down to
 * mono. WriteWav builds header and samples in one string before it opens the target. Numbers are
 * taken apart and joined byte by byte, lowest first, so the host's byte order does not matter.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>

namespace engine {

namespace {

std::uint32_t ReadU32(const unsigned char* p) {
    // Each byte is widened before its shift, so a high top byte cannot run into the sign bit of an
    // int. The bytes 0x10 0x27 0x00 0x00 give 0x2710, which is 10000.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// An empty error is what marks the samples as usable, and both readers test it first.
struct Parsed {
    WavSamples samples;
    std::string error;
};

// Walks the chunks: "fmt " must come before "data". A data chunk whose size overruns the file (a
// capture still being written says 0 or more than it has) is taken up to the end of the file.
Parsed Parse(const std::vector<unsigned char>& bytes) {
    Parsed result;
    // The first 12 bytes are "RIFF", a size and "WAVE". The size is not looked at, so a wrong one
    // does not matter.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        result.error = "not a RIFF/WAVE file";
        return result;
    }
    std::size_t at = 12;
    int format = 0;
    int bits = 0;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = ReadU32(chunk + 4);
        const std::size_t body = at + 8;
        // A format chunk that is too short or cut off is passed over, which leaves format at 0 and
        // makes a later data chunk be refused.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + 16 <= bytes.size()) {
            format = ReadU16(bytes.data() + body);
            result.samples.channels = ReadU16(bytes.data() + body + 2);
            result.samples.sampleRate = static_cast<int>(ReadU32(bytes.data() + body + 4));
            bits = ReadU16(bytes.data() + body + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // WAVE_FORMAT_EXTENSIBLE (0xFFFE) carries PCM too; its sub-format is not checked.
            if ((format != 1 && format != 0xFFFE) || bits != 16 || result.samples.channels < 1) {
                result.error = "not 16-bit PCM";
                return result;
            }
            std::size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
            // Drops a trailing half sample: 1001 bytes of data become 500 samples.
            end -= (end - body) % 2;
            result.samples.interleaved.resize((end - body) / 2);
            for (std::size_t i = 0; i < result.samples.interleaved.size(); ++i) {
                result.samples.interleaved[i] = static_cast<std::int16_t>(ReadU16(bytes.data() + body + 2 * i));
            }
            return result;
        }
        // Chunks are padded to an even length that their size leaves out. A chunk at 12 with size
        // 5 has its body at 20, and the next one starts at 26.
        at = body + size + (size % 2);
    }
    result.error = "no data chunk";
    return result;
}

std::optional<std::vector<unsigned char>> ReadBytes(const std::filesystem::path& path) {
    // Opening at the end lets tellg report the file's size, and the seek back to 0 is then needed
    // before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;  // not a seekable file (a FIFO)
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<WavSamples> ReadWavSamples(const std::filesystem::path& path) {
    const auto bytes = ReadBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    Parsed parsed = Parse(*bytes);
    if (!parsed.error.empty()) {
        return std::nullopt;
    }
    // The samples are a member of a local, which a plain return would copy, hence the move.
    return std::move(parsed.samples);
}

WavReadResult ReadWav(const std::filesystem::path& path) {
    WavReadResult result;
    const auto bytes = ReadBytes(path);
    if (!bytes) {
        result.error = "cannot be read";
        return result;
    }
    Parsed parsed = Parse(*bytes);
    if (!parsed.error.empty()) {
        result.error = parsed.error;
        return result;
    }
    const WavSamples& in = parsed.samples;
    // Parse has already refused fewer than one channel, so past this test there are one or two.
    if (in.channels > 2) {
        result.error = "more than two channels";
        return result;
    }
    AudioClip clip;
    clip.name = path.stem().string();
    clip.sampleRate = in.sampleRate;
    if (in.channels == 1) {
        clip.samples = in.interleaved;
    } else {
        clip.samples.resize(in.interleaved.size() / 2);
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            // The sum is made in int, so two samples of 32767 average to 32767 without overflow.
            // Halves are cut towards zero: -3 and 0 give -1.
            clip.samples[i] = static_cast<std::int16_t>((in.interleaved[2 * i] + in.interleaved[2 * i + 1]) / 2);
        }
    }
    result.clip = std::move(clip);
    return result;
}

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size counts everything after its own first 8 bytes. For 100 samples the data is 200
    // bytes, the size 236 and the whole file 244.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, at 2 bytes per mono sample: 22050 Hz gives 44100. The next two fields are
    // the bytes per frame and the bits per sample, and all must agree with the mono 16-bit layout.
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (const std::int16_t s : clip.samples) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state that the write does not clear, so this one
    // test covers both steps.
    return static_cast<bool>(file);
}

}  // namespace engine
