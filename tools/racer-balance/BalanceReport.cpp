/*
 * Turns the rows of a sweep into a summary per level, three CSV files and a gnuplot picture. The
 * rows are one flat list with a block of `delays` rows for each level, and Summarize and
 * WriteMargins step through it block by block, so they depend on that order. FilesIn fixes the
 * file names; the script Plot writes reads the levels and margins files by those names, so both
 * must be written to the same folder before Plot runs. A CSV or script that cannot be written
 * throws, while trouble with gnuplot comes back as false with a reason.
 */
#include "tools/racer-balance/BalanceReport.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace balance {

namespace {

namespace fs = std::filesystem;

std::ofstream OpenForWriting(const fs::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return out;
}

// Flushing here brings out a write error, such as a full disk, while it can still be thrown; the
// stream's destructor would drop it silently.
void Close(std::ofstream& out, const fs::path& file) {
    out.flush();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// A PNG is whole when it ends with its IEND chunk; gnuplot exits 0 on a picture cut short by a full disk.
bool EndsAsAPng(const fs::path& file) {
    static constexpr char kEnd[] = {'I', 'E', 'N', 'D', '\xAE', '\x42', '\x60', '\x82'};
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so tellg gives its size. A missing file or one shorter than
    // the ending counts as incomplete.
    if (!in || in.tellg() < static_cast<std::streamoff>(sizeof(kEnd))) {
        return false;
    }
    char tail[sizeof(kEnd)] = {};
    in.seekg(-static_cast<std::streamoff>(sizeof(kEnd)), std::ios::end);
    in.read(tail, sizeof(tail));
    return in && std::memcmp(tail, kEnd, sizeof(kEnd)) == 0;
}

}  // namespace

// Wins count only up to the first row that is not a win. With delays 0.2, 0.3, 0.4 and 0.5 giving
// win, win, loss, win, longestWin is 0.3, firstLoss is 0.4 and winsAgainLater is true. Zero delays
// give an empty result, and a last block with too few rows is left out.
std::vector<LevelBalance> Summarize(const std::vector<RaceRow>& rows, std::size_t delays) {
    std::vector<LevelBalance> levels;
    for (std::size_t first = 0; delays > 0 && first + delays <= rows.size(); first += delays) {
        LevelBalance level;
        level.level = rows[first].job.level;
        level.raceSecondsAtShortest = rows[first].raceSeconds;
        std::size_t i = first;
        for (; i < first + delays && rows[i].win; ++i) {
            level.longestWin = rows[i].job.delayText;
        }
        if (i < first + delays) {
            // A race that ended in an error ends the run of wins too, but it is not known to be
            // lost, so firstLoss stays empty.
            if (rows[i].error.empty()) {
                level.firstLoss = rows[i].job.delayText;
            }
            for (std::size_t later = i + 1; later < first + delays; ++later) {
                level.winsAgainLater = level.winsAgainLater || rows[later].win;
            }
        }
        levels.push_back(level);
    }
    return levels;
}

ReportFiles FilesIn(const fs::path& dir) {
    return {dir / "balance.csv", dir / "balance-levels.csv", dir / "balance-margins.csv", dir / "balance.gp",
            dir / "balance.png"};
}

// Returns indexes into the sweep, not delays in seconds. Four or fewer delays are all taken.
std::vector<std::size_t> ChartedDelays(std::size_t delays) {
    constexpr std::size_t kCharted = 4;
    std::vector<std::size_t> picked;
    if (delays <= kCharted) {
        for (std::size_t i = 0; i < delays; ++i) {
            picked.push_back(i);
        }
        return picked;
    }
    for (std::size_t k = 0; k < kCharted; ++k) {
        // Integer division spreads the picks and hits both ends: 11 delays give 0, 10/3, 20/3 and
        // 30/3, that is 0, 3, 6 and 10. With more than four delays the step is above 1, so no
        // index comes twice.
        picked.push_back(k * (delays - 1) / (kCharted - 1));
    }
    return picked;
}

void WriteRaces(const fs::path& file, const std::vector<RaceRow>& rows) {
    std::ofstream out = OpenForWriting(file);
    out << "level,delay,result,raceSeconds,marginSeconds,marginMetres,changes,perfectChanges,finalBonus\n";
    for (const RaceRow& row : rows) {
        out << fmt::format("{},{},{},{},{},{},{},{},{}\n", row.job.level, row.job.delayText,
                           row.error.empty() ? (row.win ? "Win" : "Lose") : "Error", row.raceSeconds, row.marginSeconds,
                           row.marginMetres, row.changes, row.perfectChanges, row.finalBonus);
    }
    Close(out, file);
}

void WriteLevels(const fs::path& file, const std::vector<LevelBalance>& levels) {
    std::ofstream out = OpenForWriting(file);
    out << "level,longestWinningDelay,firstLosingDelay,winsAgainLater,raceSecondsAtShortestDelay\n";
    for (const LevelBalance& level : levels) {
        out << fmt::format("{},{},{},{},{}\n", level.level, level.longestWin.value_or(""), level.firstLoss.value_or(""),
                           level.winsAgainLater ? 1 : 0, level.raceSecondsAtShortest);
    }
    Close(out, file);
}

// Pivots the rows into one line per level and one column per charted delay. The column names come
// from the first level's block, which works because the levels share the same delays.
void WriteMargins(const fs::path& file, const std::vector<RaceRow>& rows, std::size_t delays) {
    const std::vector<std::size_t> charted = ChartedDelays(delays);
    std::ofstream out = OpenForWriting(file);
    out << "level";
    for (std::size_t d : charted) {
        out << ",delay " << (d < rows.size() ? rows[d].job.delayText : "") << " s";
    }
    out << '\n';
    for (std::size_t first = 0; delays > 0 && first + delays <= rows.size(); first += delays) {
        out << rows[first].job.level;
        for (std::size_t d : charted) {
            const RaceRow& row = rows[first + d];
            // A race with an error leaves its field empty, so the chart has no point there instead
            // of a false margin of 0.
            out << ',' << (row.error.empty() ? fmt::format("{}", row.marginSeconds) : "");
        }
        out << '\n';
    }
    Close(out, file);
}

// Runs gnuplot as a child process without a shell and waits for it. Success needs both an exit
// code of 0 and a picture with a proper ending.
bool Plot(const fs::path& dir, const PlotOptions& options, std::string& error) {
    const ReportFiles files = FilesIn(dir);
    std::ofstream script = OpenForWriting(files.script);
    script << fmt::format(
        "# Written by racer-balance; run from this folder: gnuplot {script}\n"
        "set terminal pngcairo size 1200,1000 font 'DejaVu Sans,11'\n"
        "set output '{picture}'\n"
        "set datafile separator ','\n"
        "set key autotitle columnheader\n"
        "set grid\n"
        "set xrange [0.5:{lastLevel}.5]\n"
        "set xtics 1\n"
        "set xlabel 'level'\n"
        "set multiplot layout 2,1 title '{caption}'\n"
        "set title 'Longest winning reaction delay'\n"
        "set ylabel 'delay (s)'\n"
        "set yrange [0:{topDelay}]\n"
        "set key bottom left\n"
        "plot '{levels}' using 1:2 with linespoints lw 2 pt 7 lc rgb '#1f5fbf' title 'longest winning delay'{floor}\n"
        "set title 'Margin at the finish (+: the player leads)'\n"
        "set ylabel 'margin (s)'\n"
        "set autoscale y\n"
        "set key top left\n"
        "plot for [c=2:*] '{margins}' using 1:c with linespoints lw 2 pt 7, 0 with lines lc rgb 'black' notitle\n"
        "unset multiplot\n",
        fmt::arg("script", files.script.filename().string()), fmt::arg("picture", files.picture.filename().string()),
        fmt::arg("lastLevel", options.lastLevel), fmt::arg("caption", options.caption),
        fmt::arg("topDelay", options.topDelay), fmt::arg("levels", files.levels.filename().string()),
        fmt::arg("margins", files.margins.filename().string()),
        fmt::arg("floor", options.floor > 0 ? fmt::format(", {} with lines dt 2 lw 2 lc rgb '#c00000' title "
                                                          "'floor {} s'",
                                                          options.floor, options.floor)
                                            : ""));
    Close(script, files.script);
    // gnuplot opens the script by name in another process, so it has to be complete on disk before
    // the fork.
    script.close();

    // Both strings are built before the fork, which leaves the child nothing to do but change
    // folder and exec.
    const std::string dirText = dir.string();
    const std::string scriptName = files.script.filename().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dirText.c_str()) != 0) {
            // _exit skips the exit handlers and the flushing of stdio buffers copied from the
            // parent, which would print pending output twice.
            _exit(126);
        }
        ::execlp("gnuplot", "gnuplot", scriptName.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) {
        error = std::string("cannot start gnuplot: ") + std::strerror(errno);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait; only EINTR is worth another try.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost gnuplot";
            return false;
        }
    }
    // 127 is the child's own code for a failed exec. The 126 of a failed chdir falls through to
    // the general failure below.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        error = "gnuplot is not installed (scripts/deps.sh installs it)";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "gnuplot failed on " + files.script.string();
        return false;
    }
    if (!EndsAsAPng(files.picture)) {
        error = "gnuplot could not write all of " + files.picture.string();
        return false;
    }
    return true;
}

}  // namespace balance
