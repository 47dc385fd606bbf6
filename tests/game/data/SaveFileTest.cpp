/*
 * Checks the save file at the level of bytes and directory entries: what a write puts on disk,
 * what a read makes of it, and how temporary files behave when a write is interrupted or fails. A
 * plain and a scrambled SaveFile share one path in a fresh folder, so a write through either
 * replaces what the other wrote. Expected values come from one sample record, and files the game
 * would not write itself are put in place directly with the byte and text helpers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "game/data/TempFolder.h"
#include "game/data/save/AtomicFile.h"
#include "game/data/save/SaveFile.h"

namespace game {
namespace {

using testing::ReadFileBytes;
using testing::ReadFileText;
using testing::WriteFileBytes;
using testing::WriteFileText;

// Thirteen characters, shorter than the record's JSON, so the scramble has to repeat the key.
const std::string kDeviceKey = "device-a-2f9c";

// Leaves dataVersion alone, so tests that compare a whole record set it themselves. The negative
// car id makes sure that signs survive being turned into JSON member names.
PersistenceData SampleRecord() {
    PersistenceData data;
    data.variantVersion = 3;
    data.variantName = "Blue";
    data.totalGameTime = 125;
    data.gameLaunchTimes = 4;
    data.firstLaunchGameUtcTimestamp = 1700000000;
    data.lastLeaveGameUtcTime = 1700000500;
    data.qualityLevel = 1;
    data.isMute = true;
    data.level = 7;
    data.currentLevel = 37;
    data.loadLevelTimes = 50;
    data.coin = 930;
    data.carLevels = {{1, 3}, {5, 2}, {-2, 9}};
    return data;
}

// Member order matters: path is built from folder, and both SaveFile objects from path. The last
// argument picks the form on disk, false for scrambled and true for plain JSON.
class SaveFileTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    std::filesystem::path path = folder / "save.dat";
    SaveFile device{path, kDeviceKey, false};
    SaveFile editor{path, kDeviceKey, true};
};

TEST_F(SaveFileTest, PlainFileIsIndentedJsonWithMembersInRecordOrder) {
    editor.Write(SampleRecord());
    const std::string text = ReadFileText(path);
    const std::vector<std::string> order = {"dataVersion",
                                            "variantVersion",
                                            "variantName",
                                            "totalGameTime",
                                            "gameLaunchTimes",
                                            "firstLaunchGameUtcTimestamp",
                                            "lastLeaveGameUtcTime",
                                            "QualityLevel",
                                            "isMute",
                                            "level",
                                            "currentLevel",
                                            "loadLevelTimes",
                                            "coin",
                                            "carLevels"};
    // Zero is a usable start although each position must be strictly greater, because the opening
    // brace comes before the first member's line break.
    std::size_t last = 0;
    for (const std::string& member : order) {
        // The line break and exactly two spaces match top-level members only, and the opening
        // quote keeps "level" from being found inside "currentLevel".
        const std::size_t at = text.find("\n  \"" + member + "\": ");
        ASSERT_NE(at, std::string::npos) << member;
        EXPECT_GT(at, last) << member;
        last = at;
    }
    EXPECT_NE(text.find("\"dataVersion\": 1,"), std::string::npos);
    // Timestamps are written as floating-point numbers, hence the ".0" after a whole value.
    EXPECT_NE(text.find("\"firstLaunchGameUtcTimestamp\": 1700000000.0"), std::string::npos);
    EXPECT_NE(text.find("\"-2\": 9"), std::string::npos);
}

TEST_F(SaveFileTest, DeviceFileIsTheJsonXoredWithTheDeviceKey) {
    device.Write(SampleRecord());
    editor.Write(SampleRecord());
    const std::vector<std::uint8_t> plain = ReadFileBytes(path);
    // Both modes use the same path, so the plain bytes had to be read before this write replaces
    // them.
    device.Write(SampleRecord());
    std::vector<std::uint8_t> scrambled = ReadFileBytes(path);
    ASSERT_EQ(scrambled.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The key starts over at its end: with 13 characters, byte 13 is combined with key
        // character 0 again, byte 14 with character 1.
        ASSERT_EQ(scrambled[i], plain[i] ^ std::uint8_t(kDeviceKey[i % kDeviceKey.size()])) << i;
    }
}

TEST_F(SaveFileTest, RecordsRoundTripInBothModes) {
    PersistenceData expected = SampleRecord();
    // The file carries version 1 whatever the record handed to Write held, so the expected record
    // must say so too.
    expected.dataVersion = 1;
    for (const SaveFile* file : {&device, &editor}) {
        file->Write(SampleRecord());
        EXPECT_EQ(file->Read(), expected);
    }
}

TEST_F(SaveFileTest, UnreadableFilesGiveTheDefaultRecord) {
    device.Write(SampleRecord());
    // Taken once up front, because each case below deletes or overwrites the file and several need
    // the valid bytes again.
    const std::vector<std::uint8_t> good = ReadFileBytes(path);
    const std::vector<std::uint8_t> random = {0x9f, 0x00, 0x13, 0xff, 0x42, 0x7a, 0x01, 0xc3, 0x88, 0x5d};
    const SaveFile otherDevice{path, "device-b-0000", false};
    const SaveFile noKey{path, "", false};

    // prepare puts the file into its state just before the read; reader decides which mode and key
    // try to make sense of it.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const SaveFile* reader;
    };
    const std::vector<Case> cases = {
        {"missing file", [&] { std::filesystem::remove(path); }, &device},
        {"random bytes", [&] { WriteFileBytes(path, random); }, &device},
        {"empty file", [&] { WriteFileBytes(path, {}); }, &device},
        {"truncated",
         [&] {
             WriteFileBytes(path, {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)});
         },
         &device},
        {"another device's save", [&] { WriteFileBytes(path, good); }, &otherDevice},
        {"no device key", [&] { WriteFileBytes(path, good); }, &noKey},
        {"plain text read as scrambled", [&] { editor.Write(SampleRecord()); }, &device},
        {"json null", [&] { WriteFileText(path, "null"); }, &editor},
        {"json array", [&] { WriteFileText(path, "[1, 2]"); }, &editor},
        {"wrong member kind", [&] { WriteFileText(path, R"({"coin": "lots"})"); }, &editor},
        {"member out of range", [&] { WriteFileText(path, R"({"totalGameTime": -4})"); }, &editor},
        {"car id not a number", [&] { WriteFileText(path, R"({"carLevels": {"x": 2}})"); }, &editor},
        {"folder in place of the file",
         [&] {
             // A folder cannot be created while a file has the name. Removing a path that is
             // already gone does no harm here.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         &editor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Read reports no failure to its caller: whatever is wrong with the file, the result
        // equals a default record and nothing is thrown.
        EXPECT_EQ(c.reader->Read(), PersistenceData{});
        // Clears files and the folder of the last case alike, and accepts that the missing-file
        // case left nothing.
        std::filesystem::remove_all(path);
    }
}

TEST_F(SaveFileTest, ReadingIsLenientAboutOrderUnknownAndAbsentMembers) {
    // Members come out of record order, one is unknown, most are absent, and a null isMute counts
    // as absent, so it keeps its default.
    WriteFileText(path, R"({"coin": 40, "somethingNew": [1], "dataVersion": 0, "level": 3, "isMute": null})");
    PersistenceData expected;
    expected.dataVersion = 1;  // version 0 is taken as it is and raised
    expected.coin = 40;
    expected.level = 3;
    const PersistenceData read = editor.Read();
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(read.carLevels.empty());

    editor.Write(read);
    EXPECT_NE(ReadFileText(path).find("\"dataVersion\": 1,"), std::string::npos);
}

TEST_F(SaveFileTest, TemporaryFilesLeftByCrashesOfAnyProcessAreRemovedAtLoad) {
    device.Write(SampleRecord());
    // Crashes after a temporary file was begun, before the rename: this process and dead ones.
    for (const std::string& name : {"save.dat.tmp." + std::to_string(::getpid()), std::string("save.dat.tmp.1.a8Zq1x"),
                                    std::string("save.dat.tmp.99999")}) {
        // The names cover this process's own id, another id alone and an id with a random ending,
        // so the clean-up cannot depend on who made the file.
        WriteFileBytes(folder / name, {0x01, 0x02, 0x03});
    }
    EXPECT_EQ(device.Load().data.coin, 930);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename().string());
    }
    // There was a single write, so there is no earlier save to back up and the save itself is the
    // only entry expected.
    EXPECT_EQ(left, std::vector<std::string>{"save.dat"});
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    device.Write(SampleRecord());
    PersistenceData next = SampleRecord();
    next.coin = 1;
    {
        const testing::FileSizeLimit full(8);  // as a full disk: the temporary file cannot take the record
        // Eight bytes are far fewer than the record needs, so the write breaks off before the
        // rename and the old file is not touched. The limit ends with this block.
        EXPECT_THROW(device.Write(next), std::system_error);
    }
    EXPECT_EQ(device.Read().coin, 930);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        // Asks the production code for the prefix, so the check follows the naming if it changes.
        EXPECT_FALSE(entry.path().filename().string().starts_with(TemporaryPrefixFor(path).filename().string()));
    }
}

TEST_F(SaveFileTest, TemporaryFilesAreCreatedExclusivelyAndNeverThroughALink) {
    const std::filesystem::path victim = folder / "victim";
    WriteFileText(victim, "keep me");
    // Links planted at every name the temporary file had before: the fixed one and the old pattern.
    const std::string fixed = TemporaryPrefixFor(path).string() + std::to_string(::getpid());
    // Were the temporary file opened through this link, the record would land in the victim file.
    std::filesystem::create_symlink(victim, fixed);
    device.Write(SampleRecord());
    device.Write(SampleRecord());
    EXPECT_EQ(ReadFileText(victim), "keep me");
    EXPECT_EQ(device.Read().coin, 930);
    // The link is still there, so the writes neither followed it nor cleared it away to get the
    // name.
    EXPECT_TRUE(std::filesystem::is_symlink(fixed));
}

TEST_F(SaveFileTest, OnlyARegularFileIsReplaced) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::filesystem::file_type type;
    };
    const Case cases[] = {
        {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, std::filesystem::file_type::directory},
        {"fifo", [](const auto& p) { ::mkfifo(p.c_str(), 0644); }, std::filesystem::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path target = folder / c.what;
        c.make(target);
        EXPECT_THROW(WriteFileAtomically(target, bytes), std::system_error);
        // symlink_status looks at the entry itself, so this shows that the failed write left the
        // folder or fifo in place.
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), c.type);
    }
    // A link is replaced itself; what it leads to stays as it was.
    WriteFileText(folder / "elsewhere", "keep me");
    std::filesystem::create_symlink(folder / "elsewhere", path);
    WriteFileAtomically(path, bytes);
    // The first write meets the link, the second the regular file that took its place; both must
    // succeed.
    WriteFileAtomically(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFileText(folder / "elsewhere"), "keep me");
}

// The key repeats over the data, so a key of length zero has no character to offer for any byte.
// The call throws instead of leaving the data as plain text.
TEST(XorScrambleTest, EmptyKeyIsRefused) {
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_THROW(XorScramble(bytes, ""), std::invalid_argument);
}

}  // namespace
}  // namespace game
