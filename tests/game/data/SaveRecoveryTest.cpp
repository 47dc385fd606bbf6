// A save that does not read never costs the player their progress in silence.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/data/GameRunFixture.h"
#include "game/data/TempFolder.h"
#include "game/data/save/DataDirectoryLock.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/SaveFile.h"

namespace game {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;
using testing::WriteFileText;
using Bytes = std::vector<std::uint8_t>;

// A record whose values all lie within the playable range, so loading changes nothing and whole
// records can be compared. The coin count tells one write from another; the version is set because
// a loaded record carries it.
PersistenceData Progress(std::int32_t coin) {
    PersistenceData data;
    data.dataVersion = PersistenceData::SaveFileVersion;
    data.gameLaunchTimes = 9;
    data.level = 12;
    data.currentLevel = 42;
    data.coin = coin;
    data.carLevels = {{1, 3}, {4, 2}};
    return data;
}

// The scrambled and the plain SaveFile share one path, and tests damage that file between a write
// and a load. Folder, path and files are declared in the order in which they depend on each other.
class SaveRecoveryTest : public ::testing::Test {
protected:
    // Two writes: the older progress is the backup, the newer one the save.
    Bytes WriteTwice(const SaveFile& file) {
        file.Write(Progress(100));
        file.Write(Progress(200));
        return ReadFileBytes(path);
    }

    testing::TempFolder folder;
    std::filesystem::path path = folder / "save.dat";
    SaveFile device{path, "device-a-2f9c", false};
    SaveFile editor{path, "device-a-2f9c", true};
};

TEST_F(SaveRecoveryTest, EveryWriteKeepsThePreviousSaveAsTheBackup) {
    const Bytes newest = WriteTwice(device);
    // The backup is in the same encoding as the save, so the SaveFile that wrote it can decode it.
    // Coin 100 marks it as the first of the two writes.
    EXPECT_EQ(device.Decode(ReadFileBytes(device.BackupPath()))->coin, 100);
    const SaveLoad load = device.Load();
    EXPECT_EQ(load.data, Progress(200));
    EXPECT_TRUE(load.found);
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_EQ(ReadFileBytes(path), newest);  // a good save is left where it is
}

TEST_F(SaveRecoveryTest, AnUnreadableSaveIsKeptAsideAndTheBackupLoaded) {
    // damage receives the valid bytes and returns what replaces them; reason is a piece of text
    // the warning must contain, so each kind of damage is told apart and not merely noticed.
    struct Case {
        const char* name;
        const SaveFile* reader;
        std::function<Bytes(const Bytes&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"truncated", &device, [](const Bytes& good) { return Bytes(good.begin(), good.begin() + 40); }, "not JSON"},
        {"empty", &device, [](const Bytes&) { return Bytes{}; }, "not JSON"},
        {"garbled", &device,
         [](const Bytes&) {
             return Bytes{0x9f, 0x00, 0x13, 0xff, 0x42};
         },
         "not JSON"},
        {"an editor save on a device", &device, [this](const Bytes&) { return editor.Encode(Progress(5)); },
         "not JSON"},
        {"a device save in the editor", &editor, [this](const Bytes&) { return device.Encode(Progress(5)); },
         "not JSON"},
        {"not a record", &editor,
         [](const Bytes&) {
             // Valid JSON, but an array: it passes the parser and is refused one step later, with
             // another reason than garbled bytes get.
             return Bytes{'[', '1', ']'};
         },
         "not a save record"},
        {"a member of the wrong kind", &editor,
         [](const Bytes&) {
             const std::string text = R"({"coin": "lots"})";
             return Bytes(text.begin(), text.end());
         },
         "member \"coin\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the backup of the case before, which may be in the other mode's encoding, so that
        // the backup loaded below can only come from this case.
        std::filesystem::remove(c.reader->BackupPath());
        const Bytes good = WriteTwice(*c.reader);
        const Bytes bad = c.damage(good);
        WriteFileBytes(path, bad);

        const SaveLoad load = c.reader->Load();
        EXPECT_EQ(load.data, Progress(100));
        EXPECT_TRUE(load.found);
        // One warning covers the whole event: which file, why it was refused and what was loaded
        // instead.
        ASSERT_EQ(load.warnings.size(), 1u);
        EXPECT_NE(load.warnings[0].find(path.string()), std::string::npos) << load.warnings[0];
        EXPECT_NE(load.warnings[0].find(c.reason), std::string::npos) << load.warnings[0];
        EXPECT_NE(load.warnings[0].find("loaded the backup"), std::string::npos) << load.warnings[0];
        EXPECT_EQ(ReadFileBytes(c.reader->CorruptPath()), bad);
        // Load moves the bad file aside and writes nothing in its place, so the path stays empty
        // until the next Write.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// Regression: 155 of 355 single-bit flips of a good save started the game as a new player, and a
// flip in a member name ("coin" to "coio") dropped that member in silence.
TEST_F(SaveRecoveryTest, EverySingleBitFlipIsReadAsTheSameRecordOrRefusedForTheBackup) {
    for (const SaveFile* file : {&device, &editor}) {
        const Bytes good = WriteTwice(*file);
        // Held in memory so that every round can start from the same pair of files.
        const Bytes backup = ReadFileBytes(file->BackupPath());
        int unreadable = 0;
        for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
            Bytes flipped = good;
            // Bit 10, for example, is bit 2 of byte 1, so byte 1 is combined with 0x04.
            flipped[bit / 8] ^= std::uint8_t(1u << (bit % 8));
            // A refused save is moved aside by Load, so the file has to be written anew for each
            // bit.
            WriteFileBytes(path, flipped);
            WriteFileBytes(file->BackupPath(), backup);
            const SaveLoad load = file->Load();
            if (load.data == Progress(200)) {
                continue;  // a flip in the checksum's own name leaves the record whole
            }
            ++unreadable;
            // There are two permitted outcomes: the newest record whole, or the backup with one
            // warning. A record that mixes good and lost members matches neither and ends the
            // test.
            ASSERT_EQ(load.data, Progress(100)) << "bit " << bit;
            ASSERT_EQ(load.warnings.size(), 1u) << "bit " << bit;
        }
        // Guards against a check that accepts nearly everything: of 3200 flips in a 400-byte save,
        // more than 2880 would have to be refused.
        EXPECT_GT(unreadable, int(good.size() * 8 * 9 / 10));
        std::printf("single-bit flips: %zu tried, %d refused for the backup, the rest read whole\n", good.size() * 8,
                    unreadable);
    }
}

TEST_F(SaveRecoveryTest, TheBackupIsOnlyReplacedByASaveThatReadsBackWhole) {
    WriteTwice(editor);
    Bytes damaged = ReadFileBytes(path);
    const std::string text(damaged.begin(), damaged.end());
    // The offset counts from the opening quote, so 4 is the letter n: 0x6e combined with 0x06
    // gives 0x68, an h. The text is still well-formed JSON with a misspelt member.
    damaged[text.find("\"coin\"") + 4] ^= 0x06;  // "coin" -> "coih"
    WriteFileBytes(path, damaged);
    // This write finds a damaged save in place. Copying it over the backup would destroy the last
    // good record, so the backup keeps coin 100 while the new save still goes through.
    editor.Write(Progress(300));
    EXPECT_EQ(editor.Decode(ReadFileBytes(editor.BackupPath()))->coin, 100);
    EXPECT_EQ(editor.Read().coin, 300);
}

TEST_F(SaveRecoveryTest, TheBackupIsACopyMadeEvenWhereLinksCannotBe) {
    editor.Write(Progress(100));
    // What the backup's hard link was made at: a folder there made every link fail.
    std::filesystem::create_directories(path.string() + ".tmp." + std::to_string(::getpid()) + ".bak/x");
    editor.Write(Progress(200));
    ASSERT_TRUE(std::filesystem::exists(editor.BackupPath()));
    EXPECT_EQ(editor.Decode(ReadFileBytes(editor.BackupPath()))->coin, 100);
    struct stat info {};
    ASSERT_EQ(::stat(editor.BackupPath().c_str(), &info), 0);
    // A count of one means that the backup shares its file with no other name, so nothing written
    // elsewhere can change it.
    EXPECT_EQ(info.st_nlink, 1u);
}

TEST_F(SaveRecoveryTest, AFileSetAsideMeansThePlayerHasPlayed) {
    WriteFileText(editor.CorruptPath(), "{\"coin\": 4");  // the save lost, killed before anything new was saved
    // Neither a save nor a backup exists here. The set-aside file supplies no data, but it alone
    // makes found true.
    const SaveLoad load = editor.Load();
    EXPECT_TRUE(load.found);
    EXPECT_EQ(load.data, PersistenceData{});
}

TEST_F(SaveRecoveryTest, ARecordWithNoKnownMemberIsRefused) {
    editor.Write(Progress(100));
    editor.Write(Progress(200));
    // A well-formed object with both names misspelt. Reading unknown members leniently would yield
    // a default record without a word, so at least one known member is required.
    WriteFileText(path, R"({"c0in": 12345, "levle": 3})");
    const SaveLoad load = editor.Load();
    EXPECT_EQ(load.data, Progress(100));
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_NE(load.warnings[0].find("it holds none of a save record's members"), std::string::npos) << load.warnings[0];
}

TEST_F(SaveRecoveryTest, WithoutABackupAnUnreadableSaveStartsANewRecordThatIsNoFirstLaunch) {
    // JSON cut off in the middle, with no backup beside it to fall back on.
    WriteFileText(path, "{\"coin\": 4");
    const SaveLoad load = editor.Load();
    EXPECT_EQ(load.data, PersistenceData{});
    EXPECT_TRUE(load.found);
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_NE(load.warnings[0].find("starting from a new record"), std::string::npos) << load.warnings[0];
    EXPECT_TRUE(std::filesystem::exists(editor.CorruptPath()));

    const SaveLoad again = editor.Load();  // killed before the next save: still no first launch
    EXPECT_TRUE(again.found);
    // The first load already moved the bad file aside, so there is nothing left to warn about,
    // while the set-aside file keeps found true.
    EXPECT_TRUE(again.warnings.empty());
}

TEST_F(SaveRecoveryTest, AHugeFileIsRefusedWithoutBeingReadWhole) {
    editor.Write(Progress(100));
    editor.Write(Progress(200));
    { std::ofstream create(path, std::ios::binary | std::ios::trunc); }
    // 512 shifted left by 20 is 536870912, the size the warning below must name.
    std::filesystem::resize_file(path, 512ull << 20);  // sparse: costs no disk
    const SaveLoad load = editor.Load();
    EXPECT_EQ(load.data, Progress(100));
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_NE(load.warnings[0].find("536870912 bytes"), std::string::npos) << load.warnings[0];
    // The file is set aside at its full size, as a rename leaves it.
    EXPECT_EQ(std::filesystem::file_size(editor.CorruptPath()), 512ull << 20);
}

TEST_F(SaveRecoveryTest, TheNewestFewUnreadableSavesAreKept) {
    // Five bad saves in a row, each set aside by its own load. Every load pushes the older ones
    // one place further, so e, d and c remain while a and b are dropped.
    for (char bad = 'a'; bad <= 'e'; ++bad) {
        WriteFileText(path, std::string(1, bad));
        editor.Load();
    }
    EXPECT_EQ(testing::ReadFileText(editor.CorruptPath()), "e");
    EXPECT_EQ(testing::ReadFileText(editor.CorruptPath(1)), "d");
    EXPECT_EQ(testing::ReadFileText(editor.CorruptPath(2)), "c");
    EXPECT_FALSE(std::filesystem::exists(editor.CorruptPath(3)));
}

TEST_F(SaveRecoveryTest, ValuesTheGameCannotPlayAreClampedFieldByField) {
    // Five values are out of range: level, currentLevel, coin, QualityLevel and the level of car
    // 2. Car 3 and the launch count are fine and must come through unchanged, which makes five
    // warnings in all.
    WriteFileText(path, R"({"level": 0, "currentLevel": -3, "coin": -50, "QualityLevel": -1,
                            "carLevels": {"2": 0, "3": 4}, "gameLaunchTimes": 6})");
    const SaveLoad load = editor.Load();
    EXPECT_EQ(load.data.level, 1);
    EXPECT_EQ(load.data.currentLevel, 1);
    EXPECT_EQ(load.data.coin, 0);
    EXPECT_EQ(load.data.qualityLevel, 0);
    EXPECT_EQ(load.data.carLevels, (std::map<std::int32_t, std::int32_t>{{2, 1}, {3, 4}}));
    EXPECT_EQ(load.data.gameLaunchTimes, 6u);  // the rest is kept
    EXPECT_EQ(load.warnings.size(), 5u);
    EXPECT_NE(load.warnings[2].find("coin -50 set to 0"), std::string::npos) << load.warnings[2];
}

// Runs the real data system on the same folder, with the application in editor mode so that it
// reads the plain file the tests write. Warnings are collected through the log sink.
class SaveRecoveryRunTest : public SaveRecoveryTest {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        testing::ConfigureApplication(folder.path(), true);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        engine::Debug::SetSink([this](engine::LogType type, std::string_view message) {
            if (type == engine::LogType::Warning) {
                warnings.emplace_back(message);
            }
        });
    }
    void TearDown() override {
        // The run ends while the sink is still in place, so anything logged on the way out finds
        // the warnings list alive.
        run.reset();
        engine::Debug::SetSink({});
        engine::ResetGlobalState();
    }
    GameDataSystem* StartRun() {
        // The old run must end first. Assigning directly would build the new run before destroying
        // the old one, whose destructor would then reset the globals the new run had just set up.
        run.reset();
        run = std::make_unique<testing::GameRun>();
        return SystemBase::Create<GameDataSystem>();
    }

    std::unique_ptr<testing::GameRun> run;
    std::vector<std::string> warnings;
};

// Regression: an unreadable save started the game as a new player, logged nothing and sent the
// first-launch analytics again.
TEST_F(SaveRecoveryRunTest, ALostSaveIsToldAndIsNoFirstLaunch) {
    WriteFileText(path, "garbage");
    GameDataSystem* data = StartRun();
    // The lost count starts again and this launch is counted, which gives 1, the same as for a new
    // player. IsFirstLaunch therefore cannot rest on the count alone.
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_FALSE(data->IsFirstLaunch());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path.string()), std::string::npos);

    // Once the set-aside file and the save are both gone, no trace of earlier play is left, and
    // the next run is a first launch.
    std::filesystem::remove(editor.CorruptPath());
    std::filesystem::remove(path);
    EXPECT_TRUE(StartRun()->IsFirstLaunch());
}

TEST_F(SaveRecoveryRunTest, ALevelBeyondTheTableAndAnUnknownQualityAreSetBack) {
    WriteFileText(path, R"({"level": 31, "QualityLevel": 3})");
    GameDataSystem* data = StartRun();
    // With 30 levels and 3 quality settings, level 31 becomes 30 and quality 3 becomes 2, the last
    // index. Each correction logs one warning.
    data->ClampToContent(30, 3);
    EXPECT_EQ(data->Level(), 30);
    EXPECT_EQ(data->QualityLevel(), 2) << "the lowest level, as the quality system clamps it";
    EXPECT_EQ(warnings.size(), 2u);
    data->ClampToContent(0, 0);  // nothing known, nothing changed
    EXPECT_EQ(warnings.size(), 2u);
}

// Both locks live in one process, so the refusal must work between two lock objects and not just
// between two processes.
TEST(DataDirectoryLockTest, ASecondGameOnTheSameDirectoryIsRefusedUntilTheFirstEnds) {
    testing::TempFolder folder;
    DataDirectoryLock first;
    DataDirectoryLock second;
    std::string why;
    ASSERT_TRUE(first.Acquire(folder.path(), why)) << why;
    EXPECT_FALSE(second.Acquire(folder.path(), why));
    EXPECT_NE(why.find("another racer is already running on the data directory " + folder.path().string()),
              std::string::npos)
        << why;
    // Releasing is enough to let the second in; the first lock object itself still exists.
    first.Release();
    EXPECT_TRUE(second.Acquire(folder.path(), why)) << why;
}

// Regression: two processes on one data directory shared "save.dat.tmp" and broke each other's writes.
TEST(SaveFileProcessesTest, TwoProcessesWritingOneSaveNeverFailEachOther) {
    testing::TempFolder folder;
    const SaveFile file{folder / "save.dat", "key", false};
    constexpr int kWrites = 150;
    // Counts failures and returns them, because after the fork the child has its own copy of
    // memory and can report only through its exit status.
    auto writeMany = [&file] {
        int failures = 0;
        for (int i = 0; i < kWrites; ++i) {
            try {
                file.Write(Progress(i + 1));
            } catch (const std::exception&) {
                ++failures;
            }
        }
        return failures;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors: otherwise its copy of TempFolder
    // could clean up the folder the parent is still writing to.
    if (child == 0) {
        ::_exit(writeMany() == 0 ? 0 : 1);
    }
    // Runs while the child does the same, so the two sets of 150 writes can overlap.
    const int parentFailures = writeMany();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(parentFailures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Either process may have written last, but each record written has a coin count from 1 to
    // 150, so a positive count shows that a record was read.
    EXPECT_GT(file.Read().coin, 0);
}

}  // namespace
}  // namespace game
