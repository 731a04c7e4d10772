// The programs peer_figures runs side by side, and how each is started
// alike: the game and Debian's Sudoku games, each from a home of its own,
// all on one session bus as on a desktop.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_process.h"
#include "support/process.h"

namespace perf {

struct Program {
    std::string name;
    std::filesystem::path executable;
    bool game = false;    // ours: plays from a folder with the library
    bool wayland = true;  // has a native Wayland window
};

// Every program in a folder of its own that is also its home, kept over the
// runs as a player's is: the game's library, the peers' settings.
class Homes {
public:
    Homes(std::size_t programs, const std::filesystem::path& data);
    const std::filesystem::path& of(std::size_t k) const { return folders_[k]->path(); }

private:
    std::vector<std::unique_ptr<PlayFolder>> folders_;
};

// A session bus for the whole run (a dbus-daemon of its own): GTK programs
// join it as they start. Its address is empty when none started.
class SessionBus {
public:
    SessionBus();
    const std::string& address() const { return address_; }

private:
    std::unique_ptr<xtest::Process> daemon_;
    std::string address_;
};

// Starts `p` from `home` in `env` (the display's), with its standard input
// at its end (the game's name prompt) and its output thrown away; GTK on
// Wayland or on X as asked.
std::unique_ptr<xtest::Process> start(const Program& p, const std::filesystem::path& home,
                                      std::vector<std::string> env, const SessionBus& bus, bool on_wayland);

// Asks it to end (SIGTERM), then kills it after 3 s.
void stop(xtest::Process& process);

}  // namespace perf
