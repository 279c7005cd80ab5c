// What a test does when something it needs from the machine is missing (a
// tool such as ffmpeg, a disk it mounts as root): it is skipped, and ctest
// reports it as skipped, unless it runs under CI, which installs and can do
// all of it; there a missing fixture is a failure. Plain C++ types only:
// Win32 units include this header too.
#pragma once

#include <cstdlib>
#include <cstring>

namespace zarntest {

// The exit code of a test program that skipped some of its checks and
// failed none (ctest's SKIP_RETURN_CODE of every suite).
const int kSkippedExitCode = 77;

// True when the tests run under CI (the environment says CI=true).
inline bool UnderCI() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace zarntest

// In a GoogleTest test: goes on when `have` holds; else the test is skipped
// with the reason, or fails under CI.
#define ZARN_NEED_FIXTURE(have, reason)                                           \
    do {                                                                          \
        if (!(have)) {                                                            \
            if (::zarntest::UnderCI()) FAIL() << (reason) << " (CI provides it)"; \
            GTEST_SKIP() << (reason);                                             \
        }                                                                         \
    } while (0)
