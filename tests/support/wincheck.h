// A small check harness for the Win32 test programs (GoogleTest cannot be
// used there: wineg++ units see _WIN32 and would take its Windows paths).
//
//   ZCHECK(cond, "rule in words");
//   ZCHECK_EQ(expected, actual, "rule in words");
//   return zcheck_summary();   // from main: 0 when every check held
#pragma once
#include <cstdio>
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
}  // namespace zcheck

#define ZCHECK(cond, rule) ::zcheck::report(!!(cond), __FILE__, __LINE__, std::string(rule) + " [" #cond "]")
#define ZCHECK_EQ(expected, actual, rule)                                              \
    do {                                                                               \
        auto&& zc_e_ = (expected);                                                     \
        auto&& zc_a_ = (actual);                                                       \
        ::zcheck::report(zc_e_ == zc_a_, __FILE__, __LINE__,                           \
                         ::zcheck::mismatch(zc_e_, zc_a_, rule));                      \
    } while (0)

inline int zcheck_summary() {
    std::printf("%d passed, %d failed\n", zcheck::passed(), zcheck::failed());
    std::fflush(stdout);
    return zcheck::failed() == 0 ? 0 : 1;
}
