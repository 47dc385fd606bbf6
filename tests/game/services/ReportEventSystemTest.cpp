/*
 * Checks what the game reports to its two analytics services: the names, the parameters and their
 * order, and the number formats. Most tests call Start, which builds a run whose ReportEventSystem
 * writes to two fakes sharing one journal; a report is then made and the journal compared with the
 * expected calls. Each event carries five default parameters, taken from the save data and the
 * application, before its own. The last test uses the default services and reads back the JSON
 * lines they leave on disk. TearDown has to end the run before the fixture's members go, because
 * the fakes refer to the journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/NullRenderDevice.h"
#include "game/core/Exceptions.h"
#include "game/data/GameRunFixture.h"
#include "game/data/TempFolder.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/services/analytics/JsonLinesAnalytics.h"
#include "game/services/analytics/ReportEventName.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/analytics/ReportFormat.h"

namespace game {
namespace {

using testing::GameRun;

// Both fake services write into one journal, so the order across services shows.
struct Call {
    std::string service;  // "attribution" or "social"
    std::string what;     // "init", "start" or the event name
    // Compared in order by the defaulted operator==, so the same parameters in another sequence
    // count as a different call.
    ReportParameters parameters;
    bool operator==(const Call&) const = default;
};

class FakeAttribution final : public IAttributionService {
public:
    // Keeps only a reference, so the journal has to outlive the service.
    explicit FakeAttribution(std::vector<Call>& journal) : journal(journal) {}
    void Init(std::string_view key, std::string_view appId) override {
        // Both values go in as parameters, so an init can be compared like an event. The views are
        // copied into strings because the journal is read after the call has returned.
        journal.push_back({"attribution", "init", {{"key", std::string(key)}, {"appId", std::string(appId)}}});
    }
    void Start() override { journal.push_back({"attribution", "start", {}}); }
    void SendEvent(std::string_view name, const ReportParameters& values) override {
        journal.push_back({"attribution", std::string(name), values});
    }

private:
    std::vector<Call>& journal;
};

class FakeSocial final : public ISocialService {
public:
    explicit FakeSocial(std::vector<Call>& journal) : journal(journal) {}
    void Init() override { journal.push_back({"social", "init", {}}); }
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum, const ReportParameters& p) override {
        // Call has no field for this value, so it is checked on the spot for each event sent to
        // the social service.
        EXPECT_FALSE(valueToSum.has_value());
        journal.push_back({"social", std::string(name), p});
    }

private:
    std::vector<Call>& journal;
};

class ReportEventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        // Points the application's data at the temporary folder, which is where Start puts the
        // save file and where the default services write.
        testing::ConfigureApplication(folder.path(), true);
        engine::Debug::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
        setting.androidDevKey = "android-key";
        setting.iosDevKey = "ios-key";
    }
    void TearDown() override {
        // The run goes first, while the journal and the setting it uses still exist. The log sink
        // captures this, so it is removed last but before the fixture ends; until then, lines
        // logged during the shutdown are still collected.
        run.reset();
        engine::ResetGlobalState();
        engine::Debug::SetSink({});
    }

    // A run with the save data (from `saveJson` when given) and the report system on fakes.
    ReportEventSystem* Start(const std::string& saveJson = "") {
        // Written before the run and GameDataSystem exist, because the save is read when that
        // system is created. An empty text means no file, as on a first launch.
        if (!saveJson.empty()) {
            testing::WriteFileText(folder / "save.dat", saveJson);
        }
        run = std::make_unique<GameRun>();
        SettingUtility::SetReportSetting(&setting);
        SystemBase::Create<GameDataSystem>();
        // The report system comes last: it needs the setting and the save data, and it calls both
        // services while being created. It owns the two fakes, so tests look only at the journal.
        return SystemBase::Create<ReportEventSystem>(std::make_unique<FakeAttribution>(journal),
                                                     std::make_unique<FakeSocial>(journal));
    }

    // The default parameters of this test's player: launch 1 (or as saved), no play time.
    ReportParameters Defaults(const std::string& launches = "1", const std::string& seconds = "0.00") const {
        // The order is part of what is checked, and one test changes the variant name through its
        // index, 3. The launch count is 1 on a fresh save because starting the game already counts
        // as a launch.
        return {{"TotalLoginTimes", launches},
                {"TotalGameLength", seconds},
                {"Version", engine::Application::version()},
                {"GameVariantName", "Default"},
                {"DeviceID", engine::Application::deviceUniqueIdentifier()}};
    }

    testing::TempFolder folder;
    std::unique_ptr<GameRun> run;
    ReportSetting setting;
    std::vector<Call> journal;
    std::vector<std::string> logs;
};

TEST(ReportNamesTest, EventNamesAndParameterKeysAreVerbatim) {
    using N = ReportEventName;
    // The texts are written out again instead of being taken from the constants, so any change to
    // a constant fails here. Their prefixes and capitals are not uniform, as in vokt_ad_Inter and
    // vokt_Ad_WebAdClose, and have to stay that way.
    const std::vector<std::pair<std::string_view, const char*>> names = {
        {N::Register, "qzr_pub_progress_res"},
        {N::StartLoadingTime, "vokt_Progress_StartLoading"},
        {N::LevelLoadingTime, "qzr_pub_progress_levelloading"},
        {N::PlayInterstitialAd, "vokt_ad_Inter"},
        {N::CloseInterstitialAd, "vokt_Ad_WebAdClose"},
        {N::CloseRewardAd, "vokt_ad_reward"},
        {N::LevelStart, "qzr_pub_progress_start"},
        {N::GuideStart, "qzr_pub_progress_guidestart"},
        {N::GuideEnd, "qzr_pub_progress_guideend"},
        {N::PlayerChangeCar, "qzr_pri_progress_change"},
        {N::GameResult, "qzr_pub_progress_result"},
        {N::GameFinish, "qzr_pub_progress_finish"},
        {N::PlayerUpgrade, "qzr_pri_progress_upgrade"},
    };
    for (const auto& [constant, text] : names) {
        EXPECT_EQ(constant, text);
    }
    using K = ReportParameterName;
    const std::vector<std::pair<std::string_view, const char*>> keys = {
        {K::GameLaunchTimes, "TotalLoginTimes"},
        {K::TotalGameSeconds, "TotalGameLength"},
        {K::DeviceId, "DeviceID"},
        {K::Version, "Version"},
        {K::ComputeShaderSupport, "ComputeShaderSupport"},
        {K::GameVariantName, "GameVariantName"},
        {K::RewardAdLocate, "RwType"},
        {K::LoadTime, "loadtime"},
        {K::Level, "level"},
        {K::CurrentPlayTimes, "game"},
        {K::CurrentGuideTimes, "time"},
        {K::PlayerChangeCarType, "change_car"},
        {K::PlayerChangeCarResult, "change_result"},
        {K::PlayerChangeCarDistance, "change_distance"},
        {K::PlayerChangeCarTime, "change_time"},
        {K::PlayerChangeRightCar, "right_car"},
        {K::AverageFrameInRace, "level_fps"},
        {K::RaceTime, "level_gameLength"},
        {K::PlayerProgress, "player_progress"},
        {K::PlayerEndRoadType, "player_road"},
        {K::LevelState, "level_state"},
        {K::LevelCoin, "level_coin"},
        {K::SumCoin, "sum_coin"},
        {K::UpgradeCarType, "car"},
        {K::UpgradeCarLevel, "carlevel"},
    };
    // Counts the list above, not the constants themselves, so a new key has to be added to the
    // list and to this number by hand.
    EXPECT_EQ(keys.size(), 25u);
    for (const auto& [constant, text] : keys) {
        EXPECT_EQ(constant, text);
    }
}

// A global locale with a decimal comma and digit grouping, as some players' phones have.
struct CommaDecimals : std::numpunct<char> {
    // Under this locale a stream would print 125 with two decimals as "125,00".
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // A character with the value 3, not the digit: groups of three, repeated to the left, so
    // 4294967295 would read 4.294.967.295.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ReportFormatTest, NumbersReadTheSameOnEveryLocale) {
    // The locale takes over the facet made with new and deletes it, so there is no delete here.
    // The previous global locale is kept because the change affects the whole process.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // 4294967295 is the largest 32-bit unsigned value, long enough to show any grouping.
    const std::vector<std::pair<double, const char*>> twoDecimals = {
        {0, "0.00"}, {125, "125.00"}, {4294967295.0, "4294967295.00"}};
    for (const auto& [value, text] : twoDecimals) {
        EXPECT_EQ(FormatTwoDecimals(value), text);
    }
    // As few digits as identify the float: 41.2f gives "41.2", although the stored value is
    // slightly off. Very small and very large values switch to an exponent with a capital E, a
    // sign and at least two digits, as in "1E-06".
    const std::vector<std::pair<float, const char*>> general = {
        {41.2f, "41.2"},         {1.0f, "1"},      {0.0f, "0"},         {-0.5f, "-0.5"}, {0.1f, "0.1"},
        {123456.7f, "123456.7"}, {1e-6f, "1E-06"}, {2.5e16f, "2.5E+16"}};
    for (const auto& [value, text] : general) {
        EXPECT_EQ(FormatGeneral(value), text);
    }
    // Reached even when a comparison above fails, since EXPECT does not leave the test.
    std::locale::global(previous);
}

TEST_F(ReportEventSystemTest, EnablingInitialisesBothServicesInOrderBeforeAnyEvent) {
    // No report is made: creating the system is enough to produce these three calls. The Android
    // key is expected although the setting holds an iOS key as well.
    Start();
    EXPECT_EQ(journal,
              (std::vector<Call>{
                  {"attribution", "init", {{"key", "android-key"}, {"appId", engine::Application::identifier()}}},
                  {"attribution", "start", {}},
                  {"social", "init", {}},
              }));
}

// One report and what it should send. The function gets the system as an argument, so the table
// can be built before the system exists.
struct ReportCase {
    const char* name;
    std::function<void(ReportEventSystem&)> report;
    const char* event;
    ReportParameters own;  // after the five defaults
};

TEST_F(ReportEventSystemTest, EachReportSendsItsParametersAfterTheDefaultsToBothServices) {
    const std::vector<ReportCase> cases = {
        {"first launch",
         [](ReportEventSystem& r) { r.ReportGameLaunch(); },
         "qzr_pub_progress_res",
         {{"ComputeShaderSupport", "1"}}},
        {"first launch on a device without compute",
         [](ReportEventSystem& r) {
             // Support is looked up when the report is made, so it is switched off just around the
             // call and put back for the cases that follow.
             auto& device = static_cast<engine::NullRenderDevice&>(engine::RenderDevice::Current());
             device.mutableCapabilities().supportsComputeShaders = false;
             r.ReportGameLaunch();
             device.mutableCapabilities().supportsComputeShaders = true;
         },
         "qzr_pub_progress_res",
         {{"ComputeShaderSupport", "0"}}},
        {"level loading",
         [](ReportEventSystem& r) { r.ReportLevelLoadingTime(3, 7, 1234567890123LL); },
         "qzr_pub_progress_levelloading",
         {{"level", "3"}, {"game", "7"}, {"loadtime", "1234567890123"}}},
        {"level start",
         [](ReportEventSystem& r) { r.ReportLevelStart(3, 7); },
         "qzr_pub_progress_start",
         {{"level", "3"}, {"game", "7"}}},
        {"guide start",
         [](ReportEventSystem& r) { r.ReportGuideStart(1, 1, 2); },
         "qzr_pub_progress_guidestart",
         {{"level", "1"}, {"game", "1"}, {"time", "2"}}},
        {"guide end",
         [](ReportEventSystem& r) { r.ReportGuideEnd(1, 1, 2); },
         "qzr_pub_progress_guideend",
         {{"level", "1"}, {"game", "1"}, {"time", "2"}}},
        {"change car",
         [](ReportEventSystem& r) { r.ReportPlayerChangeCar(4, 9, CarType::Train, true, 12.5f, 0.75f, CarType::Tank); },
         "qzr_pri_progress_change",
         {{"level", "4"},
          {"game", "9"},
          {"change_car", "Train"},
          {"change_result", "right"},
          {"change_distance", "12.5"},
          {"change_time", "0.75"},
          {"right_car", "Tank"}}},
        {"wrong change",
         [](ReportEventSystem& r) { r.ReportPlayerChangeCar(4, 9, CarType::MudCar, false, 3, 2, CarType::SnowBike); },
         "qzr_pri_progress_change",
         {{"level", "4"},
          {"game", "9"},
          {"change_car", "MudCar"},
          {"change_result", "wrong"},
          {"change_distance", "3"},
          {"change_time", "2"},
          {"right_car", "SnowBike"}}},
        {"result, loss",
         [](ReportEventSystem& r) { r.ReportGameResult(5, 6, 58, 41.2f, 0.63f, "Road201(Clone)", "Lose"); },
         "qzr_pub_progress_result",
         {{"level", "5"},
          {"game", "6"},
          {"level_fps", "58"},
          {"level_gameLength", "41.2"},
          {"player_progress", "0.63"},
          {"player_road", "Road201(Clone)"},
          {"level_state", "Lose"}}},
        {"finish",
         [](ReportEventSystem& r) { r.ReportGameFinish(5, 6, "Win", 100, 930); },
         "qzr_pub_progress_finish",
         {{"level", "5"}, {"game", "6"}, {"level_state", "Win"}, {"level_coin", "100"}, {"sum_coin", "930"}}},
        {"upgrade",
         [](ReportEventSystem& r) { r.ReportPlayerUpgrade(2, 6, "Tank", 3, 100, 40); },
         "qzr_pri_progress_upgrade",
         {{"level", "2"},
          {"game", "6"},
          {"car", "Tank"},
          {"carlevel", "3"},
          {"level_coin", "100"},
          {"sum_coin", "40"}}},
    };
    // One system serves all cases. The two launch reports both get through because sending depends
    // on the saved launch count being 1, not on whether the event was sent before.
    ReportEventSystem* reports = Start();
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the init calls made by Start as well as the events of the case before.
        journal.clear();
        c.report(*reports);
        ReportParameters expected = Defaults();
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        // Exactly two calls, attribution first, with identical parameters.
        EXPECT_EQ(journal, (std::vector<Call>{{"attribution", c.event, expected}, {"social", c.event, expected}}));
    }
}

TEST_F(ReportEventSystemTest, DefaultsComeFromTheSaveData) {
    // The saved launch count of 4 becomes 5 as this run adds its own launch. The 125 seconds are
    // reported with two decimals, and the saved variant name replaces "Default".
    ReportEventSystem* reports = Start(R"({"gameLaunchTimes": 4, "totalGameTime": 125, "variantName": "Blue"})");
    journal.clear();
    reports->ReportLevelStart(1, 1);
    ASSERT_EQ(journal.size(), 2u);
    ReportParameters expected = Defaults("5", "125.00");
    expected[3].second = "Blue";
    expected.insert(expected.end(), {{"level", "1"}, {"game", "1"}});
    EXPECT_EQ(journal[0].parameters, expected);  // seven parameters, the defaults first
    ASSERT_FALSE(logs.empty());
    // rfind with position 0 tests only the start of the line: the event name has to be followed
    // directly by the JSON object.
    EXPECT_EQ(logs.back().rfind("打点qzr_pub_progress_start: {", 0), 0u) << logs.back();

    // Not the first launch: nothing is sent.
    journal.clear();
    reports->ReportGameLaunch();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ReportEventSystemTest, WriterMisuseFailsWithItsMessages) {
    ReportEventSystem* reports = Start();
    EventWriter& writer = reports->Writer();
    try {
        // No StartWrite has come before, so there is no event name and nothing may be sent.
        writer.FlushEvent();
        ADD_FAILURE() << "flushed";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), "无法发送事件,没有设置事件名称");
    }
    writer.StartWrite("x");
    writer.AddParameter("level", "2");
    // A key may occur only once per event. The second attempt uses a default parameter's key,
    // which shows that StartWrite has already put the defaults in.
    EXPECT_THROW(writer.AddParameter("level", "3"), std::invalid_argument);
    EXPECT_THROW(writer.AddParameter("DeviceID", "3"), std::invalid_argument);

    // StartWrite takes the defaults from the save data, so without that system it has to fail with
    // a clear message. The report system itself is still there, which keeps the writer reference
    // valid.
    SystemEntry::RemoveSystem(GameDataSystem::UniqueId());
    try {
        writer.StartWrite("x");
        ADD_FAILURE() << "started";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), "ReportEventSystem 需要 GameDataSystem");
    }
}

// One parsed value per line. A line that is not complete JSON makes parse throw, and a file that
// does not exist gives an empty list, which the callers' size checks catch. ordered_json keeps the
// keys as they stand in the file.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::ordered_json::parse(line));
    }
    return lines;
}

TEST_F(ReportEventSystemTest, DefaultServicesWriteEachCallAsAJsonLineInCallOrder) {
    // Repeats the steps of Start, which would pass in the fakes; without arguments the system
    // creates its own file services.
    run = std::make_unique<GameRun>();
    SettingUtility::SetReportSetting(&setting);
    SystemBase::Create<GameDataSystem>();
    ReportEventSystem* reports = SystemBase::Create<ReportEventSystem>();
    reports->ReportGameLaunch();
    reports->ReportLevelStart(1, 2);

    // Read while the system is still running, so each line has to be in the file by the time its
    // call returns.
    const std::vector<nlohmann::ordered_json> attribution = ReadLines(folder / "analytics" / "attribution.jsonl");
    // init, start and two events. The social file has no start line, so its entries sit one index
    // lower: attribution[3] and social[2] are the same level start.
    ASSERT_EQ(attribution.size(), 4u);
    EXPECT_EQ(attribution[0],
              (nlohmann::ordered_json{
                  {"call", "init"}, {"developerKey", "android-key"}, {"appId", engine::Application::identifier()}}));
    EXPECT_EQ(attribution[1], (nlohmann::ordered_json{{"call", "start"}}));
    EXPECT_EQ(attribution[2]["name"], "qzr_pub_progress_res");
    EXPECT_EQ(attribution[3]["name"], "qzr_pub_progress_start");
    // Parameters keep their order in the file.
    std::vector<std::string> keys;
    // items() goes through the keys in file order, so this compares the sequence and not just the
    // set of names.
    for (const auto& [key, value] : attribution[3]["parameters"].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"TotalLoginTimes", "TotalGameLength", "Version", "GameVariantName",
                                              "DeviceID", "level", "game"}));

    const std::vector<nlohmann::ordered_json> social = ReadLines(folder / "analytics" / "social.jsonl");
    ASSERT_EQ(social.size(), 3u);
    EXPECT_EQ(social[0], (nlohmann::ordered_json{{"call", "init"}}));
    EXPECT_EQ(social[1]["name"], "qzr_pub_progress_res");
    // An event without a value to sum is still written with the key, holding null.
    EXPECT_TRUE(social[2]["valueToSum"].is_null());
    EXPECT_EQ(social[2]["parameters"], attribution[3]["parameters"]);
}

}  // namespace
}  // namespace game
