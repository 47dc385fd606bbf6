/*
 * Hands out the held view, throwing for null while letting empty text pass.
 */
#include "game/data/text/NullableText.h"

#include "game/core/ArgumentExceptions.h"

namespace game {

std::string_view NullableText::Require(const char* paramName) const {
    if (isNull) {
        throw ArgumentNullException(paramName);
    }
    return view;
}

}  // namespace game
