// The whole game in a child process of the test, on the headless display:
// in a folder of its own, as another account where the test is root, and
// with its exit code and standard error handed back. Two throw-away
// accounts for the tests of whose files the game touches.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace shell_test {

struct Account {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Two accounts made with useradd (each with a group of its own) and
// removed again; only root can make them, so `error` says why there are
// none otherwise.
class Accounts {
public:
    Accounts();
    ~Accounts();
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;

    bool ok() const { return error.empty(); }
    const Account& player() const { return player_; }
    const Account& other() const { return other_; }
    std::string error;

private:
    Account player_, other_;
};

// What the game does in the child.
enum class Play {
    deal_then_escape,  // "Start joc", "Joc nou", "Usor", then ESC on the board
    escape_at_title,   // ESC on the title screen: nothing to store
};

struct ChildGame {
    std::filesystem::path folder;         // its working directory
    const Account* as = nullptr;          // nullptr: the test's own user
    Play play = Play::deal_then_escape;
    std::function<void()> at_board;       // runs in the child once the board is up
    bool display_lost_at_close = false;   // the display goes as the window closes
};

struct ChildEnd {
    int code = -1;    // the exit code, or 128 + signal
    std::string err;  // all it wrote to standard error
};

// A child running the game; finish() waits for its end.
class ChildRun {
public:
    explicit ChildRun(const ChildGame& game);
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;
    ChildEnd finish();

private:
    pid_t pid_ = -1;
    int err_ = -1;
};

inline ChildEnd run_child(const ChildGame& game) { return ChildRun(game).finish(); }

}  // namespace shell_test
