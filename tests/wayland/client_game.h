// The game as a Wayland client of one of the tests' compositors (a headless
// sway or the stand-in), its name typed, in a play directory of its own with
// the known library: laid out as a start on the output's pixels would be,
// and waited on for a steady picture. A failed test keeps the play directory
// and the last picture in it, failure.png.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "layout.h"
#include "play_files.h"
#include "x_tools.h"

namespace e2e {

class ClientGame {
public:
    // What the compositor shows now, in the output's pixels; nothing while
    // it has no picture to read.
    using Grab = std::function<std::optional<Image>()>;

    // The game on the compositor whose clients have `env`, on an output of
    // `pixels`. With `protocol_log`, its WAYLAND_DEBUG=client log goes to
    // protocol_log().
    ClientGame(const std::vector<std::string>& env, Grab grab, gfx::Size pixels, bool protocol_log = false);
    ~ClientGame();
    ClientGame(const ClientGame&) = delete;
    ClientGame& operator=(const ClientGame&) = delete;

    Process& process() { return *process_; }
    const PlayDir& dir() const { return dir_; }
    std::string protocol_log() const { return dir_.file("protocol.log"); }
    const Layout& layout() const { return layout_; }
    const gfx::Placement& placement() const { return placement_; }
    // The output now has `pixels`, which the game lays out for as a start
    // there would.
    void laid_out_for(gfx::Size pixels);
    // Only what `ready` says is a picture to wait on is read (the stand-in's
    // last commit, say); the failure picture is taken whatever it is.
    void read_only_when(std::function<bool()> ready) { readable_ = std::move(ready); }

    // The picture once `ready` holds for it and it stays the same twice.
    std::optional<Image> shows(const std::function<bool(const Image&)>& ready) const;
    // The texts of a screen in yellow (lit where the placement puts them)
    // and nothing else.
    std::optional<Image> shows_only(const std::vector<Box>& texts) const;
    // The board's cell (i, j) all green, as the cursor lights it.
    bool cell_highlighted(int i, int j) const;

private:
    Grab grab_;
    std::function<bool()> readable_;
    Layout layout_;
    gfx::Placement placement_;
    PlayDir dir_;
    std::unique_ptr<Process> process_;
};

}  // namespace e2e
