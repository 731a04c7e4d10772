// Throw-away accounts for tests that run as root: useradd and userdel wait
// for no one, so another test holding the account files makes them fail
// for a moment, and each is tried a few times.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace xtest {

// Runs a shell command quietly until it succeeds, five seconds at most.
inline bool run_tries(const std::string& command) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// An account with a group of its own, no home and no shell.
inline bool add_account(const std::string& name) {
    return run_tries("useradd --no-create-home --user-group --shell /usr/sbin/nologin " + name);
}

inline void remove_account(const std::string& name) { run_tries("userdel " + name); }

}  // namespace xtest
