#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::table {

class TableByteReader;
class TableByteWriter;

// Coin price per upgrade level, in file "Table/UpgradePrice.bytes": fixed 8-byte rows, Id int32
// then Price int32.
class UpgradePriceTable {
public:
    static constexpr std::string_view Name = "UpgradePrice";

    struct Value {
        std::int32_t id = 0;     // upgrade level
        std::int32_t price = 0;  // coins to buy the next level from this one

        std::int32_t Id() const { return id; }
        std::int32_t Price() const { return price; }
        bool operator==(const Value&) const = default;
    };

    static void Parse(std::span<const std::uint8_t> bytes);
    static const std::vector<Value>& values();
    static const std::unordered_map<std::int32_t, Value>& valueDic();
    static const Value& GetValueOrThrErr(int id);
    // The highest upgrade level.
    static int GetMaxId();
    static const Value& GetValueOrClampToMaxIdValue(int id);
    static void Clear();

    static Value ReadRow(TableByteReader& reader);
    static void WriteRow(TableByteWriter& writer, const Value& row);
    static std::vector<std::uint8_t> Encode(const std::vector<Value>& rows);
    // Checks a source being compiled: no negative price.
    static void Validate(const std::vector<Value>& rows);
};

}  // namespace game::table
