// Engine benchmark: set-up time, time per frame, the transforms a frame runs
// and what they cost, the share of the resize, and the peak memory beside
// the engine's own count of it, for 320 x 240 and 640 x 480 inputs at x2 and
// x4 in modes 1 and 2 (or the one size that --size names).
//
//   engine_bench [--frames N] [--size WxH] [--mag M] [--mode M] [--planning]
//                [--plan-limit S]
//
// Each configuration runs in a child process of its own, so that its peak
// resident memory is its own. One frame warms up (page faults, caches) and is
// not counted; then N frames (default 5) are timed and the median reported.
//
// --planning runs each configuration twice, first with no time limit on the
// transform planner and then with the engine's limit (or S seconds a plan,
// given by --plan-limit), and prints how set-up and frame times change
// between the two.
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
// output; false when the child failed.
bool RunChild(const Config& c, int frames, Times* times) {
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
    while ((got = read(fds[0], buf, sizeof buf)) > 0) fwrite(buf, 1, (size_t)got, stdout);
    close(fds[0]);
    const bool timed = read(timeFds[0], times, sizeof *times) == (ssize_t)sizeof *times;
    close(timeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::fflush(stdout);
    return timed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 5, onlyW = 0, onlyH = 0, onlyM = 0, onlyMode = 0;
    bool planning = false;
    double planLimit = FFT_PLANNING_TIME_LIMIT;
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
        else {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--size WxH] [--mag M] [--mode M] [--planning] "
                         "[--plan-limit S]\n",
                         argv[0]);
            return 2;
        }
    }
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
