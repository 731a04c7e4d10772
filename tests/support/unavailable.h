// What a test does when its X server or tool cannot be had: it skips when a
// developer runs it by hand, and fails under CI and the full test run
// (TALVENORIX_REQUIRE_X=1), where a skip would let the run pass untested.
// A test that needs root has its own rule below.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace xtest {

// Whether one of `names` is set to something other than "", "0" or "false".
inline bool any_set(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value == nullptr) continue;
        const std::string_view text(value);
        if (!text.empty() && text != "0" && text != "false") return true;
    }
    return false;
}

inline bool must_run() { return any_set({"TALVENORIX_REQUIRE_X", "CI"}); }

}  // namespace xtest

// Ends the test for want of `message`: a failure where the run must not skip.
#define XTEST_UNAVAILABLE(message)                                    \
    do {                                                              \
        if (::xtest::must_run()) GTEST_FAIL() << message;             \
        GTEST_SKIP() << message << " (set TALVENORIX_REQUIRE_X=1 to fail instead)"; \
    } while (0)

// Ends a test that only root can run (it makes throw-away accounts): a
// player's own test run lists it as not run; under CI, which runs as root,
// or with TALVENORIX_REQUIRE_ROOT=1 it fails.
#define ROOT_UNAVAILABLE(message)                                                        \
    do {                                                                                 \
        if (::xtest::any_set({"TALVENORIX_REQUIRE_ROOT", "CI"})) GTEST_FAIL() << message; \
        GTEST_SKIP() << message << " (run as root, or set TALVENORIX_REQUIRE_ROOT=1 to fail instead)"; \
    } while (0)
