// The main of every GoogleTest program of the suites: GoogleTest's own
// main, except that a program whose tests all passed but some skipped ends
// with kSkippedExitCode, which ctest reports as skipped (see
// zarn_add_test_suite in cmake/ZarnTests.cmake), not as passed.
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (result == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0) return zarntest::kSkippedExitCode;
    return result;
}
