/*
 * Hashes text with OpenSSL's one-shot digest call and writes the result as lower-case hex. The
 * public functions differ only in the algorithm they pass to HexDigest, which refuses null and
 * empty text before converting it to bytes.
 */
#include "game/data/text/TextHashing.h"

#include <openssl/evp.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/data/StringExtensions.h"

namespace game::StringExtensionLibrary {

namespace {

std::string HexDigest(NullableText text, const EVP_MD* algorithm) {
    if (text.IsNullOrEmpty()) throw ArgumentException("val", "val");
    const std::vector<std::uint8_t> bytes = ToBytes(text);
    // Room for the largest digest; size receives the real length, 32 for SHA-256, giving 64
    // characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr) != 1) {
        throw std::runtime_error("EVP_Digest failed");
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::string CreateHashSha512(NullableText text) {
    return HexDigest(text, EVP_sha512());
}
std::string CreateHashSha256(NullableText text) {
    return HexDigest(text, EVP_sha256());
}

}  // namespace game::StringExtensionLibrary
