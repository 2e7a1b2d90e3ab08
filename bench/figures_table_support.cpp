/*
 * Measures the program by running the two sibling executables as pinned child processes and by
 * timing preference writes in this process, then prints the figures as a Markdown table. Each
 * child yields wall time, exit status and peak memory, while the drawn figures are picked out of
 * the text it printed. Samples are condensed to a median before a row is written. The headless
 * runs share one data folder, which an uncounted run has to fill first. The last rows put the
 * worst preference write beside the same paced loop around arithmetic and around a plain file
 * write, so that noise can be told from the store's own cost.
 */
#include "figures_table_support.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "render_display_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// The defaults stand for a child that never ran: when pipe or fork fails they are returned as they
// are, and callers drop the sample because status is not 0.
struct Child {
    double wall = -1;   // seconds
    long maxRssKb = 0;  // the child's peak resident set
    // The exit code, 127 when the program could not be executed, or -1 when a signal ended it.
    int status = -1;
    std::string out;  // its stdout
};

// Finds the sibling executables beside the running binary, whatever the working directory is. If
// the link cannot be read, the current directory is used.
std::filesystem::path SelfDir() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : self.parent_path();
}

// Runs `args` pinned to `cpus`, timing it from fork to exit and taking its peak memory.
Child Run(const std::vector<std::string>& args, const std::vector<int>& cpus) {
    Child c;
    int fds[2];
    if (pipe(fds) != 0) return c;
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        // The mask is set before exec because it survives exec and is inherited by the threads the
        // program starts. An empty list leaves the child on the CPUs it inherited.
        if (!cpus.empty()) sched_setaffinity(0, sizeof set, &set);
        close(fds[0]);
        dup2(fds[1], 1);
        if (int devnull = open("/dev/null", O_WRONLY); devnull >= 0) dup2(devnull, 2);
        // execv wants an array of pointers ended by a null. The pointers borrow from `args`, which
        // outlives the call, and execv does not modify the strings.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the stdio flush that exit would do, which
        // could push the parent's buffered text into the pipe as if the child had printed it.
        _exit(127);
    }
    // The parent has to drop its copy of the write end, otherwise the read loop below would never
    // see end of file.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return c;
    }
    char buf[4096];
    // The pipe is drained before the wait. A child that prints more than the pipe holds would
    // block on its write, and a parent already waiting for its exit would wait forever.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) c.out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child; getrusage for children would give the largest peak
    // of all those waited for so far.
    wait4(pid, &status, 0, &usage);
    c.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    c.maxRssKb = usage.ru_maxrss;
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

// Sorts its own copy, so the caller's order is kept. An even count takes the upper of the two
// middle values: {1, 2, 3, 4} gives index 2, which is 3. An empty list gives -1.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The number after `key` on the first line of `text` that starts with `line`.
double Field(const std::string& text, std::string_view line, std::string_view key, int column = 0) {
    // Leading spaces are ignored when a line is matched, and the first match decides the result
    // even if the key or number is absent from it. With the line "  GamePlay, full wave  5.1  9.8"
    // and an empty key, column 0 gives 5.1 and column 1 gives 9.8. Anything not found gives -1.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view l(text.data() + at, end - at);
        const std::size_t start = l.find_first_not_of(' ');
        if (start != std::string_view::npos && l.substr(start, line.size()) == line) {
            std::size_t k = key.empty() ? start + line.size() : l.find(key);
            if (k == std::string_view::npos) return -1;
            // The copy ends the text at the line's end. strtod skips newlines as white space, so
            // on the full text it could run on and take a number from the next line.
            std::string rest(l.substr(k + key.size()));
            const char* p = rest.c_str();
            char* next = nullptr;
            double v = -1;
            // Each pass starts where the last number ended, so column 1 parses two numbers and
            // keeps the second.
            for (int i = 0; i <= column; ++i, p = next) {
                v = std::strtod(p, &next);
                if (next == p) return -1;
            }
            return v;
        }
        at = end + 1;
    }
    return -1;
}

// mkdtemp replaces the six X characters in place, so the string must be writable and afterwards
// holds the real name. Failure gives an empty string.
std::string TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "roadside-table-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// The widths plus a space on both sides (52 + 2, 34 + 2, 26 + 2) must match the 54, 36 and 28
// dashes of the separator row. The flush shows each row as soon as it is known and leaves nothing
// buffered for the next fork to copy.
void Row(const char* figure, const std::string& measured, const char* goal) {
    std::printf("| %-52s | %-34s | %-26s |\n", figure, measured.c_str(), goal);
    std::fflush(stdout);
}

// Every value travels as a double, so counts also need a floating-point format such as "%.0f".
// Arguments the format does not use are ignored, and text beyond 127 characters is cut.
std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// The worst of many sets on a save-shaped store, paced at `perSecond`.
double WorstPrefWriteMs(int writes, int perSecond, double& medianUs, int& overMs) {
    const std::string dir = TempDir();
    double worst = 0;
    std::vector<double> us;
    {
        rs::PreferenceStore store;
        store.Open(std::filesystem::path(dir) / "prefs.sqlite");
        for (int i = 0; i < 40; ++i) store.SetInt("QuantityOf" + std::to_string(i), i);
        const std::string record(1200, 'g');
        // 2000 per second gives a gap of 500 us; zero gives no gap, so the writes run back to
        // back.
        const auto gap = std::chrono::microseconds(perSecond > 0 ? 1000000 / perSecond : 0);
        auto due = Clock::now();
        for (int i = 0; i < writes; ++i) {
            const auto t0 = Clock::now();
            // One write in ten is the long record, with the index appended so that its value
            // differs each time. Of the rest, odd indices write the coins and even ones a quantity
            // key.
            if (i % 10 == 0)
                store.SetString("GameData", record + std::to_string(i));
            else
                store.SetInt(i % 2 ? "TotalCoins" : "QuantityOf" + std::to_string(i % 40), i);
            const double t = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            us.push_back(t);
            worst = std::max(worst, t);
            // The deadline advances by a fixed gap, not from the current time, so the average rate
            // holds after a slow write. At 500 us a write of 1.2 ms overruns two deadlines, and
            // the next two writes start at once.
            due += gap;
            // Spinning instead of sleeping keeps the thread on its core, so wake-up delay does not
            // enter the timings.
            while (Clock::now() < due) {
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    medianUs = Median(us);
    overMs = static_cast<int>(std::count_if(us.begin(), us.end(), [](double t) { return t > 1000.0; }));
    return worst / 1000.0;
}

// The same loop around 12 us of arithmetic instead of a set: what the machine itself (other
// processes taking the core) adds to any one call.
double WorstSpinMs(int calls, int perSecond, int& overMs) {
    // Needs at least one call and a rate above zero: the rate is a divisor, and the maximum is
    // read without a check for an empty list.
    std::vector<double> us;
    const auto gap = std::chrono::microseconds(1000000 / perSecond);
    auto due = Clock::now();
    // volatile keeps the compiler from removing the additions.
    volatile double sink = 0;
    for (int i = 0; i < calls; ++i) {
        const auto t0 = Clock::now();
        while (Clock::now() - t0 < std::chrono::microseconds(12)) sink = sink + 1.0;
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        due += gap;
        while (Clock::now() < due) {
        }
    }
    overMs = static_cast<int>(std::count_if(us.begin(), us.end(), [](double t) { return t > 1000.0; }));
    return *std::max_element(us.begin(), us.end()) / 1000.0;
}

// The same loop around a bare 4 kB write() to a file, wrapping round 4 MB as a WAL does: what
// the file system itself (its journal commits, other processes' writeback) adds to a write
// that never syncs.
double WorstFileWriteMs(int calls, int perSecond, int& overMs) {
    const std::string dir = TempDir();
    const std::string path = dir + "/writes";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<double> us;
    if (fd >= 0) {
        const std::string page(4096, 'w');
        const auto gap = std::chrono::microseconds(1000000 / perSecond);
        auto due = Clock::now();
        for (int i = 0; i < calls; ++i) {
            const auto t0 = Clock::now();
            // The first 1024 writes extend the file and later ones overwrite it: write 1024 lands
            // on offset 0 again. A failed write ends the loop, and the figures rest on the writes
            // timed before it.
            if (::pwrite(fd, page.data(), page.size(), static_cast<off_t>(i % 1024) * 4096) < 0) break;
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            due += gap;
            while (Clock::now() < due) {
            }
        }
        ::close(fd);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    overMs = static_cast<int>(std::count_if(us.begin(), us.end(), [](double t) { return t > 1000.0; }));
    // A file that could not be opened, or a first write that failed, leaves no samples and gives
    // -1.
    return us.empty() ? -1.0 : *std::max_element(us.begin(), us.end()) / 1000.0;
}

}  // namespace

int RunFiguresTable(int argc, char** argv) {
    int runs = 3;
    int core = -1;
    bool drawn = true;
    bool headless = true;
    // Starts at 0 because `argv` holds options only, with no program name in front.
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.rfind("--runs=", 0) == 0) {
            // Both prefixes are 7 characters long, hence the offset. Text that is not a number
            // reads as 0, which is raised to one run here but selects CPU 0 for the core option.
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else if (a.rfind("--core=", 0) == 0) {
            core = std::atoi(argv[i] + 7);
        } else if (a == "--no-drawn") {
            drawn = false;
        } else if (a == "--no-headless") {
            headless = false;
        } else {
            std::fprintf(stderr, "table: unknown option %s (--runs=N --core=C --no-drawn --no-headless)\n", argv[i]);
            return 2;
        }
    }
    rs::Log::SetEcho(false);
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    if (core < 0) core = cpus > 3 ? 2 : 0;  // clear of core 0, where the system's own work lands
    const std::vector<int> one{core};
    // The second CPU wraps round: core 7 of 8 is paired with 0. The lower bound of 1 avoids a
    // modulo by zero, and a single CPU gives the same number twice.
    const std::vector<int> two{core, static_cast<int>((core + 1) % std::max(1L, cpus))};
    const std::string exe = (SelfDir() / "roadside").string();
    const std::string bench = (SelfDir() / "roadside_bench").string();

    std::printf("figures, medians of %d runs; headless pinned to CPU %d, drawn to CPUs %d,%d (%ld online)\n", runs,
                core, two[0], two[1], cpus);
    Row("figure", "measured", "goal");
    std::printf("|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(36, '-').c_str(),
                std::string(28, '-').c_str());

    long headlessRss = 0;
    // One data folder for the headless runs, warmed by an uncounted hour on every core (so the
    // clip workers finish the cache, which a pinned run's quit may not wait for), as a
    // player's second start finds it (the save, the clip cache).
    const std::string headlessData = headless ? TempDir() : std::string();
    if (headless)
        Run({exe, "--headless", "--scene", "GamePlay", "--seconds", "3600", "--data-dir", headlessData}, {});
    // The 600 second case has to come last: each pass overwrites `headlessRss`, and the memory row
    // further down is labelled 600 s.
    for (int seconds : {3600, 600}) {
        if (!headless) break;
        std::vector<double> ratios;
        std::vector<double> rss;
        const std::string& data = headlessData;
        const std::vector<std::string> args = {exe, "--headless", "--scene", "GamePlay", "--seconds",
                                               std::to_string(seconds), "--data-dir", data};
        for (int r = 0; r < runs; ++r) {
            Child c = Run(args, one);
            if (c.status != 0) continue;
            // Simulated seconds over wall seconds: an hour finished in 1.5 s is 2400 times real
            // time.
            ratios.push_back(seconds / c.wall);
            rss.push_back(static_cast<double>(c.maxRssKb));
        }
        const std::string figure = "headless GamePlay --seconds " + std::to_string(seconds) + ", one core";
        Row(figure.c_str(), ratios.empty() ? "failed" : Fmt("%.0fx real time", Median(ratios)), ">= 2000x");
        if (!rss.empty()) headlessRss = static_cast<long>(Median(rss));
    }
    if (headless) {
        std::error_code ec;
        std::filesystem::remove_all(headlessData, ec);
    }

    if (drawn) {
        // An empty string means a display is there; otherwise the text is the reason shown in the
        // row.
        if (const std::string why = rs::test::EnsureDisplay(); !why.empty()) {
            Row("drawn figures", "skipped: " + why, "");
        } else {
            std::vector<double> med, p99;
            for (int r = 0; r < runs; ++r) {
                Child c = Run({bench, "--drawn", "--no-startup", "--only-gameplay"}, two);
                const double m = Field(c.out, "GamePlay, full wave", "", 0);
                const double p = Field(c.out, "GamePlay, full wave", "", 1);
                // Field's -1 for missing output fails this test, so a run that printed no figure
                // is dropped.
                if (m > 0) med.push_back(m);
                if (p > 0) p99.push_back(p);
            }
            Row("drawn frame, GamePlay 1280x720, 2 cores, median / p99",
                med.empty() ? "failed" : Fmt("%.1f / %.1f ms", Median(med), Median(p99)), "p99 <= 16.7 ms");
            // Launched once, because this child repeats the start itself, at least three times,
            // and prints its own median.
            Child s = Run({bench, "--drawn", "--start-only", "--start-runs=" + std::to_string(std::max(3, runs))}, two);
            const double first = Field(s.out, "process start -> first Present", "median", 0);
            Row("cold start to first drawn frame, 2 cores", first > 0 ? Fmt("%.0f ms", first) : "failed", "<= 300 ms");
            std::vector<double> rss;
            const std::string data = TempDir();
            const std::vector<std::string> args = {exe, "--scene", "GamePlay", "--frames", "600", "--vsync", "0",
                                                   "--fps", "0", "--data-dir", data};
            // This uncounted run prepares the data folder, so the measured ones below start from
            // the same state.
            Run(args, two);
            for (int r = 0; r < runs; ++r) {
                Child c = Run(args, two);
                if (c.status == 0) rss.push_back(static_cast<double>(c.maxRssKb));
            }
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            Row("peak resident memory, GamePlay drawn (600 frames)",
                rss.empty() ? "failed" : Fmt("%.0f MiB", Median(rss) / 1024.0), "<= 100 MB");
        }
    }
    if (headless)
        Row("peak resident memory, GamePlay headless (600 s)",
            Fmt("%.0f MiB", static_cast<double>(headlessRss) / 1024.0), "(no goal: the 100 MB is drawn)");

    double medianUs = 0;
    int overMs = 0;
    // The call stands in its own statement because it fills `medianUs` and `overMs`. Inside the
    // Fmt call the order of evaluation is unspecified, and old values could be printed.
    const double paced = WorstPrefWriteMs(20000, 2000, medianUs, overMs);
    Row("worst preference write, 20000 sets at 2000/s",
        Fmt("%.2f ms (median %.0f us, %.0f over 1 ms)", paced, medianUs, overMs), "every write <= 1 ms");
    const double burst = WorstPrefWriteMs(20000, 0, medianUs, overMs);
    Row("worst preference write, 20000 sets back to back",
        Fmt("%.2f ms (median %.0f us, %.0f over 1 ms)", burst, medianUs, overMs), "(a burst no game makes)");
    // Count and rate equal those of the paced preference row, so the worst cases can be compared
    // directly.
    const double spin = WorstSpinMs(20000, 2000, overMs);
    Row("  the same loop around 12 us of arithmetic (machine noise)", Fmt("%.2f ms (%.0f over 1 ms)", spin, overMs),
        "");
    const double file = WorstFileWriteMs(20000, 2000, overMs);
    Row("  the same loop around a bare 4 kB file write (disk noise)", Fmt("%.2f ms (%.0f over 1 ms)", file, overMs),
        "");
    // Rows marked failed or skipped do not change the result; only an unknown option returns 2.
    return 0;
}
