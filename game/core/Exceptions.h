#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace game {

// Names of C++ types as the game's messages print them: the full name keeps the namespaces
// ("game::LevelTable"), the short name drops them ("LevelTable").
std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

// An error of the game's own logic; what() is the message as given.
class GameLogicException : public std::runtime_error {
public:
    explicit GameLogicException(const std::string& message) : std::runtime_error(message) {}
};

// A table lookup for a key the table does not have: "table {0} no key: {1}".
class TableKeyNotFoundException : public std::runtime_error {
public:
    TableKeyNotFoundException(std::string_view tableTypeFullName, int key);

    template <class TTable>
    static TableKeyNotFoundException For(int key) {
        return TableKeyNotFoundException(FullTypeName(typeid(TTable)), key);
    }

    const std::string& TableTypeName() const { return tableTypeName; }
    int Key() const { return key; }

private:
    std::string tableTypeName;
    int key;
};

}  // namespace game
