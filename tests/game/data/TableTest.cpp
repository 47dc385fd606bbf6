/*
 * Checks the binary table format and the lookups on parsed rows, using images built by hand or by
 * a table's own Encode. Image chains fields into bytes, including malformed ones, and Parse either
 * replaces the table's static rows or throws and leaves the earlier ones in place. Layout errors
 * carry the table name and a byte offset, while refused values and missing ids raise
 * GameLogicException with a fixed message. Since rows outlive a call, the fixture resets global
 * state before and after a test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "game/core/Exceptions.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/TableByteWriter.h"
#include "game/data/tables/TableFormatException.h"
#include "game/data/tables/UpgradePriceTable.h"

namespace game::table {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds table images field by field, including fields no valid writer produces.
struct Image {
    TableByteWriter writer;

    Image& Ints(std::initializer_list<std::int32_t> values) {
        for (const std::int32_t v : values) {
            writer.WriteInt32(v);
        }
        return *this;
    }
    Image& Text(const std::string& t) {
        writer.WriteText(t);
        return *this;
    }
    Image& Int16(std::int16_t v) {
        // Pending writer output has to go first, or these two bytes would land ahead of fields
        // added earlier. After Ints({1, 1, 1, 0, 2}), 20 bytes are flushed and the pair takes
        // offsets 20 and 21.
        Flush();
        // Low byte first, as in the rest of the image: -5 is 0xFFFB and is stored as FB FF.
        bytes.push_back(std::uint8_t(v & 0xff));
        bytes.push_back(std::uint8_t((v >> 8) & 0xff));
        return *this;
    }
    // Returns a copy, so the result outlives the temporary Image that the tests chain on. Calls
    // that end in Ints or Text leave bytes in the writer, hence the last flush.
    Bytes Done() {
        Flush();
        return bytes;
    }

private:
    void Flush() {
        const Bytes& w = writer.Bytes();
        bytes.insert(bytes.end(), w.begin() + std::ptrdiff_t(flushed), w.end());
        flushed = w.size();
    }
    Bytes bytes;
    // Counts bytes taken from the writer, not the length of bytes, which Int16 also grows. After
    // 20 writer bytes and one Int16, bytes holds 22 while this stays at 20.
    std::size_t flushed = 0;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }
};

TEST_F(TableTest, LevelRowsReadInLayoutOrderWithEmptyArrayAndEmptyText) {
    // Two rows: id 1 with three roads and an unlock, id 2 with no roads and no unlock.
    const Bytes bytes =
        Image().Ints({2, 1, 10, 3, 101, 201, 102, 20}).Text("SnowBike").Ints({2, 11, 0, 21}).Text("").Done();
    // The leading 2 is the row count and the 3 is the road count. Row one takes 28 bytes of
    // integers and 10 of text, so row two starts at offset 42 and the image ends at 60.
    LevelTable::Parse(bytes);

    ASSERT_EQ(LevelTable::values().size(), 2u);
    EXPECT_EQ(LevelTable::values()[0], (LevelTable::Value{1, 10, {101, 201, 102}, 20, "SnowBike"}));
    // An empty road list: the finish id comes right after the count; an empty text takes 2 bytes.
    EXPECT_EQ(LevelTable::values()[1], (LevelTable::Value{2, 11, {}, 21, ""}));
    EXPECT_EQ(LevelTable::GetValueOrThrErr(2).FinishRoadId(), 21);
    EXPECT_EQ(LevelTable::GetMaxId(), 2);
    // Encoding the parsed rows must give back the handmade image, which ties Encode to the same
    // layout that Parse reads.
    EXPECT_EQ(LevelTable::Encode(LevelTable::values()), bytes);
}

TEST_F(TableTest, UpgradePriceRowsSitAtFixedOffsets) {
    std::vector<UpgradePriceTable::Value> rows;
    for (int id = 1; id <= 20; ++id) {
        rows.push_back({id, id * 50});
    }
    const Bytes bytes = UpgradePriceTable::Encode(rows);
    // Stops the test on a wrong size, since the lines below index straight into the bytes.
    ASSERT_EQ(bytes.size(), 4u + 8u * 20u);
    // Row 2 (from 0): id at 4 + 16 = 20, price at 24.
    EXPECT_EQ(bytes[20], 3);
    EXPECT_EQ(bytes[24] | (bytes[25] << 8), 150);

    UpgradePriceTable::Parse(bytes);
    EXPECT_EQ(UpgradePriceTable::GetMaxId(), 20);
    // 25 lies above the highest id, so the last row is returned; 3 exists and is read as it is.
    EXPECT_EQ(UpgradePriceTable::GetValueOrClampToMaxIdValue(25).Id(), 20);
    EXPECT_EQ(UpgradePriceTable::GetValueOrClampToMaxIdValue(3).Price(), 150);
}

TEST_F(TableTest, MissingIdsFailWithTheTablesMessage) {
    std::vector<UpgradePriceTable::Value> rows;
    for (int id = 1; id <= 20; ++id) {
        // The gap sits below the highest id, which stays 20. Clamping applies above that maximum,
        // so asking for 3 must throw and not fall back to another row.
        if (id != 3) {
            rows.push_back({id, 10});
        }
    }
    UpgradePriceTable::Parse(UpgradePriceTable::Encode(rows));
    const auto expectMessage = [](const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "expected " << message;
        } catch (const GameLogicException& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    };
    expectMessage([] { (void)UpgradePriceTable::GetValueOrClampToMaxIdValue(3); }, "UpgradePrice表没有id 3,请检查");
    expectMessage([] { (void)UpgradePriceTable::GetValueOrThrErr(0); }, "UpgradePrice表没有id 0,请检查");
    // No level table is parsed in this test, so the lookup runs on an empty table and must still
    // fail with that table's own name.
    expectMessage([] { (void)LevelTable::GetValueOrThrErr(7); }, "Level表没有id 7,请检查");
}

TEST_F(TableTest, EmptyTableHasMaxIdZero) {
    LevelTable::Parse(Image().Ints({0}).Done());
    EXPECT_TRUE(LevelTable::values().empty());
    // With 0 as the maximum, a loop from 1 to GetMaxId() does nothing on an empty table.
    EXPECT_EQ(LevelTable::GetMaxId(), 0);
}

struct BadImage {
    const char* name;
    bool level;  // else the upgrade price table
    Bytes bytes;
    // Byte position from the start of the image, expected both in the exception's Offset() and in
    // its message.
    std::size_t offset;
    const char* message;
};

TEST_F(TableTest, MalformedFilesFailNamingTableAndOffset) {
    // A short read reports where the missing data should begin, a bad count or length the position
    // of that field. With five integers before the text, its length sits at 20 and its characters
    // at 22, so a length of -5 fails at 20 and a promise of 8 absent bytes at 22.
    const std::vector<BadImage> cases = {
        // Shorter than the row count itself.
        {"no row count", false, Bytes{1, 0}, 0, "UpgradePrice table: truncated: needs 4 bytes, 2 left at offset 0"},
        {"negative row count", true, Image().Ints({-1}).Done(), 0, "Level table: negative row count -1 at offset 0"},
        // Second row's price missing: the reader stops at offset 4 + 8 + 4.
        {"truncated row", false, Image().Ints({2, 1, 50, 2}).Done(), 16,
         "UpgradePrice table: truncated: needs 4 bytes, 0 left at offset 16"},
        // The text count promises 8 bytes and none follow.
        {"truncated text", true, Image().Ints({1, 1, 1, 0, 2}).Int16(8).Done(), 22,
         "Level table: truncated: needs 8 bytes, 0 left at offset 22"},
        {"negative text length", true, Image().Ints({1, 1, 1, 0, 2}).Int16(-5).Done(), 20,
         "Level table: negative text length -5 at offset 20"},
        {"negative road count", true, Image().Ints({1, 1, 1, -2}).Done(), 12,
         "Level table: negative road id count -2 at offset 12"},
        // The repeated row starts at 4 + 8.
        {"duplicate id", false, Image().Ints({2, 7, 50, 7, 60}).Done(), 12,
         "UpgradePrice table: duplicate id 7 at offset 12"},
        {"bytes after the rows", false, Image().Ints({1, 1, 50, 9}).Done(), 12,
         "UpgradePrice table: 4 bytes after the last row at offset 12"},
    };
    for (const BadImage& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            if (c.level) {
                LevelTable::Parse(c.bytes);
            } else {
                UpgradePriceTable::Parse(c.bytes);
            }
            ADD_FAILURE() << "parsed";
        } catch (const TableFormatException& error) {
            EXPECT_EQ(error.TableName(), c.level ? "Level" : "UpgradePrice");
            EXPECT_EQ(error.Offset(), c.offset);
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(TableTest, FailedParseKeepsThePreviousRows) {
    UpgradePriceTable::Parse(UpgradePriceTable::Encode({{1, 50}, {2, 60}}));
    // The first row with id 5 is fine and the second repeats it, so the failure comes after a row
    // has been read. Storing rows while reading would leave 5 behind.
    EXPECT_THROW(UpgradePriceTable::Parse(Image().Ints({2, 5, 1, 5, 2}).Done()), TableFormatException);
    ASSERT_EQ(UpgradePriceTable::values().size(), 2u);
    EXPECT_EQ(UpgradePriceTable::GetValueOrThrErr(2).Price(), 60);
    EXPECT_FALSE(UpgradePriceTable::valueDic().contains(5));
}

// Regression (found by fuzzing): the game loaded a table the table compiler refuses, such as a
// negative upgrade price, which would pay the player for an upgrade.
TEST_F(TableTest, TheGameRefusesWhatTheCompilerRefuses) {
    UpgradePriceTable::Parse(UpgradePriceTable::Encode({{1, 50}}));
    try {
        // Encode writes the negative price unchecked and the layout is well formed, so the refusal
        // comes from the value.
        UpgradePriceTable::Parse(UpgradePriceTable::Encode({{1, 50}, {3, -70}}));
        ADD_FAILURE() << "parsed";
    } catch (const GameLogicException& e) {
        EXPECT_EQ(std::string(e.what()), "UpgradePrice id 3 has a negative price -70");
    }
    // One row means the earlier table is still in place; taking over the refused one would give
    // two.
    EXPECT_EQ(UpgradePriceTable::values().size(), 1u);

    LevelTable::Value level;
    level.id = 1;
    // The same message comes from CompileTableSource for such a row, so a bad unlock name is
    // refused alike when compiling and when loading.
    level.unlockCarType = "Rocket";
    try {
        LevelTable::Parse(LevelTable::Encode({level}));
        ADD_FAILURE() << "parsed";
    } catch (const GameLogicException& e) {
        EXPECT_EQ(std::string(e.what()), "Level id 1 unlocks \"Rocket\", which is no vehicle type");
    }
}

}  // namespace
}  // namespace game::table
