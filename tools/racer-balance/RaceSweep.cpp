/*
 * Runs each race as a child process on a processor of its own and turns its one-line report into a
 * row. RunSweep hands a free processor to Launch, waits for whichever child ends first, lets
 * Collect read that child's files and then puts the processor back for the next job. Files and
 * rows are addressed by job index, so races may finish in any order without mixing their results.
 * A race that cannot start, crashes or writes no readable report becomes a row with its error set,
 * and the sweep goes on.
 */
#include "tools/racer-balance/RaceSweep.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

namespace balance {

namespace {

namespace fs = std::filesystem;

// Counts only children that have been waited for, and all of them since this process began, so
// RunSweep takes the difference of two readings.
double CpuSecondsOfChildren() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A missing file and an empty first line both give an empty string, which Collect takes as no
// report.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A race in its own process, pinned to one processor: the race's job system then sizes itself to
// one thread, and parallel races never compete for a core.
pid_t Launch(const RaceJob& job, const SweepOptions& options, int processor, const fs::path& report,
             const fs::path& errors) {
    // The delay travels as text, so the race gets exactly the value that the report prints.
    std::vector<std::string> args{
        options.racer.string(), "--headless",  "--race", std::to_string(job.level),    "--autoplay", "perfect",
        "--reaction",           job.delayText, "--seed", std::to_string(options.seed), "--report",   report.string()};
    if (!options.contentDir.empty()) {
        args.insert(args.end(), {"--content", options.contentDir});
    }
    // Taken only after `args` is complete, because a later insertion could move the strings and
    // leave these pointers dangling.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Built before the fork, since allocating memory is not async-signal-safe.
    const std::string errorsPath = errors.string();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        cpu_set_t one;
        CPU_ZERO(&one);
        // The affinity survives exec, so the racer starts out already pinned.
        CPU_SET(processor, &one);
        ::sched_setaffinity(0, sizeof(one), &one);
        // What the race prints is dropped, as its result comes through the report file; stderr is
        // kept for Collect to quote.
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
        }
        if (err >= 0) {
            ::dup2(err, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        // When exec fails there is no report, and Collect names exit code 127 as the reason.
        _exit(127);
    }
    return pid;
}

// The report line decides: a racer that wrote one gives a row even if it exited with an error. The
// exit status is used only without a line, as in "racer exited with code 3: " followed by the
// first line of stderr.
RaceRow Collect(const RaceJob& job, int status, const fs::path& report, const fs::path& errors) {
    RaceRow row;
    row.job = job;
    const std::string line = FirstLine(report);
    if (line.empty()) {
        std::string why = WIFEXITED(status) ? "racer exited with code " + std::to_string(WEXITSTATUS(status))
                                            : "racer ended by signal " + std::to_string(WTERMSIG(status));
        const std::string stderrLine = FirstLine(errors);
        row.error = stderrLine.empty() ? why : why + ": " + stderrLine;
        return row;
    }
    try {
        // A missing key or a wrong type throws; fields read up to then keep their values and the
        // row gets an error.
        const nlohmann::json race = nlohmann::json::parse(line);
        row.win = race.at("result") == "Win";
        row.raceSeconds = race.at("raceSeconds").get<double>();
        row.marginSeconds = race.at("marginSeconds").get<double>();
        row.marginMetres = race.at("marginMetres").get<double>();
        row.changes = race.at("changes").get<int>();
        row.perfectChanges = race.at("perfectChanges").get<int>();
        row.finalBonus = race.at("playerBonusRate").get<double>();
        if (race.contains("error")) {
            row.error = race.at("error").get<std::string>();
        }
    } catch (const nlohmann::json::exception& e) {
        row.error = std::string("unreadable report line: ") + e.what();
    }
    return row;
}

}  // namespace

// The numbers need not be consecutive: a process limited to processors 2 and 5 gets {2, 5}. The
// result has at least one entry.
std::vector<int> AllowedProcessors() {
    std::vector<int> processors;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                processors.push_back(cpu);
            }
        }
    }
    if (processors.empty()) {
        // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
        for (int cpu = 0; cpu < static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); ++cpu) {
            processors.push_back(cpu);
        }
    }
    return processors;
}

std::vector<RaceRow> RunSweep(const std::vector<RaceJob>& jobs, const SweepOptions& options, SweepCost& cost) {
    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = CpuSecondsOfChildren();
    fs::create_directories(options.workDir);

    std::vector<int> processors = AllowedProcessors();
    // Asking for 8 races at once with 4 processors and 3 jobs gives 3 slots. The inner max keeps
    // the upper bound at 1 for an empty job list, since clamp needs its bounds in order.
    const std::size_t slots =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(options.jobs, 1)), 1,
                                std::min(processors.size(), std::max<std::size_t>(jobs.size(), 1)));
    std::vector<int> freeProcessors(processors.begin(), processors.begin() + static_cast<std::ptrdiff_t>(slots));

    struct Running {
        std::size_t job;
        int processor;
    };
    // A processor in use is either here or in freeProcessors, so two races do not share one.
    std::map<pid_t, Running> running;
    std::vector<RaceRow> rows(jobs.size());
    auto reportOf = [&](std::size_t i) { return options.workDir / ("race-" + std::to_string(i) + ".jsonl"); };
    auto errorsOf = [&](std::size_t i) { return options.workDir / ("race-" + std::to_string(i) + ".err"); };

    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && !freeProcessors.empty()) {
            const int processor = freeProcessors.back();
            const pid_t pid = Launch(jobs[next], options, processor, reportOf(next), errorsOf(next));
            // A failed fork is recorded and not tried again; the processor stays in the free list
            // for the next job.
            if (pid < 0) {
                rows[next].job = jobs[next];
                rows[next].error = std::string("cannot start racer: ") + std::strerror(errno);
            } else {
                freeProcessors.pop_back();
                running.emplace(pid, Running{next, processor});
            }
            ++next;
        }
        // Happens when every launch of this round failed. Waiting would find no child of the
        // sweep.
        if (running.empty()) {
            continue;
        }
        int status = 0;
        // Waits for any child of this process, so a caller with other children of its own would
        // have them reaped here and ignored below.
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;  // no children left to wait for
        }
        const auto it = running.find(pid);
        if (it == running.end()) {
            continue;
        }
        const std::size_t i = it->second.job;
        rows[i] = Collect(jobs[i], status, reportOf(i), errorsOf(i));
        freeProcessors.push_back(it->second.processor);
        running.erase(it);
    }
    // Entries remain only if the loop above broke off; their jobs still get a row.
    for (const auto& [pid, lost] : running) {
        rows[lost.job].job = jobs[lost.job];
        rows[lost.job].error = "racer process " + std::to_string(pid) + " could not be waited for";
    }

    // A scratch folder that cannot be removed must not cost the results. The whole folder goes, so
    // workDir must hold nothing else of value.
    std::error_code ignored;
    fs::remove_all(options.workDir, ignored);
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cost.cpuSeconds = CpuSecondsOfChildren() - cpuBefore;
    return rows;
}

}  // namespace balance
