// What a test does when its X server or tool cannot be had: it skips when a
// developer runs it by hand, and fails under CI and the full test run
// (TALVENORIX_REQUIRE_X=1), where a skip would let the run pass untested.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace xtest {

inline bool must_run() {
    for (const char* name : {"TALVENORIX_REQUIRE_X", "CI"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) continue;
        const std::string_view text(value);
        if (!text.empty() && text != "0" && text != "false") return true;
    }
    return false;
}

}  // namespace xtest

// Ends the test for want of `message`: a failure where the run must not skip.
#define XTEST_UNAVAILABLE(message)                                    \
    do {                                                              \
        if (::xtest::must_run()) GTEST_FAIL() << message;             \
        GTEST_SKIP() << message << " (set TALVENORIX_REQUIRE_X=1 to fail instead)"; \
    } while (0)
