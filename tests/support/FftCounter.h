// Counts and times the 2-D transforms a program executes, by kind.
//
// Include this header in exactly one unit of a program that links the
// engine: it defines FFTW's plan-making and execute functions, which take
// precedence over the library's, records the kind of every plan made, and
// forwards each call to the library. Plans made while counting is off are
// recorded too; executions are counted always (reset with FftCounterReset).
#pragma once

#include <dlfcn.h>
#include <fftw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

enum FftKind { kFftC2CForward = 0, kFftC2CBackward = 1, kFftR2C = 2, kFftC2R = 3, kFftOther = 4 };

struct FftCounts {
    long count[5];
    double seconds[5];
    long plans[5];
    double planSeconds[5];      // time spent making plans of each kind
    double longestPlanSeconds;  // the longest time one plan took to make
};

namespace fftcounter {

struct PlanKind {
    fftw_plan plan;
    int kind;
};
// Plans alive at a time stay few (four per engine set-up); a fixed table
// keeps the interposer free of allocation.
inline PlanKind g_plans[256];
inline FftCounts g_counts;

template <class F>
F Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "FftCounter: %s not found\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline fftw_plan Remember(fftw_plan p, int kind, double started) {
    const double seconds = Now() - started;
    g_counts.plans[kind] += 1;
    g_counts.planSeconds[kind] += seconds;
    if (seconds > g_counts.longestPlanSeconds) g_counts.longestPlanSeconds = seconds;
    for (PlanKind& e : g_plans)
        if (e.plan == nullptr || e.plan == p) {
            e.plan = p;
            e.kind = kind;
            return p;
        }
    return p;  // table full: executions of this plan count as kFftOther
}

inline int KindOf(const fftw_plan p) {
    for (const PlanKind& e : g_plans)
        if (e.plan == p) return e.kind;
    return kFftOther;
}

}  // namespace fftcounter

inline void FftCounterReset() { fftcounter::g_counts = FftCounts(); }
inline FftCounts FftCounterGet() { return fftcounter::g_counts; }

extern "C" {

fftw_plan fftw_plan_dft_2d(int n0, int n1, fftw_complex* in, fftw_complex* out, int sign, unsigned flags) {
    typedef fftw_plan (*Fn)(int, int, fftw_complex*, fftw_complex*, int, unsigned);
    static Fn next = fftcounter::Next<Fn>("fftw_plan_dft_2d");
    const double t0 = fftcounter::Now();
    return fftcounter::Remember(next(n0, n1, in, out, sign, flags),
                                sign == FFTW_FORWARD ? kFftC2CForward : kFftC2CBackward, t0);
}

fftw_plan fftw_plan_dft_r2c_2d(int n0, int n1, double* in, fftw_complex* out, unsigned flags) {
    typedef fftw_plan (*Fn)(int, int, double*, fftw_complex*, unsigned);
    static Fn next = fftcounter::Next<Fn>("fftw_plan_dft_r2c_2d");
    const double t0 = fftcounter::Now();
    return fftcounter::Remember(next(n0, n1, in, out, flags), kFftR2C, t0);
}

fftw_plan fftw_plan_dft_c2r_2d(int n0, int n1, fftw_complex* in, double* out, unsigned flags) {
    typedef fftw_plan (*Fn)(int, int, fftw_complex*, double*, unsigned);
    static Fn next = fftcounter::Next<Fn>("fftw_plan_dft_c2r_2d");
    const double t0 = fftcounter::Now();
    return fftcounter::Remember(next(n0, n1, in, out, flags), kFftC2R, t0);
}

void fftw_execute_dft(const fftw_plan p, fftw_complex* in, fftw_complex* out) {
    typedef void (*Fn)(const fftw_plan, fftw_complex*, fftw_complex*);
    static Fn next = fftcounter::Next<Fn>("fftw_execute_dft");
    const int kind = fftcounter::KindOf(p);
    const auto t0 = std::chrono::steady_clock::now();
    next(p, in, out);
    const auto t1 = std::chrono::steady_clock::now();
    fftcounter::g_counts.count[kind] += 1;
    fftcounter::g_counts.seconds[kind] += std::chrono::duration<double>(t1 - t0).count();
}

void fftw_destroy_plan(fftw_plan p) {
    typedef void (*Fn)(fftw_plan);
    static Fn next = fftcounter::Next<Fn>("fftw_destroy_plan");
    for (fftcounter::PlanKind& e : fftcounter::g_plans)
        if (e.plan == p) e.plan = nullptr;
    next(p);
}

void fftw_execute(const fftw_plan p) {
    typedef void (*Fn)(const fftw_plan);
    static Fn next = fftcounter::Next<Fn>("fftw_execute");
    const int kind = fftcounter::KindOf(p);
    const auto t0 = std::chrono::steady_clock::now();
    next(p);
    const auto t1 = std::chrono::steady_clock::now();
    fftcounter::g_counts.count[kind] += 1;
    fftcounter::g_counts.seconds[kind] += std::chrono::duration<double>(t1 - t0).count();
}

}  // extern "C"
