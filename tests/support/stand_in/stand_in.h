// A small Wayland compositor of the tests' own, run on a thread of the test
// process: one output, a full-screen xdg-shell window, wp_viewporter and
// wp_fractional_scale_v1 (which headless sway lacks), a keyboard and a
// pointer. It keeps what the game commits (its pixels, buffer scale and
// viewport), releases each buffer at once or only at the next commit, and
// counts the buffers the game makes and the times it drew into one held.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/image.h"

namespace xtest {

namespace stand_in {
struct State;
}

// The output and what the window is told about it.
struct StandInScreen {
    int width = 0, height = 0;    // the output's mode, in pixels
    int scale = 1;                // its whole scale (wl_output.scale)
    std::uint32_t scale120 = 0;   // the preferred fractional scale, in 120ths
    int units_w = 0, units_h = 0;  // the full-screen configure's size, in surface units
    bool tells_fraction = true;    // wp_fractional_scale_v1 offered (GNOME 43 has none)
};

// When a buffer the window showed is released: right after its commit (as
// GNOME's mutter does), or once the next one is committed (as sway does).
enum class Release { at_once, at_next_commit };

// One commit of the window that showed a buffer.
struct StandInCommit {
    int width = 0, height = 0;     // the buffer's pixels
    int buffer_scale = 1;
    int dest_w = -1, dest_h = -1;  // the viewport's destination; -1: none
    bool black = false;            // every pixel of it black
};

class StandIn {
public:
    StandIn(const StandInScreen& screen, Release release);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Whether it takes clients; trouble() says why not.
    bool ok() const { return thread_ != nullptr; }
    const std::string& trouble() const { return trouble_; }
    // The environment of a client of this compositor (no X display).
    std::vector<std::string> env() const;

    // What the window showed: every commit so far, and the pixels of the
    // last one, as they were when it was committed.
    std::vector<StandInCommit> commits() const;
    std::optional<Image> picture() const;
    // The wl_buffers the game made for its window (the arrow's not counted),
    // the most of them it had at once when it committed, and how often a
    // buffer the compositor still held had changed by the next commit.
    int buffers_made() const;
    int most_buffers_at_once() const;
    int held_writes() const;

    // A new output mode and scale, preferred scale and configure, each told
    // where it changed, as a compositor tells a move to another screen or a
    // new scale in the settings. With `leaving`, the window leaves the
    // output first and enters it again after its next commit, as GNOME's
    // mutter does while it rearranges its monitors.
    void change(const StandInScreen& screen, bool leaving = false);
    // The pointer to (x, y) in surface units, the left button clicked, an
    // evdev key pressed and released.
    void move(double x, double y);
    void click();
    void key(int evdev);

private:
    std::unique_ptr<stand_in::State> state_;
    std::string folder_;  // the runtime folder that holds the socket
    std::string trouble_;
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

}  // namespace xtest
