/*
 * Records analytics calls as JSON text, one object per line, in a separate file for each service.
 * The setup calls build a small Json object, while events are written straight into a reused
 * string to avoid building a tree each time. Both ways end in JsonLinesFile::Append, which opens
 * its file on the first line and keeps it open.
 */
#include "game/services/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

#include "engine/core/Application.h"
#include "game/services/analytics/JsonText.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kLineRoom = 4096;  // longer than any event's line

// Opening a FIFO for writing would wait for a reader forever: only a regular file (made here
// when missing) is written.
bool IsWritableRegularFile(const std::filesystem::path& path) {
    // With O_NONBLOCK, opening a FIFO that has no reader fails at once instead of waiting; one
    // that has a reader opens and is turned down by the type check below. O_APPEND without O_TRUNC
    // leaves existing lines alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path(std::move(path)) {}

void JsonLinesFile::Append(const Json& line) {
    // Indent -1 keeps the object on one line, which the format depends on, and `replace`
    // substitutes invalid UTF-8 where dump would otherwise throw.
    Append(std::string_view(line.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void JsonLinesFile::Append(std::string_view line) {
    if (refused) {
        return;
    }
    if (!out.is_open()) {
        std::error_code ignored;
        // The error is ignored because a missing folder makes the open below fail, which refuses
        // the file.
        std::filesystem::create_directories(path.parent_path(), ignored);
        if (!IsWritableRegularFile(path)) {
            // Remembered for the object's lifetime: later lines are dropped without trying the
            // path again.
            refused = true;
            return;
        }
        out.open(path, std::ios::app | std::ios::binary);
    }
    // Delivery failures are not seen by the game, as with the real services.
    out << line << '\n';
    // Flushed after each line, so lines already written do not wait in the stream's buffer if the
    // game ends abruptly.
    out.flush();
}

JsonLinesAttributionService::JsonLinesAttributionService(const std::filesystem::path& folder)
    : file(folder / "attribution.jsonl") {
    // assign() in SendEvent reuses this room, so usual events do not allocate for the line.
    line.reserve(kLineRoom);
}

void JsonLinesAttributionService::Init(std::string_view developerKey, std::string_view appId) {
    file.Append(Json{{"call", "init"}, {"developerKey", developerKey}, {"appId", appId}});
}

void JsonLinesAttributionService::Start() {
    file.Append(Json{{"call", "start"}});
}

void JsonLinesAttributionService::SendEvent(std::string_view eventName, const ReportParameters& values) {
    // The pieces must add up to one object, {"call":"event","name":...,"parameters":{...}}; the
    // brace added at the end closes it.
    line.assign(R"({"call":"event","name":)");
    AppendJsonString(line, eventName);
    line.append(R"(,"parameters":)");
    AppendJsonObject(line, values);
    line += '}';
    file.Append(std::string_view(line));
}

JsonLinesSocialService::JsonLinesSocialService(const std::filesystem::path& folder) : file(folder / "social.jsonl") {
    line.reserve(kLineRoom);
}

void JsonLinesSocialService::Init() {
    file.Append(Json{{"call", "init"}});
}

void JsonLinesSocialService::LogAppEvent(std::string_view eventName, std::optional<double> valueToSum,
                                         const ReportParameters& parameters) {
    line.assign(R"({"call":"event","name":)");
    AppendJsonString(line, eventName);
    line.append(R"(,"valueToSum":)");
    // The key is written even without a value, as null, so event lines keep the same shape; 2.5 is
    // written as 2.5, without quotes.
    line.append(valueToSum ? Json(*valueToSum).dump() : std::string("null"));
    line.append(R"(,"parameters":)");
    AppendJsonObject(line, parameters);
    line += '}';
    file.Append(std::string_view(line));
}

std::filesystem::path AnalyticsFolder() {
    return std::filesystem::path(engine::Application::persistentDataPath()) / "analytics";
}

}  // namespace game
