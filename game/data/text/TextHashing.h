#pragma once

#include <string>

#include "game/data/text/NullableText.h"

namespace game::StringExtensionLibrary {

// Lower-case hexadecimal SHA-512 (SHA-256) digest of the text's UTF-16LE bytes. Throws
// ArgumentException "val" for null or empty text.
std::string CreateHashSha512(NullableText text);
std::string CreateHashSha256(NullableText text);

}  // namespace game::StringExtensionLibrary
