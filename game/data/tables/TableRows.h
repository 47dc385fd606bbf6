#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/core/Exceptions.h"
#include "game/data/tables/TableByteReader.h"
#include "game/data/tables/TableByteWriter.h"

namespace game::table {

// Rows of one table file and their index by id. TTable names the table (TTable::Name) and reads and
// writes one row (TTable::ReadRow, TTable::WriteRow); its rows carry an int32 `id`.
template <class TTable>
class TableRows {
public:
    using Value = typename TTable::Value;

    // Reads a whole file image: an int32 row count, then the rows back to back, nothing after them.
    // The rows are replaced only when the whole image is valid, so a bad file never leaves a
    // half-read table behind.
    void Parse(std::span<const std::uint8_t> bytes) {
        TableByteReader reader(TTable::Name, bytes);
        const std::int32_t count = reader.ReadCount("row count");
        std::vector<Value> rows;
        std::unordered_map<std::int32_t, Value> index;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t rowStart = reader.Position();
            Value row = TTable::ReadRow(reader);
            if (!index.emplace(row.id, row).second) {
                reader.Fail(rowStart, fmt::format("duplicate id {}", row.id));
            }
            rows.push_back(std::move(row));
        }
        if (reader.Remaining() != 0) {
            reader.Fail(reader.Position(), fmt::format("{} bytes after the last row", reader.Remaining()));
        }
        values = std::move(rows);
        valueDic = std::move(index);
    }

    const std::vector<Value>& Values() const noexcept { return values; }
    const std::unordered_map<std::int32_t, Value>& ValueDic() const noexcept { return valueDic; }

    const Value& GetValueOrThrErr(int id) const {
        const auto found = valueDic.find(id);
        if (found == valueDic.end()) {
            throw GameLogicException(fmt::format("{}表没有id {},请检查", TTable::Name, id));
        }
        return found->second;
    }

    // The largest id, counted from 0: an empty table (or one of negative ids only) answers 0.
    int GetMaxId() const {
        int maxId = 0;
        for (const auto& [id, row] : valueDic) {
            maxId = std::max(maxId, id);
        }
        return maxId;
    }

    const Value& GetValueOrClampToMaxIdValue(int id) const { return GetValueOrThrErr(std::min(id, GetMaxId())); }

    void Clear() {
        values.clear();
        valueDic.clear();
    }

    static std::vector<std::uint8_t> Encode(const std::vector<Value>& rows) {
        TableByteWriter writer;
        writer.WriteInt32(static_cast<std::int32_t>(rows.size()));
        for (const Value& row : rows) {
            TTable::WriteRow(writer, row);
        }
        return writer.TakeBytes();
    }

private:
    std::vector<Value> values;
    std::unordered_map<std::int32_t, Value> valueDic;
};

}  // namespace game::table
