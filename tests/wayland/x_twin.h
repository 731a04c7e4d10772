// What the Wayland window tests compare with: where a screen's logical boxes
// land on an output of some pixels, and the same game on a private X screen
// of those pixels, whose pictures the Wayland ones must equal; and how each
// of them starts the game and waits for a picture.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "layout.h"
#include "play_files.h"
#include "support/unavailable.h"
#include "x_tools.h"

namespace e2e {

// The layout and placement a start on a screen of `pixels` has.
Layout layout_for(gfx::Size pixels);
gfx::Placement as_laid_out(gfx::Size pixels);
// A logical box as the screen pixels it covers under `placement`.
Box placed(const Box& b, const gfx::Placement& p);
std::vector<Box> placed(const std::vector<Box>& boxes, const gfx::Placement& p);

// The game as `spawn` says, its name typed; check started().
std::unique_ptr<Process> start_named_game(const Spawn& spawn);
// The picture `grab` gives once `ready` holds for it and it stays the same
// twice; none within 15 s.
std::optional<Image> steady_picture(const std::function<std::optional<Image>()>& grab,
                                    const std::function<bool(const Image&)>& ready);
// Whether a picture shows these screen boxes' texts in yellow (the first
// one's at least) and nothing lit outside them.
bool shows_only_texts(const Image& now, const std::vector<Box>& boxes);

// The game on an Xvfb of `pixels`, its name typed, in a play directory of
// its own with the known library.
class XTwin {
public:
    explicit XTwin(gfx::Size pixels);
    // Whether its Xvfb runs; trouble() is empty once the game runs on it.
    bool has_server() const { return screen_ != nullptr; }
    const std::string& trouble() const { return trouble_; }
    // The picture once it shows these texts in yellow and nothing else, and
    // stays so twice.
    std::optional<Image> shows_only(const std::vector<Box>& texts) const;
    // Clicks the middle of a logical box.
    void click(const Box& logical) const;
    Process& process() { return *game_; }

private:
    gfx::Placement placement_;
    PlayDir dir_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Process> game_;
    std::string trouble_;
};

}  // namespace e2e

// An X twin that cannot have its server fails the test (or skips by hand).
#define START_X_TWIN(twin)                                          \
    if (!(twin).has_server()) XTEST_UNAVAILABLE((twin).trouble()); \
    ASSERT_EQ((twin).trouble(), "")
