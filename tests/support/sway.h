// A private headless sway for the Wayland window tests: one output of the
// size and scale under test, no Xwayland, keys repeating after 200 ms at 20
// a second, the arrow hidden once it rests, its screen taken with grim and
// its outputs changed with swaymsg. Sway refuses to run as root, so under
// root it runs as a throw-away account of its own, removed afterwards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/image.h"
#include "support/process.h"

namespace xtest {

class Sway {
public:
    Sway(int width, int height, double scale);
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    // Whether it runs and takes clients; trouble() says why not.
    bool ok() const { return !socket_.empty(); }
    const std::string& trouble() const { return trouble_; }
    // The tests' environment for a client of this sway: its runtime folder
    // and socket, and no X display.
    std::vector<std::string> env() const;
    // A sway command (swaymsg); false when sway refused it.
    bool msg(const std::string& command) const;
    // The whole output as grim takes it, in its pixels.
    std::optional<Image> grab() const;
    // Ends sway now, as a crash or a logout would.
    void kill();
    // For a failure's message: sway's log, copied where it outlives this
    // sway, its path and its last lines, first saying so when sway could not
    // allocate a buffer to draw in or has ended.
    std::string log_end() const;

private:
    std::string account_;  // the throw-away account, when root
    std::string runtime_;  // its XDG_RUNTIME_DIR
    std::string socket_;   // the Wayland socket's name, once it answers
    std::string ipc_;      // sway's IPC socket
    std::unique_ptr<Process> sway_;
    std::string trouble_;
};

// The tests' keyboard and pointer on a sway's seat: the wl_input helper at
// `program`, which takes one command a line (see wl_input.cpp).
class SwayInput {
public:
    SwayInput(const Sway& sway, const std::string& program);
    // Whether both devices are on the seat.
    bool ready() const { return ready_; }
    // Sends one command; true once the compositor has it.
    bool send(const std::string& command);

private:
    std::unique_ptr<Process> process_;
    bool ready_ = false;
};

}  // namespace xtest
