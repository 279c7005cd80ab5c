// Engine benchmark: set-up time, time per frame, the transforms a frame runs
// and what they cost, the share of the resize, and the peak memory beside
// the engine's own count of it, for 320 x 240 and 640 x 480 inputs at x2 and
// x4 in modes 1 and 2 (or the one size that --size names).
//
//   engine_bench [--frames N] [--size WxH] [--mag M] [--mode M] [--planning]
//                [--plan-limit S]
//   engine_bench --plan-table [--plan-limits S,S,...|none] [--repeat N]
//                [--frames N] [--size WxH] [--mag M] [--mode M]
//
// Each configuration runs in a child process of its own, so that its peak
// resident memory is its own and its planner starts with no FFTW wisdom:
// what one configuration's planning learnt does not shorten the next one's.
// One frame warms up (page faults, caches) and is not counted; then N frames
// (default 5) are timed and the median reported.
//
// --planning runs each configuration twice, first with no time limit on the
// transform planner and then with the engine's limit (or S seconds a plan,
// given by --plan-limit), and prints how set-up and frame times change
// between the two.
//
// --plan-table measures the planner's time limit over a grid: limits of 1,
// 2 and 4 s a plan, the engine's own and none (or the limits --plan-limits
// lists: seconds, "none" for no limit), at 320 x 240, 322 x 242, 640 x 480
// and 644 x 484 (or the --size given), x2 and x4 (or the --mag given), mode
// 1 (or the --mode given), 3 timed frames each unless --frames says
// otherwise. It prints one row per size, magnification and limit: set-up
// seconds, the longest plan, the frame's median seconds and its ratio to
// the frame with no limit (taken in the same round); then for each limit
// the largest set-up and frame ratio over the grid, and which limits keep
// every set-up within 6 s with frames at most 1.15 times slower than with
// no limit. --repeat N measures the grid N times (each round runs every
// limit of a size one after another) and reports the medians. The load
// average is printed before and after: the machine should be idle.
//
// The FFT bound of a frame is the time its 2-D transforms take inside the
// frame (each transform timed where it runs); the ratio frame / bound says
// how much of a frame is not transform work.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/SRVideoEngine2.h"
#include "engine/driver/SRVideoEngineBridge.h"
#include "engine/fft/FFTProcessor.h"
#include "platform/imaging/ximage.h"
#include "tests/support/FftCounter.h"

namespace {

typedef std::chrono::steady_clock Clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

size_t Stride(int width) { return ((size_t)width * 3 + 3) & ~(size_t)3; }

// A frame with smooth shading, edges and fine texture, different per index.
std::vector<unsigned char> MakeFrame(int w, int h, int index) {
    std::vector<unsigned char> f(Stride(w) * h, 0);
    unsigned seed = 12345u + 977u * (unsigned)index;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = (int)((seed >> 16) % 17) - 8;
            const double s = 0.5 + 0.35 * std::sin((x + 3 * index) * 0.05) * std::cos(y * 0.07);
            const bool block = ((x + index) / 24 + y / 24) % 2 == 0;
            for (int c = 0; c < 3; ++c) {
                int v = (int)(255 * s) + (block ? 40 : -40) + noise + 20 * c;
                f[(size_t)y * Stride(w) + 3 * x + c] = (unsigned char)std::min(255, std::max(0, v));
            }
        }
    return f;
}

long MinorFaults() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Config {
    int w, h, m, mode;
    double planLimit;  // seconds a plan may take; negative: no limit
};

// The figures of one run that --planning compares.
struct Times {
    double setup, frame, longestPlan;
};

// Runs one configuration and writes its report to out, and its times.
void RunConfig(const Config& c, int frames, FILE* out, Times* times) {
    const int W = c.w * c.m, H = c.h * c.m;
    SetFFTPlanningTimeLimit(c.planLimit);
    fftw_forget_wisdom();  // plan from nothing, whatever ran before in this process
    FftCounterReset();
    const long faults0 = MinorFaults();
    const Clock::time_point t0 = Clock::now();
    SRVideoEngineHandle engine = CreateSRVideoEngine();
    const int init = InitSRVideoEngine(engine, c.w, c.h, c.m, 1.0, c.mode);
    const double setup = Since(t0);
    const long setupFaults = MinorFaults() - faults0;
    const FftCounts planning = FftCounterGet();
    double planSeconds = 0;
    for (int k = 0; k < 5; ++k) planSeconds += planning.planSeconds[k];
    if (init != 0) {
        std::fprintf(out, "%dx%d x%d mode %d: set-up failed (%d)\n", c.w, c.h, c.m, c.mode, init);
        ReleaseSRVideoEngine(engine);
        return;
    }

    std::vector<unsigned char> output(Stride(W) * H);
    std::vector<double> frameTimes, ratios, resizeTimes, frameFaults;
    FftCounts total = FftCounts();
    for (int i = 0; i <= frames; ++i) {
        std::vector<unsigned char> input = MakeFrame(c.w, c.h, i);
        FftCounterReset();
        const long pf0 = MinorFaults();
        const Clock::time_point f0 = Clock::now();
        ProcessSRVideoFrame(engine, input.data(), output.data(), c.mode);
        const double t = Since(f0);
        const long pf = MinorFaults() - pf0;
        const FftCounts n = FftCounterGet();
        if (i == 0) continue;  // warm-up
        double fft = 0;
        for (int k = 0; k < 5; ++k) {
            total.count[k] += n.count[k];
            total.seconds[k] += n.seconds[k];
            fft += n.seconds[k];
        }
        frameTimes.push_back(t);
        frameFaults.push_back((double)pf);
        ratios.push_back(t / fft);

        // The resize alone, as the driver runs it: copy, then resample.
        CxImage src(0);
        src.Create(c.w, c.h, 24, 0);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const unsigned char* p = &input[(size_t)y * Stride(c.w) + 3 * x];
                RGBQUAD q = {p[2], p[1], p[0], 0};
                src.SetPixelColor(x, y, q, false);
            }
        const Clock::time_point r0 = Clock::now();
        CxImage copy(src, true, true, true);
        copy.Resample2(W, H, c.mode == 2 ? CxImage::IM_BILINEAR : CxImage::IM_LANCZOS, CxImage::OM_REPEAT, nullptr,
                       false);
        resizeTimes.push_back(Since(r0));
    }
    ReleaseSRVideoEngine(engine);

    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    const double peakMB = ru.ru_maxrss / 1024.0;
    // The memory a set-up and its frames hold by the engine's own count, the
    // figure its set-up compares with the memory available. The peak should
    // not pass it, or set-ups are let through that then run out of memory.
    const double neededMB = CSRVideoEngine2::MemoryNeeded(W, H) / (1 << 20);

    const double frame = Median(frameTimes);
    const char* names[4] = {"c2c fwd", "c2c bwd", "r2c", "c2r"};
    std::fprintf(out, "%dx%d x%d mode %d (%s, planes %dx%d)%s\n", c.w, c.h, c.m, c.mode,
                 c.mode == 2 ? "bilinear" : "Lanczos", W, H, c.planLimit < 0 ? ", planning without a time limit" : "");
    std::fprintf(out,
                 "  set-up            %8.3f s   of which transform planning %.3f s, longest plan "
                 "%.3f s\n",
                 setup, planSeconds, planning.longestPlanSeconds);
    std::fprintf(out, "  set-up page faults %7ld; planning c2c fwd %.3f s, c2c bwd %.3f s, r2c %.3f s, c2r %.3f s\n",
                 setupFaults, planning.planSeconds[0], planning.planSeconds[1], planning.planSeconds[2],
                 planning.planSeconds[3]);
    std::fprintf(out, "  frame (median)    %8.3f s   over %d frames, %.0f page faults per frame\n", frame, frames,
                 Median(frameFaults));
    double bound = 0;
    for (int k = 0; k < 4; ++k) {
        const double per = total.count[k] ? total.seconds[k] / total.count[k] : 0;
        const double count = (double)total.count[k] / frames;
        bound += count * per;
        std::fprintf(out, "  %-8s  %7.1f per frame x %8.3f ms\n", names[k], count, per * 1e3);
    }
    std::fprintf(out, "  FFT bound         %8.3f s   frame / bound %.3f (median %.3f)\n", bound, frame / bound,
                 Median(ratios));
    std::fprintf(out, "  resize            %8.3f s   %.1f %% of the frame\n", Median(resizeTimes),
                 100.0 * Median(resizeTimes) / frame);
    std::fprintf(out, "  peak memory       %8.1f MB  the engine's own count %.1f MB (peak / count %.3f)\n", peakMB,
                 neededMB, peakMB / neededMB);
    std::fflush(out);
    *times = {setup, frame, planning.longestPlanSeconds};
}

// Runs one configuration in a child process, copying its report to standard
// output unless echo is false; false when the child failed.
bool RunChild(const Config& c, int frames, Times* times, bool echo = true) {
    int fds[2], timeFds[2];
    if (pipe(fds) != 0 || pipe(timeFds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        close(timeFds[0]);
        FILE* out = fdopen(fds[1], "w");
        // The engine prints a time line per frame; keep it out of the report.
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDOUT_FILENO);
        Times t = {0, 0, 0};
        RunConfig(c, frames, out, &t);
        std::fclose(out);
        const ssize_t written = write(timeFds[1], &t, sizeof t);
        _exit(written == (ssize_t)sizeof t ? 0 : 1);
    }
    close(fds[1]);
    close(timeFds[1]);
    char buf[4096];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof buf)) > 0)
        if (echo) fwrite(buf, 1, (size_t)got, stdout);
    close(fds[0]);
    const bool timed = read(timeFds[0], times, sizeof *times) == (ssize_t)sizeof *times;
    close(timeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::fflush(stdout);
    return timed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --plan-table's rule: every set-up within this many seconds, and frames at
// most this many times slower than with no limit.
const double kSetupBound = 6.0;
const double kFrameRatioBound = 1.15;

std::string LimitName(double limit) {
    if (limit < 0) return "none";
    char s[32];
    std::snprintf(s, sizeof s, "%g s", limit);
    return s;
}

void PrintLoad(const char* when) {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f (%ld processors)\n", when, load[0], load[1], load[2],
                    sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);
}

// Parses "1,2,4,none" into seconds (negative: no limit); false on a bad item.
bool ParseLimits(const std::string& list, std::vector<double>* limits) {
    limits->clear();
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, end - start);
        char* rest = nullptr;
        const double v = std::strtod(item.c_str(), &rest);
        if (item == "none")
            limits->push_back(-1);
        else if (!item.empty() && rest && *rest == '\0' && v > 0)
            limits->push_back(v);
        else
            return false;
        start = end + 1;
    }
    return !limits->empty();
}

// One cell of the table: a size, a magnification and a limit.
struct Cell {
    int w, h, m;
    double limit;
    std::vector<double> setup, longestPlan, frame, ratio;
};

// Measures every size, magnification and limit, rounds times, and prints
// the table and which limits meet the rule. Returns the failures.
int RunPlanTable(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& mags, int mode,
                 std::vector<double> limits, int frames, int rounds) {
    // "none" is measured first in each round: the ratios are taken to it.
    std::stable_sort(limits.begin(), limits.end(), [](double a, double b) { return (a < 0) > (b < 0); });
    if (limits.empty() || limits[0] >= 0) limits.insert(limits.begin(), -1.0);
    std::printf(
        "planning time limits: %d timed frames after one warm-up, mode %d, %d round(s), each run in a fresh "
        "process with no wisdom\n",
        frames, mode, rounds);
    PrintLoad("before");
    int failures = 0;
    std::vector<Cell> cells;
    for (const auto& s : sizes)
        for (int m : mags) {
            const size_t first = cells.size();
            for (double limit : limits) cells.push_back({s.first, s.second, m, limit, {}, {}, {}, {}});
            for (int r = 0; r < rounds; ++r) {
                double noLimitFrame = 0;
                for (size_t k = first; k < cells.size(); ++k) {
                    Cell& cell = cells[k];
                    const Config c = {cell.w, cell.h, cell.m, mode, cell.limit};
                    Times t = {0, 0, 0};
                    if (!RunChild(c, frames, &t, false)) {
                        std::printf("%dx%d x%d limit %s: child failed\n", c.w, c.h, c.m, LimitName(cell.limit).c_str());
                        ++failures;
                        continue;
                    }
                    if (cell.limit < 0) noLimitFrame = t.frame;
                    cell.setup.push_back(t.setup);
                    cell.longestPlan.push_back(t.longestPlan);
                    cell.frame.push_back(t.frame);
                    if (noLimitFrame > 0) cell.ratio.push_back(t.frame / noLimitFrame);
                    std::printf(
                        "  %dx%d x%d limit %-5s round %d: set-up %6.2f s, longest plan %5.2f s, frame "
                        "%6.3f s\n",
                        c.w, c.h, c.m, LimitName(cell.limit).c_str(), r + 1, t.setup, t.longestPlan, t.frame);
                    std::fflush(stdout);
                }
            }
        }
    PrintLoad("after");

    std::printf("\n| size | limit | set-up s | longest plan s | frame s | frame / none |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Cell& c : cells) {
        if (c.setup.empty()) continue;
        std::printf("| %dx%d x%d | %s | %.2f | %.2f | %.3f | ", c.w, c.h, c.m, LimitName(c.limit).c_str(),
                    Median(c.setup), Median(c.longestPlan), Median(c.frame));
        if (c.ratio.empty())
            std::printf("- |\n");
        else
            std::printf("%.2f |\n", Median(c.ratio));
    }

    // The same by size: no limit's set-up, longest plan and frame, then each
    // limit's set-up and frame ratio, marked "cut" where the longest plan
    // reached the limit (so at least one plan was left unmeasured).
    std::printf("\n| size | none: set-up, longest plan, frame |");
    for (double limit : limits)
        if (limit >= 0) std::printf(" %s |", LimitName(limit).c_str());
    std::printf("\n|---|---|");
    for (double limit : limits)
        if (limit >= 0) std::printf("---|");
    std::printf("\n");
    for (const Cell& c : cells) {
        if (c.limit >= 0) continue;
        std::printf("| %d x %d x%d | ", c.w, c.h, c.m);
        if (c.setup.empty())
            std::printf("failed |");
        else
            std::printf("%.1f s, %.1f s, %.3g s |", Median(c.setup), Median(c.longestPlan), Median(c.frame));
        for (const Cell& d : cells) {
            if (d.w != c.w || d.h != c.h || d.m != c.m || d.limit < 0) continue;
            if (d.setup.empty() || d.ratio.empty())
                std::printf(" - |");
            else
                std::printf(" %.1f s, x%.2f%s |", Median(d.setup), Median(d.ratio),
                            Median(d.longestPlan) >= 0.98 * d.limit ? " cut" : "");
        }
        std::printf("\n");
    }

    std::printf("\nrule: every set-up within %.0f s, every frame at most %.2f x the frame with no limit\n", kSetupBound,
                kFrameRatioBound);
    std::printf("| limit | largest set-up s | at | largest frame / none | at | meets the rule |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::string meeting;
    for (double limit : limits) {
        double worstSetup = 0, worstRatio = 0;
        std::string setupAt = "-", ratioAt = "-";
        bool complete = true;
        for (const Cell& c : cells) {
            if (c.limit != limit) continue;
            if (c.setup.empty() || c.ratio.empty()) {
                complete = false;
                continue;
            }
            char at[64];
            std::snprintf(at, sizeof at, "%dx%d x%d", c.w, c.h, c.m);
            if (Median(c.setup) > worstSetup) worstSetup = Median(c.setup), setupAt = at;
            if (Median(c.ratio) > worstRatio) worstRatio = Median(c.ratio), ratioAt = at;
        }
        const bool setupOk = worstSetup <= kSetupBound, frameOk = worstRatio <= kFrameRatioBound;
        const char* verdict = !complete            ? "incomplete"
                              : setupOk && frameOk ? "yes"
                              : setupOk            ? "no: frames"
                              : frameOk            ? "no: set-up"
                                                   : "no: set-up and frames";
        std::printf("| %s | %.2f | %s | %.2f | %s | %s |\n", LimitName(limit).c_str(), worstSetup, setupAt.c_str(),
                    worstRatio, ratioAt.c_str(), verdict);
        if (complete && setupOk && frameOk) meeting += (meeting.empty() ? "" : ", ") + LimitName(limit);
    }
    std::printf("limits that meet the rule: %s\n", meeting.empty() ? "none of them" : meeting.c_str());
    std::printf("the engine's limit now: %s a plan\n", LimitName(FFT_PLANNING_TIME_LIMIT).c_str());
    std::fflush(stdout);
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0, onlyW = 0, onlyH = 0, onlyM = 0, onlyMode = 0, rounds = 1;
    bool planning = false, table = false;
    double planLimit = FFT_PLANNING_TIME_LIMIT;
    std::vector<double> tableLimits = {-1, 1, 2, 4};
    if (std::find(tableLimits.begin(), tableLimits.end(), FFT_PLANNING_TIME_LIMIT) == tableLimits.end()) {
        tableLimits.push_back(FFT_PLANNING_TIME_LIMIT);
        std::sort(tableLimits.begin() + 1, tableLimits.end());
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--frames")
            frames = std::max(1, std::atoi(v)), ++i;
        else if (a == "--size")
            std::sscanf(v, "%dx%d", &onlyW, &onlyH), ++i;
        else if (a == "--mag")
            onlyM = std::atoi(v), ++i;
        else if (a == "--mode")
            onlyMode = std::atoi(v), ++i;
        else if (a == "--planning")
            planning = true;
        else if (a == "--plan-limit")
            planLimit = std::atof(v), ++i;
        else if (a == "--plan-table")
            table = true;
        else if (a == "--plan-limits" && ParseLimits(v, &tableLimits))
            ++i;
        else if (a == "--repeat")
            rounds = std::max(1, std::atoi(v)), ++i;
        else {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--size WxH] [--mag M] [--mode M] [--planning] "
                         "[--plan-limit S]\n"
                         "       %s --plan-table [--plan-limits S,S,...|none] [--repeat N] [--frames N] "
                         "[--size WxH] [--mag M] [--mode M]\n",
                         argv[0], argv[0]);
            return 2;
        }
    }
    if (table) {
        std::vector<std::pair<int, int>> sizes = {{320, 240}, {322, 242}, {640, 480}, {644, 484}};
        if (onlyW > 0 && onlyH > 0) sizes = {{onlyW, onlyH}};
        std::vector<int> mags = {2, 4};
        if (onlyM) mags = {onlyM};
        return RunPlanTable(sizes, mags, onlyMode ? onlyMode : 1, tableLimits, frames ? frames : 3, rounds) ? 1 : 0;
    }
    if (frames == 0) frames = 5;
    std::vector<std::pair<int, int>> sizes = {{320, 240}, {640, 480}};
    if (onlyW > 0 && onlyH > 0) sizes = {{onlyW, onlyH}};
    std::vector<Config> configs;
    for (const auto& s : sizes)
        for (int m : {2, 4})
            for (int mode : {1, 2})
                if ((!onlyM || onlyM == m) && (!onlyMode || onlyMode == mode))
                    configs.push_back({s.first, s.second, m, mode, planLimit});
    if (configs.empty()) {
        std::fprintf(stderr, "no configuration matches\n");
        return 2;
    }

    std::printf("engine benchmark: %d timed frames per configuration after one warm-up\n", frames);
    std::fflush(stdout);
    int failures = 0;
    for (Config c : configs) {
        Times limited, unlimited;
        if (planning) {
            c.planLimit = -1;
            if (!RunChild(c, frames, &unlimited)) {
                std::printf("%dx%d x%d mode %d: child failed\n", c.w, c.h, c.m, c.mode);
                ++failures;
                continue;
            }
            c.planLimit = planLimit;
        }
        if (!RunChild(c, frames, &limited)) {
            std::printf("%dx%d x%d mode %d: child failed\n", c.w, c.h, c.m, c.mode);
            ++failures;
            continue;
        }
        if (planning)
            std::printf(
                "%dx%d x%d mode %d, planning limited to %.1f s a plan: set-up %.3f -> "
                "%.3f s (x%.3f), longest plan %.3f -> %.3f s, frame %.3f -> %.3f s "
                "(x%.3f)\n",
                c.w, c.h, c.m, c.mode, planLimit, unlimited.setup, limited.setup, limited.setup / unlimited.setup,
                unlimited.longestPlan, limited.longestPlan, unlimited.frame, limited.frame,
                limited.frame / unlimited.frame);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
