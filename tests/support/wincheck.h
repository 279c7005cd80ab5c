// A small check harness for the Win32 test programs (GoogleTest cannot be
// used there: wineg++ units see _WIN32 and would take its Windows paths).
//
//   ZCHECK(cond, "rule in words");
//   ZCHECK_EQ(expected, actual, "rule in words");
//   ZCHECK_SEQ(expectedTable, recorded, "rule in words");
//   return zcheck_summary();   // from main: 0 when every check held
#pragma once
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>

namespace zcheck {
inline int& passed() { static int n = 0; return n; }
inline int& failed() { static int n = 0; return n; }

inline void report(bool ok, const char* file, int line, const std::string& what) {
    if (ok) {
        ++passed();
    } else {
        ++failed();
        std::printf("%s:%d: FAILED: %s\n", file, line, what.c_str());
        std::fflush(stdout);
    }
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

#define ZCHECK(cond, rule) ::zcheck::report(!!(cond), __FILE__, __LINE__, std::string(rule) + " [" #cond "]")
#define ZCHECK_EQ(expected, actual, rule)                                              \
    do {                                                                               \
        auto&& zc_e_ = (expected);                                                     \
        auto&& zc_a_ = (actual);                                                       \
        ::zcheck::report(zc_e_ == zc_a_, __FILE__, __LINE__,                           \
                         ::zcheck::mismatch(zc_e_, zc_a_, rule));                      \
    } while (0)

#define ZCHECK_SEQ(expected, actual, rule)                                             \
    do {                                                                               \
        std::string zc_m_ = ::zcheck::sequenceMismatch((expected), (actual), rule);    \
        ::zcheck::report(zc_m_.empty(), __FILE__, __LINE__, zc_m_);                    \
    } while (0)

inline int zcheck_summary() {
    std::printf("%d passed, %d failed\n", zcheck::passed(), zcheck::failed());
    std::fflush(stdout);
    return zcheck::failed() == 0 ? 0 : 1;
}
