/*
 * Turns type information into printable names and builds the missing-key error, whose message and
 * stored name carry the table type as the caller passed it.
 */
#include "game/core/Exceptions.h"

#include <fmt/format.h>

#include "framework/core/TypeName.h"

namespace game {

std::string FullTypeName(const std::type_info& type) {
    return framework::TypeName(type);
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = FullTypeName(type);
    // The last "::" outside template arguments separates the namespaces from the name.
    int depth = 0;
    // For "game::Box<game::Item>" the separator at index 4 sets start to 6, the one inside the
    // brackets is skipped at depth 1, and the result is "Box<game::Item>". Without a separator the
    // whole name is returned.
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

TableKeyNotFoundException::TableKeyNotFoundException(std::string_view tableTypeFullName, int key)
    : std::runtime_error(fmt::format("table {0} no key: {1}", tableTypeFullName, key)),
      tableTypeName(tableTypeFullName),
      key(key) {}

}  // namespace game
