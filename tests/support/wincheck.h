// A small check harness for the Win32 test programs (GoogleTest cannot be
// used there: wineg++ units see _WIN32 and would take its Windows paths).
//
//   ZCHECK(cond, "rule in words");
//   ZCHECK_EQ(expected, actual, "rule in words");
//   ZCHECK_SEQ(expectedTable, recorded, "rule in words");
//   zcheck::Scenario("name", [&] { ... });   // reported by name
//   if (!fixture) { ZCHECK_MISSING("ffmpeg makes the video"); return; }
//   return zcheck_summary();   // from main: 0 when every check held
#pragma once
#include <cstdio>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/fixtures.h"

namespace zcheck {
inline int& passed() {
    static int n = 0;
    return n;
}
inline int& failed() {
    static int n = 0;
    return n;
}
inline int& skipped() {
    static int n = 0;
    return n;
}
inline std::string& scenario() {
    static std::string name;
    return name;
}  // the one running
inline std::string& failedScenarios() {
    static std::string names;
    return names;
}

// One line of the report: where, what happened (FAILED, SKIPPED), in which
// scenario, and why.
inline void printAt(const char* file, int line, const char* verdict, const std::string& what) {
    if (scenario().empty())
        std::printf("%s:%d: %s: %s\n", file, line, verdict, what.c_str());
    else
        std::printf("%s:%d: %s [%s]: %s\n", file, line, verdict, scenario().c_str(), what.c_str());
    std::fflush(stdout);
}

inline void report(bool ok, const char* file, int line, const std::string& what) {
    if (ok) {
        ++passed();
    } else {
        ++failed();
        printAt(file, line, "FAILED", what);
    }
}

// Runs one scenario of a test program and reports it by name. A scenario
// sets up what it needs itself, so a failure in one (a failed check, a step
// that gives up early) leaves the others to run and to report. True when
// every check of the scenario held.
inline bool Scenario(const std::string& name, const std::function<void()>& body) {
    const int passedBefore = passed(), failedBefore = failed();
    scenario() = name;
    body();
    scenario().clear();
    const int checks = passed() - passedBefore + failed() - failedBefore;
    const int failures = failed() - failedBefore;
    if (failures == 0) {
        std::printf("scenario \"%s\": ok (%d checks)\n", name.c_str(), checks);
    } else {
        std::printf("scenario \"%s\": FAILED (%d of %d checks)\n", name.c_str(), failures, checks);
        failedScenarios() += (failedScenarios().empty() ? "" : ", ") + ("\"" + name + "\"");
    }
    std::fflush(stdout);
    return failures == 0;
}

// Something the checks need from the machine is missing (a video that
// ffmpeg makes, say): the checks that need it are skipped, and the program
// ends as skipped (unless a check failed). Under CI, which provides every
// such fixture, it is a failed check instead.
inline void Missing(const char* file, int line, const std::string& what) {
    if (::zarntest::UnderCI()) {
        report(false, file, line, what + " (CI provides it)");
        return;
    }
    ++skipped();
    printAt(file, line, "SKIPPED", what);
}

template <class A, class B>
std::string mismatch(const A& expected, const B& actual, const std::string& rule) {
    std::ostringstream os;
    os << rule << " (expected " << expected << ", got " << actual << ")";
    return os.str();
}
// A recorded sequence (messages, commands, handlers reached) against the
// table of what should have happened, as Wine's ok_sequence does: one check,
// which on a failure names the first place where the two part.
template <class Expected, class Actual>
std::string sequenceMismatch(const Expected& expected, const Actual& actual, const std::string& rule) {
    size_t i = 0;
    auto e = std::begin(expected);
    auto a = std::begin(actual);
    for (; e != std::end(expected) && a != std::end(actual); ++e, ++a, ++i)
        if (!(*e == *a)) return ::zcheck::mismatch(*e, *a, rule + ": step " + std::to_string(i));
    if (e != std::end(expected)) return ::zcheck::mismatch(*e, "the end", rule + ": step " + std::to_string(i));
    if (a != std::end(actual)) return ::zcheck::mismatch("the end", *a, rule + ": step " + std::to_string(i));
    return std::string();
}
}  // namespace zcheck

#define ZCHECK_MISSING(what) ::zcheck::Missing(__FILE__, __LINE__, what)

#define ZCHECK(cond, rule)   ::zcheck::report(!!(cond), __FILE__, __LINE__, std::string(rule) + " [" #cond "]")
#define ZCHECK_EQ(expected, actual, rule)                                                             \
    do {                                                                                              \
        auto&& zc_e_ = (expected);                                                                    \
        auto&& zc_a_ = (actual);                                                                      \
        ::zcheck::report(zc_e_ == zc_a_, __FILE__, __LINE__, ::zcheck::mismatch(zc_e_, zc_a_, rule)); \
    } while (0)

#define ZCHECK_SEQ(expected, actual, rule)                                          \
    do {                                                                            \
        std::string zc_m_ = ::zcheck::sequenceMismatch((expected), (actual), rule); \
        ::zcheck::report(zc_m_.empty(), __FILE__, __LINE__, zc_m_);                 \
    } while (0)

inline int zcheck_summary() {
    if (!zcheck::failedScenarios().empty())
        std::printf("scenarios that failed: %s\n", zcheck::failedScenarios().c_str());
    if (zcheck::skipped() > 0)
        std::printf("%d passed, %d failed, %d skipped\n", zcheck::passed(), zcheck::failed(), zcheck::skipped());
    else
        std::printf("%d passed, %d failed\n", zcheck::passed(), zcheck::failed());
    std::fflush(stdout);
    if (zcheck::failed() != 0) return 1;
    return zcheck::skipped() > 0 ? ::zarntest::kSkippedExitCode : 0;
}
